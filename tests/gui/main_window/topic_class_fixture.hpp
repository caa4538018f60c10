/*
 * Gives the tests of the main window's topic classes a common base: a form on a plain window,
 * wired to a quiet controller, with scripted dialogs and a settings folder of its own. SetUp
 * builds the form and then hands the editors the shared controller, configuration, palette and
 * undo stack, so an edit in either editor lands on the same stack. A test passes recordingHooks()
 * to the class it checks and then reads the order of the calls from the list they fill.
 */
#pragma once

#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/main_window/form_widgets.hpp"
#include "gui/main_window/main_window_hooks.hpp"
#include "gui/main_window/menu_enabling_rules.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

/// The main window's form on a plain window, over a quiet controller, with the editors
/// set up as the window sets them up: what a topic class of the window works on, without
/// the window, its sound output or a JACK server. The hooks record their calls by name.
class TopicClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Sends user settings to the temporary folder, so that a test does not touch the real
        // ones.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        form.setupUi(&window);
        form.patternEditor->setContext({controller, config, palette});
        form.orderList->setContext({controller, config, palette});
        form.patternEditor->setCommandStack(undoStack);
        form.orderList->setCommandStack(undoStack);
        // Comes after setupUi, which creates the widgets the rules are given.
        menuRules = std::make_unique<MenuEnablingRules>(form_widgets::menuEnablingRulesWidgets(form), *controller);
    }

    MainWindowHooks recordingHooks()
    {
        MainWindowHooks hooks;
        // Makes a hook that appends its name to calls. It holds this, so the hooks must not be
        // used after the fixture is gone.
        auto record = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
        hooks.stopPlayback = record("stopPlayback");
        hooks.stopTicks = record("stopTicks");
        hooks.startTicks = record("startTicks");
        hooks.pauseStream = record("pauseStream");
        hooks.resumeStream = record("resumeStream");
        // Records the argument too: 60 gives "setTickFrequency 60".
        hooks.setTickFrequency = [this](int frequency) {
            calls.push_back("setTickFrequency " + std::to_string(frequency));
        };
        hooks.freezeViews = record("freezeViews");
        hooks.unfreezeViews = record("unfreezeViews");
        hooks.fitOrderListWidth = record("fitOrderListWidth");
        return hooks;
    }

    /// The first track of the current song that plays the source.
    int firstTrackOf(SoundSource source) const
    {
        const auto& tracks = controller->getSongLayout(controller->getCurrentSongNumber()).tracks;
        for (std::size_t track = 0; track < tracks.size(); ++track)
            if (tracks[track].source == source) return static_cast<int>(track);
        // Marks the test as failed but lets it run on with track 0, as ASSERT cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "no track of the source";
        return 0;
    }

    QTemporaryDir folder;
    gui_test::FakeClipboard clipboard;
    gui_test::ScriptedDialogs dialogs;
    gui_test::ScriptedFileDialogs fileDialogs;
    // Must stay above controller: members are initialised in the order of declaration, and the
    // controller is made from it.
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<ColorPalette> palette = std::make_shared<ColorPalette>();
    std::shared_ptr<HalvorQuintet> controller = controller_test::makeQuietController(config);
    std::shared_ptr<QUndoStack> undoStack = std::make_shared<QUndoStack>();
    std::shared_ptr<InstrumentFormManager> forms = std::make_shared<InstrumentFormManager>();
    QMainWindow window;
    MainWindowForm form;
    // Declared after window and form, so it is destroyed before the widgets it was given.
    std::unique_ptr<MenuEnablingRules> menuRules;
    std::vector<std::string> calls;
};
