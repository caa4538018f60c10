/*
 * Formats numbers without keeping any state.
 */
#include "gui/main_window/playback_status_text.hpp"

QString playbackPositionText(int order, int step, bool hex)
{
    const int base = hex ? 16 : 10;
    const int width = hex ? 2 : 3;
    return QString("%1/%2").arg(order, width, base, QChar('0')).arg(step, width, base, QChar('0')).toUpper();
}

QString tempoText(int tempo, int speed, int highlight)
{
    // Tempo 150, speed 6, highlight 4 give 150 x 24 / 6 / 4 = 150.00; the cast prevents
    // truncation.
    const double bpm = static_cast<double>(tempo) * 24.0 / speed / highlight;
    return QString::number(bpm, 'f', 2) + " BPM";
}
