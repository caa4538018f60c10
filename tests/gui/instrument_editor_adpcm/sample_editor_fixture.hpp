#pragma once

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace sample_editor_test
{
/// Plays the part of the window that embeds the sample editor: it loads the editor
/// from the controller whenever the shown sample, or its data, changes, and rewrites
/// the sample memory when asked to, as the ADPCM and drum-kit windows and the main
/// window do.
class SampleEditorHost : public QWidget
{
public:
    explicit SampleEditorHost(std::shared_ptr<HalvorQuintet> newCore) : core(std::move(newCore))
    {
        editor = new ADPCMSampleEditor(this);
        (new QVBoxLayout(this))->addWidget(editor);
        resize(420, 360);
        connect(editor, &ADPCMSampleEditor::sampleNumberChanged, this, [this](int n) { load(n); });
        connect(editor, &ADPCMSampleEditor::sampleParameterChanged, this, [this](int n) {
            if (n == editor->getSampleNumber()) load(n);
        });
        connect(editor, &ADPCMSampleEditor::sampleAssignRequested, this, [this] {
            core->assignADPCMSamples();
            refreshMemory();
        });
        connect(editor, &ADPCMSampleEditor::sampleMemoryChanged, this, [this] { refreshMemory(); });
    }

    void load(int n)
    {
        ++loads;
        editor->setInstrumentSampleParameters(n, core->getSampleADPCMRepeatEnabled(n),
                                              core->getSampleADPCMRootKeyNumber(n), core->getSampleADPCMRootDeltaN(n),
                                              core->getSampleADPCMStartAddress(n), core->getSampleADPCMStopAddress(n),
                                              core->getSampleADPCMRawSample(n));
    }
    void refreshMemory()
    {
        const int n = editor->getSampleNumber();
        editor->onSampleMemoryUpdated(core->getSampleADPCMStartAddress(n), core->getSampleADPCMStopAddress(n));
    }

    ADPCMSampleEditor* editor;
    int loads = 0;

private:
    std::shared_ptr<HalvorQuintet> core;
};

class SampleEditorTest : public ::testing::Test
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();
    std::unique_ptr<SampleEditorHost> host;
    ADPCMSampleEditor* editor = nullptr;

    void SetUp() override
    {
        core = controller_test::makeQuietController(config);
        core->addInstrument(0, InstrumentType::ADPCM, "piano");
        host = std::make_unique<SampleEditorHost>(core);
        editor = host->editor;
        editor->setContext({core, config, palette});
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get());
    }

    /// Stores `bytes` as sample n and shows it.
    void showSample(int n, const std::vector<uint8_t>& bytes)
    {
        core->storeSampleADPCMRawSample(n, bytes);
        host->load(n);
    }

    template <typename T>
    T* child(const char* name) const
    {
        T* widget = editor->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QWidget* view() const { return child<QWidget>("sampleViewWidget"); }
    QString status() const;
    void trigger(const char* action) const;
    int scrollMaximum() const { return child<QScrollBar>("horizontalScrollBar")->maximum(); }

    /// The pointer position over sample `index` (from the first shown) at `value`,
    /// for a view that shows `count` samples, no more than it has columns.
    QPoint pointAt(int index, int count, int value) const;
    void moveTo(QPoint at) const { QTest::mouseMove(view(), at); }
};
}  // namespace sample_editor_test
