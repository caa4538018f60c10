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
    auto* label = new QLabel();
    if (width > 0) label->setFixedWidth(width);
    bar.addPermanentWidget(label);
    return label;
}
}  // namespace

StatusBarTexts::StatusBarTexts(QStatusBar& bar, int currentOctave, int tickRate)
    : songTypeLabel(addLabel(bar, 0)), instrumentLabel(addLabel(bar, 110)), octaveLabel(addLabel(bar, 90)),
      tickFrequencyLabel(addLabel(bar, 50)), mixerLabel(addLabel(bar, 200)), tempoLabel(addLabel(bar, 90)),
      positionLabel(addLabel(bar, 40))
{
    songTypeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showOctave(currentOctave);
    tickFrequencyLabel->setText(QString::number(tickRate) + "Hz");
    bar.showMessage(
        tr("Welcome to HalvorQuintet v%1!")
            .arg(QString::fromStdString(Version::toString(program_version::majorNumber, program_version::minorNumber,
                                                          program_version::revisionNumber))));
}

void StatusBarTexts::showOctave(int number) { octaveLabel->setText(tr("Octave: %1").arg(number)); }

void StatusBarTexts::showPlayingPosition(int order, int step, bool hex)
{
    positionLabel->setText(playbackPositionText(order, step, hex));
}

void StatusBarTexts::showTempo(bool grooveEnabled, int bpmTempo, int speed, int highlight)
{
    tempoLabel->setText(grooveEnabled ? tr("Groove") : tempoText(bpmTempo, speed, highlight));
}

void StatusBarTexts::showNoSound() { tempoLabel->setText(tr("No sound")); }
