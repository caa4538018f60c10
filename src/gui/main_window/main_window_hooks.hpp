#pragma once

#include <QString>
#include <functional>
#include <memory>

class AudioStream;

/// What the main window's topic classes ask of the window around them: its play state,
/// its sound output, its two editors and the window-wide steps that span several topic
/// classes. Every hook a class calls must be set.
struct MainWindowHooks
{
    /// Stops the song and the window's play state.
    std::function<void()> stopPlayback;
    /// The same, as the Stop action does it: the editors leave the playing position too.
    std::function<void()> stopSong;
    /// Stop and start whatever drives the ticks: the real-chip timer when there is one,
    /// otherwise the audio stream.
    std::function<void()> stopTicks;
    std::function<void()> startTicks;
    /// Stop and start the audio stream while no real-chip timer drives the ticks; a
    /// running timer is left running.
    std::function<void()> pauseStream;
    std::function<void()> resumeStream;
    /// The module's tick rate for the stream and the real-chip timer.
    std::function<void(int frequency)> setTickFrequency;
    /// The order list and the pattern editor stop and resume drawing while the module or
    /// the song is replaced under them.
    std::function<void()> freezeViews;
    std::function<void()> unfreezeViews;
    std::function<void()> fitOrderListWidth;
    /// Asks before a command that resets the histories, and stops playback; false: No.
    std::function<bool(const QString& question)> startCleanUp;
    /// Empties both histories after such a command; the module counts as modified.
    std::function<void()> finishCleanUp;
    /// Re-applies the whole configuration.
    std::function<void()> changeConfiguration;
    /// The stream the sound settings are tried on.
    std::function<std::shared_ptr<AudioStream>()> audioStream;
    /// The module's file name without folder and extension, for proposed file names.
    std::function<QString()> moduleBaseName;
    /// Save As, offered before a modified module goes to another real chip.
    std::function<void()> saveAs;
    /// The chip's sample memory was written anew.
    std::function<void()> sampleMemoryRewritten;
    /// The device stream stopped by itself while the emulator plays (before the box).
    std::function<void()> streamLost;
};
