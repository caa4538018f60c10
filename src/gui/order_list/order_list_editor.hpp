#pragma once

#include <QFrame>
#include <QUndoStack>
#include <memory>
#include <vector>

class ColorPalette;
class Configuration;
class HalvorQuintet;
class OrderListPanel;
class QAction;
class QScrollBar;

namespace Ui
{
class OrderListEditor;
}

/// The frame of the order list: the panel with its two scroll bars kept in step, the
/// panel's signals passed on to the window, focus, hover and input filtering, a width
/// limited to what the list needs, and one entry point for each order-list action of
/// the window. Nearly everything forwards to the panel.
class OrderListEditor : public QFrame
{
    Q_OBJECT

public:
    explicit OrderListEditor(QWidget* parent = nullptr);
    ~OrderListEditor() override;

    void setCore(std::shared_ptr<HalvorQuintet> newCore);
    void setCommandStack(std::weak_ptr<QUndoStack> stack);
    void setConfiguration(std::shared_ptr<Configuration> config);
    void setColorPalette(std::shared_ptr<ColorPalette> palette);
    void setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize);
    QString getHeaderFont() const;
    QString getRowsFont() const;
    int getHeaderFontSize() const;
    int getRowsFontSize() const;
    void addPanelAction(QAction* action);

    void refreshEditMode();
    void followControllerPosition(bool afterPlaybackStart);
    void jumpToCurrentPosition(bool trackChanged);
    void copySelectedCells();
    void deleteOrder();
    void insertOrderBelow();
    void freeze();
    void unfreeze();
    void setVisibleTracks(const std::vector<int>& tracks);
    /// `cellBased`: the horizontal scroll bar picks the cursor's column, else the first
    /// column shown.
    void setHorizontalScrollMode(bool cellBased, bool refresh = true);

    // For tests and the window's layout.
    OrderListPanel* getPanel() const;
    QScrollBar* getHorizontalScrollBar() const;
    QScrollBar* getVerticalScrollBar() const;

public slots:
    void onPatternEditorCurrentTrackChanged(int idx);
    void onPatternEditorCurrentOrderChanged(int num, int max);
    void onSongLoaded();
    void onShortcutUpdated();
    void onPastePressed();
    void onSelectPressed(int type);
    void onDuplicatePressed();
    void onMoveOrderPressed(bool isUp);
    void onClonePatternsPressed();
    void onCloneOrderPressed();
    void onFollowModeChanged();
    void onStoppedPlaySong();
    void onGoOrderRequested(bool toNext);
    void onOrderDataGlobalChanged();

signals:
    void currentTrackChanged(int idx);
    void currentOrderChanged(int num);
    void orderEdited();
    void selected(bool isSelected);
    void focusIn();
    void focusOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::OrderListEditor> ui;
    std::shared_ptr<HalvorQuintet> core;
    bool frozen = false;
    bool hasLoadedSong = false;
    bool scrollByColumn = true;

    void updateHorizontalRange();
    void updateMaximumWidth();
};
