#pragma once

#include <QCoreApplication>
#include <QString>

class QLabel;
class QStatusBar;

/// The status bar's permanent labels, in their order on the bar: song type, current
/// instrument, octave, tick frequency, mixer, tempo and playing position, with the texts
/// the window shows in them. The bar owns the labels.
class StatusBarTexts
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    /// Adds the labels to the bar with the octave and the tick frequency shown, and
    /// greets the user in the bar's message area.
    StatusBarTexts(QStatusBar& bar, int currentOctave, int tickRate);

    void showOctave(int number);
    void showPlayingPosition(int order, int step, bool hex);
    /// The tempo in beats per minute, or "Groove" while a groove sets the speed.
    void showTempo(bool grooveEnabled, int bpmTempo, int speed, int highlight);
    /// The device stream stopped by itself: no tempo plays.
    void showNoSound();

    QLabel& songType() const { return *songTypeStatusLabel; }
    QLabel& instrument() const { return *instrumentStatusLabel; }
    QLabel& octave() const { return *octaveStatusLabel; }
    QLabel& tickFrequency() const { return *tickFrequencyStatusLabel; }
    QLabel& mixer() const { return *mixerStatusLabel; }
    QLabel& tempo() const { return *tempoStatusLabel; }
    QLabel& position() const { return *positionStatusLabel; }

private:
    QLabel* songTypeStatusLabel;
    QLabel* instrumentStatusLabel;
    QLabel* octaveStatusLabel;
    QLabel* tickFrequencyStatusLabel;
    QLabel* mixerStatusLabel;
    QLabel* tempoStatusLabel;
    QLabel* positionStatusLabel;
};
