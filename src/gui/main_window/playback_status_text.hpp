#pragma once

#include <QString>

/// The playing position for the status bar: order and step as "0A/1F" (hexadecimal,
/// two digits) or "010/031" (decimal, three digits).
QString playbackPositionText(int order, int step, bool hex);

/// Beats per minute for the status bar: tempo x 24 / speed / steps per beat, with two
/// decimals and " BPM" ("150.00 BPM").
QString tempoText(int tempo, int speed, int highlight);
