// Stand-in: see the header.
#include "gui/pattern_editor/pattern_editor.hpp"

#include <QFontInfo>
#include <QVBoxLayout>

PatternEditor::PatternEditor(QWidget* parent) : QFrame(parent), panel(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    panel->setFocusPolicy(Qt::StrongFocus);
}

PatternEditor::~PatternEditor() = default;
void PatternEditor::setCore(std::shared_ptr<HalvorQuintet> core) { this->core = std::move(core); }
void PatternEditor::setCommandStack(std::weak_ptr<QUndoStack>) {}
void PatternEditor::setConfiguration(std::shared_ptr<Configuration>) {}
void PatternEditor::setColorPalette(std::shared_ptr<ColorPalette>) {}
void PatternEditor::addPanelAction(QAction* action) { panel->addAction(action); }
void PatternEditor::refreshEditMode() {}
void PatternEditor::followControllerPosition(bool) {}
void PatternEditor::jumpToCurrentPosition(bool) {}
void PatternEditor::updateMarker() {}
void PatternEditor::copySelectedCells() {}
void PatternEditor::cutSelectedCells() {}
void PatternEditor::freeze() {}
void PatternEditor::unfreeze() {}
QString PatternEditor::getHeaderFont() const { return QFontInfo(font()).family(); }
QString PatternEditor::getRowsFont() const { return QFontInfo(font()).family(); }
void PatternEditor::setFonts(const QString&, int, const QString&, int) {}
std::vector<int> PatternEditor::getVisibleTracks() const { return visibleTracks; }
void PatternEditor::setVisibleTracks(std::vector<int> tracks) { visibleTracks = std::move(tracks); }
void PatternEditor::setHorizontalScrollMode(bool, bool) {}
void PatternEditor::onOrderListCurrentTrackChanged(int) {}
void PatternEditor::onOrderListCrrentOrderChanged(int) {}
void PatternEditor::onOrderListEdited() {}
void PatternEditor::onDefaultPatternSizeChanged() {}
void PatternEditor::onShortcutUpdated() {}
void PatternEditor::onPatternDataGlobalChanged() {}
void PatternEditor::setPatternHighlight1Count(int) {}
void PatternEditor::setPatternHighlight2Count(int) {}
void PatternEditor::setEditableStep(int) {}
void PatternEditor::onSongLoaded() {}
void PatternEditor::onDeletePressed() {}
void PatternEditor::onPastePressed() {}
void PatternEditor::onPasteMixPressed() {}
void PatternEditor::onPasteInsertPressed() {}
void PatternEditor::onPasteOverwritePressed() {}
void PatternEditor::onSelectPressed(int) {}
void PatternEditor::onTransposePressed(bool, bool) {}
void PatternEditor::onChangeValuesPressed(bool, bool) {}
void PatternEditor::onToggleTrackPressed() {}
void PatternEditor::onSoloTrackPressed() {}
void PatternEditor::onExpandPressed() {}
void PatternEditor::onShrinkPressed() {}
void PatternEditor::onInterpolatePressed() {}
void PatternEditor::onReversePressed() {}
void PatternEditor::onReplaceInstrumentPressed() {}
void PatternEditor::onFollowModeChanged() {}
void PatternEditor::onStoppedPlaySong() {}
void PatternEditor::onDuplicateInstrumentsRemoved() {}
void PatternEditor::onPlayStepPressed() {}
