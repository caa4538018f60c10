// Stand-in: see the header.
#include "gui/order_list/order_list_editor.hpp"

#include <QFontInfo>
#include <QVBoxLayout>

OrderListEditor::OrderListEditor(QWidget* parent) : QFrame(parent), panel(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    panel->setFocusPolicy(Qt::StrongFocus);
}

OrderListEditor::~OrderListEditor() = default;
void OrderListEditor::setCore(std::shared_ptr<HalvorQuintet> core) { this->core = std::move(core); }
void OrderListEditor::setCommandStack(std::weak_ptr<QUndoStack>) {}
void OrderListEditor::setConfiguration(std::shared_ptr<Configuration>) {}
void OrderListEditor::setColorPalette(std::shared_ptr<ColorPalette>) {}
void OrderListEditor::setFonts(const QString&, int, const QString&, int) {}
QString OrderListEditor::getHeaderFont() const { return QFontInfo(font()).family(); }
QString OrderListEditor::getRowsFont() const { return QFontInfo(font()).family(); }
int OrderListEditor::getHeaderFontSize() const { return QFontInfo(font()).pointSize(); }
int OrderListEditor::getRowsFontSize() const { return QFontInfo(font()).pointSize(); }
void OrderListEditor::addPanelAction(QAction* action) { panel->addAction(action); }
void OrderListEditor::refreshEditMode() {}
void OrderListEditor::followControllerPosition(bool) {}
void OrderListEditor::jumpToCurrentPosition(bool) {}
void OrderListEditor::copySelectedCells() {}
void OrderListEditor::deleteOrder() {}
void OrderListEditor::insertOrderBelow() {}
void OrderListEditor::freeze() {}
void OrderListEditor::unfreeze() {}
void OrderListEditor::setVisibleTracks(std::vector<int>) {}
void OrderListEditor::setHorizontalScrollMode(bool, bool) {}
void OrderListEditor::onPatternEditorCurrentTrackChanged(int) {}
void OrderListEditor::onPatternEditorCurrentOrderChanged(int, int) {}
void OrderListEditor::onSongLoaded() {}
void OrderListEditor::onShortcutUpdated() {}
void OrderListEditor::onPastePressed() {}
void OrderListEditor::onSelectPressed(int) {}
void OrderListEditor::onDuplicatePressed() {}
void OrderListEditor::onMoveOrderPressed(bool) {}
void OrderListEditor::onClonePatternsPressed() {}
void OrderListEditor::onCloneOrderPressed() {}
void OrderListEditor::onFollowModeChanged() {}
void OrderListEditor::onStoppedPlaySong() {}
void OrderListEditor::onGoOrderRequested(bool) {}
void OrderListEditor::onOrderDataGlobalChanged() {}
