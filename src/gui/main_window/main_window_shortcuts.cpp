// The configurable keys of the window's actions and shortcut objects. Where each key is
// active is fixed when the actions are attached to the editors and the instrument list.
#include <QAction>
#include <QShortcut>
#include <utility>
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/main_window_form.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/widgets/to_key_sequence.hpp"
#include "settings/configuration.hpp"

void MainWindow::setShortcuts()
{
    const KeyboardShortcuts keys = lockedConfig()->getKeyboardShortcuts();
    auto key = [&keys](ShortcutAction id) {
        const auto found = keys.find(id);
        return toKeySequence(found == keys.end() ? std::string() : found->second);
    };
    using S = ShortcutAction;
    octaveUpAction->setShortcut(key(S::OctaveUp));
    octaveDownAction->setShortcut(key(S::OctaveDown));
    focusOnPatternShortcut->setKey(key(S::FocusOnPattern));
    focusOnOrderShortcut->setKey(key(S::FocusOnOrder));
    focusOnInstrumentShortcut->setKey(key(S::FocusOnInstrument));

    const std::pair<QAction*, S> actions[] = {
        {playAndStopAction.get(), S::PlayAndStop},
        {ui->actionPlay, S::Play},
        {ui->actionPlay_From_Start, S::PlayFromStart},
        {ui->actionPlay_Pattern, S::PlayPattern},
        {ui->actionPlay_From_Cursor, S::PlayFromCursor},
        {ui->actionPlay_From_Marker, S::PlayFromMarker},
        {playStepAction.get(), S::PlayStep},
        {ui->actionStop, S::Stop},
        {ui->actionEdit_Mode, S::ToggleEditJam},
        {ui->actionSet_Ro_w_Marker, S::SetMarker},
        {ui->actionMix, S::PasteMix},
        {ui->actionOverwrite, S::PasteOverwrite},
        {ui->action_Insert, S::PasteInsert},
        {ui->actionAll, S::SelectAll},
        {ui->actionNone, S::Deselect},
        {ui->actionRow, S::SelectRow},
        {ui->actionColumn, S::SelectColumn},
        {ui->actionPattern, S::SelectPattern},
        {ui->actionOrder, S::SelectOrder},
        {ui->action_Go_To, S::GoToStep},
        {ui->actionToggle_Track, S::ToggleTrack},
        {ui->actionSolo_Track, S::SoloTrack},
        {ui->actionInterpolate, S::Interpolate},
        {ui->actionReverse, S::Reverse},
        {goToPrevOrderAction.get(), S::GoToPrevOrder},
        {goToNextOrderAction.get(), S::GoToNextOrder},
        {ui->action_Toggle_Bookmark, S::ToggleBookmark},
        {ui->action_Previous_Bookmark, S::PrevBookmark},
        {ui->action_Next_Bookmark, S::NextBookmark},
        {ui->actionDecrease_Note, S::DecreaseNote},
        {ui->actionIncrease_Note, S::IncreaseNote},
        {ui->actionDecrease_Octave, S::DecreaseOctave},
        {ui->actionIncrease_Octave, S::IncreaseOctave},
        {prevInstrumentAction.get(), S::PrevInstrument},
        {nextInstrumentAction.get(), S::NextInstrument},
        {ui->action_Instrument_Mask, S::MaskInstrument},
        {ui->action_Volume_Mask, S::MaskVolume},
        {ui->actionEdit, S::EditInstrument},
        {ui->actionFollow_Mode, S::FollowMode},
        {ui->actionDuplicate_Order, S::DuplicateOrder},
        {ui->actionClone_Patterns, S::ClonePatterns},
        {ui->actionClone_Order, S::CloneOrder},
        {ui->actionReplace_Instrument, S::ReplaceInstrument},
        {ui->actionExpand, S::ExpandPattern},
        {ui->actionShrink, S::ShrinkPattern},
        {ui->actionFine_Decrease_Values, S::FineDecreaseValues},
        {ui->actionFine_Increase_Values, S::FineIncreaseValues},
        {ui->actionCoarse_D_ecrease_Values, S::CoarseDecreaseValues},
        {ui->actionCoarse_I_ncrease_Values, S::CoarseIncreaseValues},
        {incPtnSizeAction.get(), S::IncPtnSize},
        {decPtnSizeAction.get(), S::DecPtnSize},
        {incEditStepAction.get(), S::IncEditStep},
        {decEditStepAction.get(), S::DecEditStep},
        {ui->action_Effect_List, S::DispEffectList},
        {prevSongAction.get(), S::PrevSong},
        {nextSongAction.get(), S::NextSong},
        {jamVolumeUpAction.get(), S::JamVolumeUp},
        {jamVolumeDownAction.get(), S::JamVolumeDown},
    };
    for (const auto& [action, id] : actions)
        action->setShortcut(key(id));

    ui->orderList->onShortcutUpdated();
    ui->patternEditor->onShortcutUpdated();
}
