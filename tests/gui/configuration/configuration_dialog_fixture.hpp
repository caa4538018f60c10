#pragma once

// The configuration dialog opened on a real Configuration and ColorPalette, with the
// per-user settings in a temporary folder, an audio stream and MIDI lists that each test
// chooses, and the dialog and file-dialog seams scripted.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include "audio/audio_stream.hpp"
#include "gui/dialogs/configuration/configuration_dialog.hpp"
#include "gui/dialogs/configuration/midi_port_source.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/color_palette.hpp"
#include "settings/color_palette_store.hpp"
#include "settings/configuration.hpp"
#include "settings/configuration_store.hpp"

namespace configuration_test
{
/// An audio stream that only lists: interfaces in order, each with its devices (the
/// first its default). Interfaces it does not offer have no devices.
class FakeAudioStream : public AudioStream
{
public:
    std::vector<std::pair<QString, QStringList>> interfaces;
    QString current;
    mutable QStringList askedFor;

    void shutdown() override {}
    QStringList getAvailableBackends() const override
    {
        QStringList names;
        for (const auto& entry : interfaces)
            names << entry.first;
        return names;
    }
    QString getCurrentBackend() const override { return current; }
    QStringList getAvailableDevices() const override { return getAvailableDevices(current); }
    QStringList getAvailableDevices(const QString& backend) const override
    {
        askedFor << backend;
        for (const auto& entry : interfaces)
            if (entry.first == backend) return entry.second;
        return {};
    }
    QString getDefaultOutputDevice() const override { return getDefaultOutputDevice(current); }
    QString getDefaultOutputDevice(const QString& backend) const override
    {
        const QStringList devices = getAvailableDevices(backend);
        return devices.isEmpty() ? QString() : devices.front();
    }
};

/// MIDI interfaces with their ports and whether they open virtual ports; installed for
/// its lifetime. The current interface is "Dummy", as before any client is made.
class FakeMidiPorts : public MidiPortSource
{
public:
    struct Api
    {
        std::vector<std::string> ports;
        bool virtualPort = false;
    };
    std::vector<std::pair<std::string, Api>> apiList;

    FakeMidiPorts() { MidiPortSource::install(this); }
    ~FakeMidiPorts() override { MidiPortSource::install(nullptr); }

    std::vector<std::string> apis() const override
    {
        std::vector<std::string> names;
        for (const auto& entry : apiList)
            names.push_back(entry.first);
        return names.empty() ? std::vector<std::string>{""} : names;
    }
    std::string currentApi() const override { return "Dummy"; }
    std::vector<std::string> currentPorts() const override { return {""}; }
    bool currentSupportsVirtualPort() const override { return false; }
    std::vector<std::string> portsOn(const std::string& api) const override
    {
        for (const auto& entry : apiList)
            if (entry.first == api) return entry.second.ports;
        return {""};
    }
    bool supportsVirtualPortOn(const std::string& api) const override
    {
        for (const auto& entry : apiList)
            if (entry.first == api) return entry.second.virtualPort;
        return false;
    }
};

/// Everything a configuration dialog is opened on.
struct DialogWorld
{
    QTemporaryDir folder;
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();
    std::shared_ptr<AudioStream> stream;
    gui_test::ScriptedDialogs dialogs;
    gui_test::ScriptedFileDialogs files;
    std::unique_ptr<ConfigurationDialog> dialog;

    DialogWorld()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        auto fake = std::make_shared<FakeAudioStream>();
        fake->interfaces = {{"Alpha", {"alpha one", "alpha two"}}, {"Beta", {}}};
        fake->current = "Alpha";
        stream = fake;
    }

    FakeAudioStream& fakeStream() { return static_cast<FakeAudioStream&>(*stream); }

    void open()
    {
        dialog = std::make_unique<ConfigurationDialog>(config, palette, stream);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    template <class Widget>
    Widget* child(const char* name)
    {
        auto* widget = dialog->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void showPage(const char* page)
    {
        auto* tabs = child<QTabWidget>("tabWidget");
        tabs->setCurrentWidget(child<QWidget>(page));
        QApplication::processEvents();
    }

    /// Opens the dialog on that page and returns the page's main widget.
    template <class Widget>
    Widget* openOn(const char* page, const char* widget)
    {
        open();
        showPage(page);
        return child<Widget>(widget);
    }

    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    void press(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(child<QDialogButtonBox>("buttonBox")->button(which), Qt::LeftButton);
    }

    /// The per-user settings file as saving the configuration and the palette leaves it.
    QByteArray savedSettings()
    {
        EXPECT_TRUE(ConfigurationStore::saveConfiguration(config));
        EXPECT_TRUE(ColorPaletteStore::savePalette(*palette));
        QFile file(folder.filePath("HalvorQuintet/HalvorQuintet.ini"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

class ConfigurationDialogTest : public ::testing::Test
{
protected:
    FakeMidiPorts midi;
    DialogWorld world;

    void SetUp() override { midi.apiList = {{"Fake", {{"fake in"}, true}}}; }
};

/// The text of a labelled slider's value label (its last label).
inline QString valueText(QWidget* slider)
{
    const auto labels = slider->findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.back()->text();
}
}  // namespace configuration_test
