// The editor windows of the instruments: each is made the first time its instrument is
// opened, wired to the form manager, to jam notes and to the window, and then kept by the
// manager, which only shows it again on later requests.
#include <QAction>
#include <QListWidget>
#include <stdexcept>
#include <type_traits>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/main_window/keyboard_actions.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "settings/configuration.hpp"

namespace
{
/// A parentless window handed the controller, the configuration and the palette, at the
/// last size a window of its kind had.
template <class Form>
std::shared_ptr<Form> makeForm(int number, const std::shared_ptr<HalvorQuintet>& controller,
                               const std::weak_ptr<Configuration>& config, const std::shared_ptr<ColorPalette>& palette,
                               int width, int height)
{
    // Without a parent no other widget deletes the form; it lives as long as a shared pointer to
    // it does, first the local one and later the manager's.
    auto form = std::make_shared<Form>(number, nullptr);
    // Context and size are set before the caller connects any signal, so a modified signal sent
    // during this setup could not mark the module as changed.
    form->setContext({controller, config, palette});
    form->resize(width, height);
    return form;
}
}  // namespace

void MainWindow::on_actionEdit_triggered() { createInstrumentForm(); }

// The clicked item need not be passed on, since the double click has already made it the current
// one.
void MainWindow::on_instrumentList_itemDoubleClicked(QListWidgetItem*) { createInstrumentForm(); }

void MainWindow::jamKeyOnFromEditor(JamKey key, SoundSource source)
{
    // The setting is inverted, as in keyPressEvent and midiKeyEvent: a fixed jam volume means that
    // the flag is false. The source is that of the edited instrument, whatever track is current.
    controller->jamKeyOnWithInstrument(key, source, !lockedConfig()->getFixJammingVolume(), nullptr);
}

void MainWindow::createInstrumentForm()
{
    QListWidgetItem* item = ui->instrumentList->currentItem();
    if (!item) return;
    // This number, not the row, is the key under which the manager keeps the form.
    const int number = item->data(Qt::UserRole).toInt();
    // Everything in this block happens once per kept form. Running it again for the same form
    // would connect its signals twice and play each jam note twice.
    if (!instrumentForms->getForm(number)) {
        // Needed only to learn source and type. If the controller has no such instrument, no
        // window is made.
        const std::unique_ptr<AbstractInstrument> instrument = controller->getInstrument(number);
        if (!instrument) return;
        const SoundSource source = instrument->getSoundSource();
        const InstrumentType type = instrument->getType();
        const std::shared_ptr<Configuration> configuration = lockedConfig();
        InstrumentFormManager* manager = instrumentForms.get();

        std::shared_ptr<QWidget> form;
        // Generic because the signals are named through the concrete form class, so each kind of
        // form must offer jamKeyOnEvent, jamKeyOffEvent and modified. The lambda captures by
        // reference and may be called only inside this function, while the slots it connects copy
        // the source, because they run after the function has returned.
        auto connectCommon = [&](auto* window) {
            using Form = std::remove_pointer_t<decltype(window)>;
            instrumentForms->connectFormSignals(*window, type);
            // Notes are played at once, from the window's key handler.
            connect(
                window, &Form::jamKeyOnEvent, this, [this, source](JamKey key) { jamKeyOnFromEditor(key, source); },
                Qt::DirectConnection);
            connect(
                window, &Form::jamKeyOffEvent, this,
                [this, source](JamKey key) { controller->jamKeyOffWithSoundSource(key, source); },
                Qt::DirectConnection);
            // An edit in the form puts no command on the undo stack, so the stack alone could not
            // tell that the module has changed.
            connect(window, &Form::modified, this, &MainWindow::markModifiedWithoutCommand);
            // Activation selects the instrument; resizing stores the kind's size.
            window->installEventFilter(this);
        };
        // Each case builds the form at its kind's stored size, connects it and then makes the
        // manager's number-changed calls for the properties that this kind has. A new kind needs
        // all three steps, and its own size branch in eventFilter.
        switch (type) {
        case InstrumentType::FM: {
            auto fm = makeForm<InstrumentEditorFMForm>(number, controller, config, palette,
                                                       configuration->getInstrumentFMWindowWidth(),
                                                       configuration->getInstrumentFMWindowHeight());
            connectCommon(fm.get());
            // These calls come after connectCommon, when the form's signals are already tied to
            // the manager, but before the form itself is added to it.
            manager->onInstrumentFMEnvelopeNumberChanged();
            manager->onInstrumentFMLFONumberChanged();
            manager->onInstrumentFMOperatorSequenceNumberChanged();
            manager->onInstrumentFMArpeggioNumberChanged();
            manager->onInstrumentFMPitchNumberChanged();
            form = fm;
            break;
        }
        case InstrumentType::SSG: {
            auto ssg = makeForm<InstrumentEditorSSGForm>(number, controller, config, palette,
                                                         configuration->getInstrumentSSGWindowWidth(),
                                                         configuration->getInstrumentSSGWindowHeight());
            connectCommon(ssg.get());
            manager->onInstrumentSSGWaveformNumberChanged();
            manager->onInstrumentSSGToneNoiseNumberChanged();
            manager->onInstrumentSSGEnvelopeNumberChanged();
            manager->onInstrumentSSGArpeggioNumberChanged();
            manager->onInstrumentSSGPitchNumberChanged();
            form = ssg;
            break;
        }
        case InstrumentType::ADPCM: {
            auto adpcm = makeForm<InstrumentEditorADPCMForm>(number, controller, config, palette,
                                                             configuration->getInstrumentADPCMWindowWidth(),
                                                             configuration->getInstrumentADPCMWindowHeight());
            connectCommon(adpcm.get());
            // Only the two kinds that use samples have this signal. It leads to the same
            // assignADPCMSamples that setUpFirstModule calls at the start.
            connect(adpcm.get(), &InstrumentEditorADPCMForm::sampleAssignRequested, this,
                    &MainWindow::assignADPCMSamples);
            manager->onInstrumentADPCMSampleNumberChanged();
            manager->onInstrumentADPCMEnvelopeNumberChanged();
            manager->onInstrumentADPCMArpeggioNumberChanged();
            manager->onInstrumentADPCMPitchNumberChanged();
            form = adpcm;
            break;
        }
        case InstrumentType::DRUMKIT: {
            auto kit = makeForm<InstrumentEditorDrumkitForm>(number, controller, config, palette,
                                                             configuration->getInstrumentDrumkitWindowWidth(),
                                                             configuration->getInstrumentDrumkitWindowHeight());
            connectCommon(kit.get());
            connect(kit.get(), &InstrumentEditorDrumkitForm::sampleAssignRequested, this,
                    &MainWindow::assignADPCMSamples);
            // A drumkit makes only the sample call, where the ADPCM editor also makes those for
            // envelope, arpeggio and pitch.
            manager->onInstrumentADPCMSampleNumberChanged();
            form = kit;
            break;
        }
        default:
            // Thrown before the form is added, so the manager never gets an entry with a null
            // form.
            throw std::invalid_argument("Invalid instrument type");
        }
        // The octave and jam volume keys work while the editor window is active, too.
        form->addActions(keyboard->editorWindowActions());
        // Added last, once the form is fully wired. The source stored here is what midiKeyEvent
        // reads back with getFormSource while this editor is active.
        instrumentForms->add(number, form, source, type);
    }
    // Reached for a new form and for a kept one alike, so a second Edit only shows the existing
    // window.
    instrumentForms->showForm(number);
}
