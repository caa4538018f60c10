#pragma once

// Stand-in: the interface the main window uses, without behaviour, until the real
// order list frame takes this file's place.

#include <QFrame>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <vector>

class HalvorQuintet;
class Configuration;
class ColorPalette;
class QAction;

class OrderListEditor : public QFrame
{
    Q_OBJECT

public:
    explicit OrderListEditor(QWidget* parent = nullptr);
    ~OrderListEditor() override;

    void setCore(std::shared_ptr<HalvorQuintet> core);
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
    void setVisibleTracks(std::vector<int> tracks);
    void setHorizontalScrollMode(bool cellBased, bool refresh = true);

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

private:
    QWidget* panel;
    std::shared_ptr<HalvorQuintet> core;
};
