/*
 * Supplies the shared ground for the FM window tests: a controller with two instruments, a way to
 * open windows on it, helpers that act on widgets as a user would, and a recorder for the window's
 * signals. SetUp() builds the core, open() connects a window to it, and the helpers find widgets
 * by object name. Results are read back through fm() or stored(), which ask the core and not the
 * window, so a test can tell a changed widget from a changed instrument. Heard is attached after
 * open() when signals matter.
 */
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include "chip/opna.hpp"
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/fm/fm_operator_table.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/widgets/labeled_slider.hpp"
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "gui/support/gui_test_support.hpp"
#include "instrument/instrument_fm.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace fm_form_test
{
/// A real controller over our emulation core (or a chip given by the test), FM
/// instruments 0 "lead" and 10 "bass", a fake clipboard and scripted dialogs.
class FMFormTest : public ::testing::Test
{
protected:
    // Shared between the core and the windows, so a test can change a setting after opening and
    // then ask the window to update.
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();
    gui_test::FakeClipboard clipboard;
    gui_test::ScriptedDialogs dialogs;
    // Declared last and therefore destroyed first, while the core, configuration and palette
    // members still exist.
    InstrumentFormManager manager;

    void SetUp() override { makeCore(nullptr); }

    // Takes ownership of the chip. A test that needs its own chip calls this again before open(),
    // because a window's jam handlers stay bound to the core of the moment it was opened.
    void makeCore(std::unique_ptr<chip::OPNA> chip)
    {
        core = controller_test::makeQuietController(config, std::move(chip));
        core->addInstrument(0, InstrumentType::FM, "lead");
        core->addInstrument(10, InstrumentType::FM, "bass");
    }

    /// Opens the window as the main window does: the context in one hand-over, the
    /// configured size, the jam keys played on the FM source, then shown. With
    /// `managed` the window is also connected to and registered with `manager`.
    std::shared_ptr<InstrumentEditorFMForm> open(int number, bool managed = false)
    {
        auto form = std::make_shared<InstrumentEditorFMForm>(number);
        form->setContext({core, config, palette});
        form->resize(config->getInstrumentFMWindowWidth(), config->getInstrumentFMWindowHeight());
        // The handlers hold the controller weakly, so an open window does not prolong its life
        // through them. Once the controller is gone, a jam key does nothing.
        std::weak_ptr<HalvorQuintet> weak = core;
        // Read once per window; a later change of this setting does not reach the handlers already
        // connected.
        const bool fixed = config->getFixJammingVolume();
        QObject::connect(form.get(), &InstrumentEditorFMForm::jamKeyOnEvent, [weak, number, fixed](JamKey key) {
            if (auto c = weak.lock()) {
                c->setCurrentInstrument(number);  // activating the window selects it
                c->jamKeyOnWithInstrument(key, SoundSource::FM, !fixed, nullptr);
            }
        });
        QObject::connect(form.get(), &InstrumentEditorFMForm::jamKeyOffEvent, [weak](JamKey key) {
            if (auto c = weak.lock()) c->jamKeyOffWithSoundSource(key, SoundSource::FM);
        });
        // Without this step no other window hears of an edit, and a test has to call the window's
        // change handlers itself.
        if (managed) {
            manager.connectFormSignals(*form, InstrumentType::FM);
            manager.add(number, form, SoundSource::FM, InstrumentType::FM);
        }
        // The window must be on screen before focus and mouse events are simulated. The result of
        // the wait is discarded, so a timeout alone does not fail the test.
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        return form;
    }

    // Fetches the instrument from the core on each call and hands it to the caller, so tests call
    // it again after an edit instead of keeping the result. The number must belong to an FM
    // instrument, as callers use the pointer unchecked.
    std::unique_ptr<InstrumentFM> fm(int number)
    {
        auto instrument = core->getInstrument(number);
        return std::unique_ptr<InstrumentFM>(dynamic_cast<InstrumentFM*>(instrument.release()));
    }
    int stored(int number, FMEnvelopeParameter param) { return fm(number)->getEnvelopeParameter(param); }

    // Searches all descendants. ASSERT macros need a void function, so a missing widget is
    // reported by name with EXPECT and null is returned.
    template <typename T>
    static T* child(QWidget& form, const QString& name)
    {
        T* widget = form.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Counts operators from 1, unlike the core.
    static FMOperatorTable* table(QWidget& form, int op)
    {
        return child<FMOperatorTable>(form, QString("op%1Table").arg(op));
    }
    // Slider names repeat in the four operator tables, so pass the table as parent for an
    // operator's slider and the form for the others.
    static LabeledSlider* slider(QWidget& parent, const QString& name) { return child<LabeledSlider>(parent, name); }

    /// Moves a labelled slider with the arrow keys, as a person does.
    static void moveSlider(LabeledSlider& labeled, int target)
    {
        auto* inner = labeled.findChild<QSlider*>();
        ASSERT_NE(inner, nullptr);
        inner->setFocus();
        // Each key press is one step and reaches the form as its own edit. A target beyond the
        // range ends at the limit: from 3 towards 4 on a slider that stops at 3, the first press
        // changes nothing and the loop breaks. The guard bounds the loop in any case.
        for (int guard = 0; guard < 300 && inner->value() != target; ++guard) {
            const int before = inner->value();
            QTest::keyClick(inner, inner->value() < target ? Qt::Key_Up : Qt::Key_Down);
            if (inner->value() == before) break;  // at the end of its range
        }
    }
    static void setSpin(QSpinBox& box, int value)
    {
        // Selecting the old text makes the digits replace it, and Return finishes the editing,
        // which is when the number boxes report.
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, QString::number(value));
        QTest::keyClick(&box, Qt::Key_Return);
    }
    /// Clicks a check box or the title check of a group box.
    static void click(QCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2)); }
    // The point lies on the check indicator at the left of the title; the middle of the box would
    // hit its contents instead.
    static void clickTitle(QGroupBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 8)); }
    static void choose(QComboBox& box, const QString& text)
    {
        const int index = box.findText(text);
        // Leaves before the loop below, which would have no end if the text were missing and the
        // index stayed -1.
        ASSERT_GE(index, 0) << text.toStdString();
        box.setFocus();
        // Keyboard selection, as a person does without opening the pop-up.
        while (box.currentIndex() != index)
            QTest::keyClick(&box, box.currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    static void showTab(QWidget& form, int index) { child<QTabWidget>(form, "tabWidget")->setCurrentIndex(index); }
};

/// The signals one window sent, by name, in order.
struct Heard
{
    QStringList calls;
    // The handlers capture this and stay connected until the form is destroyed. Keep the record in
    // place, neither copied nor moved, and let the form send nothing after it is gone.
    explicit Heard(InstrumentEditorFMForm& form)
    {
        using F = InstrumentEditorFMForm;
        QObject::connect(&form, &F::modified, [this] { calls << "modified"; });
        QObject::connect(&form, &F::envelopeNumberChanged, [this] { calls << "envelopeNumber"; });
        QObject::connect(&form, &F::envelopeParameterChanged,
                         [this](int n, int from) { calls << QString("envelope %1 %2").arg(n).arg(from); });
        QObject::connect(&form, &F::lfoNumberChanged, [this] { calls << "lfoNumber"; });
        QObject::connect(&form, &F::lfoParameterChanged,
                         [this](int n, int from) { calls << QString("lfo %1 %2").arg(n).arg(from); });
        QObject::connect(&form, &F::operatorSequenceNumberChanged, [this] { calls << "opSeqNumber"; });
        // The parameter is written as its number, so an edit of sequence 9 for KS1 in window 0
        // reads "opSeq 8 9 0".
        QObject::connect(&form, &F::operatorSequenceParameterChanged, [this](FMEnvelopeParameter p, int n, int from) {
            calls << QString("opSeq %1 %2 %3").arg(static_cast<int>(p)).arg(n).arg(from);
        });
        QObject::connect(&form, &F::arpeggioNumberChanged, [this] { calls << "arpNumber"; });
        QObject::connect(&form, &F::arpeggioParameterChanged,
                         [this](int n, int from) { calls << QString("arp %1 %2").arg(n).arg(from); });
        QObject::connect(&form, &F::pitchNumberChanged, [this] { calls << "ptNumber"; });
        QObject::connect(&form, &F::panNumberChanged, [this] { calls << "panNumber"; });
    }
    // Swapping empties the record, so the next check sees just the signals sent since this call.
    QStringList take()
    {
        QStringList out;
        out.swap(calls);
        return out;
    }
};
}  // namespace fm_form_test
