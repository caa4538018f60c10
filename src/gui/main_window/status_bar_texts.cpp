/*
 * Builds the row of permanent labels on the status bar and writes their texts. The constructor
 * fills the octave and tick frequency labels; the show methods later replace single texts, and
 * other code reaches the labels through the accessors.
 */
#include "gui/main_window/status_bar_texts.hpp"

#include <QLabel>
#include <QStatusBar>
#include "gui/main_window/playback_status_text.hpp"
#include "gui/main_window/program_version.hpp"
#include "io/version.hpp"

namespace
{
/// A label of no fixed width when `width` is 0.
QLabel* addLabel(QStatusBar& bar, int width)
{
    // Made without a parent: addPermanentWidget hands the label to the bar, which then deletes it.
    auto* label = new QLabel();
    if (width > 0) label->setFixedWidth(width);
    bar.addPermanentWidget(label);
    return label;
}
}  // namespace

// Members are initialized in the order the class declares them, and each addLabel call appends to
// the bar, so the declaration order sets the order on screen.
StatusBarTexts::StatusBarTexts(QStatusBar& bar, int currentOctave, int tickRate)
    : songTypeStatusLabel(addLabel(bar, 0)), instrumentStatusLabel(addLabel(bar, 110)),
      octaveStatusLabel(addLabel(bar, 90)), tickFrequencyStatusLabel(addLabel(bar, 50)),
      mixerStatusLabel(addLabel(bar, 200)), tempoStatusLabel(addLabel(bar, 90)), positionStatusLabel(addLabel(bar, 40))
{
    songTypeStatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showOctave(currentOctave);
    tickFrequencyStatusLabel->setText(QString::number(tickRate) + "Hz");
    // Given no timeout, so the greeting stays until another message replaces or clears it.
    bar.showMessage(
        tr("Welcome to HalvorQuintet v%1!")
            .arg(QString::fromStdString(Version::toString(program_version::majorNumber, program_version::minorNumber,
                                                          program_version::revisionNumber))));
}

void StatusBarTexts::showOctave(int number) { octaveStatusLabel->setText(tr("Octave: %1").arg(number)); }

void StatusBarTexts::showPlayingPosition(int order, int step, bool hex)
{
    positionStatusLabel->setText(playbackPositionText(order, step, hex));
}

void StatusBarTexts::showTempo(bool grooveEnabled, int bpmTempo, int speed, int highlight)
{
    tempoStatusLabel->setText(grooveEnabled ? tr("Groove") : tempoText(bpmTempo, speed, highlight));
}

// Uses the tempo label, so the next showTempo call overwrites this text.
void StatusBarTexts::showNoSound() { tempoStatusLabel->setText(tr("No sound")); }
