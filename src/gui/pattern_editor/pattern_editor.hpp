#pragma once

#include <QFrame>
#include <QString>
#include <memory>
#include <vector>

class HalvorQuintet;
class Configuration;
class ColorPalette;
class PatternEditorPanel;
class QAction;
class QGridLayout;
class QScrollBar;
class QUndoStack;

/// The pattern editor as the main window places it: the panel with a horizontal and a
/// vertical scroll bar kept in step with it, the panel's signals relayed, focus, hover
/// and mouse events filtered, and one entry point for every pattern-editor action.
class PatternEditor : public QFrame
{
    Q_OBJECT

public:
    explicit PatternEditor(QWidget* parent = nullptr);
    ~PatternEditor() override;

    void setCore(std::shared_ptr<HalvorQuintet> newCore);
    void setCommandStack(std::weak_ptr<QUndoStack> stack);
    void setConfiguration(std::shared_ptr<Configuration> config);
    void setColorPalette(std::shared_ptr<ColorPalette> palette);
    void addPanelAction(QAction* action);
    void refreshEditMode();
    /// On every new playback step; afterPlaybackStart for the first one.
    void followControllerPosition(bool afterPlaybackStart);
    /// After the controller's cursor was set elsewhere (go-to, bookmarks).
    void jumpToCurrentPosition(bool trackChanged);
    void updateMarker();
    void copySelectedCells();
    void cutSelectedCells();
    /// No painting and no input until unfreeze; waits for a paint still running.
    void freeze();
    void unfreeze();
    QString getHeaderFont() const;
    QString getRowsFont() const;
    void setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize);
    std::vector<int> getVisibleTracks() const;
    void setVisibleTracks(std::vector<int> tracks);
    void setHorizontalScrollMode(bool cellBased, bool refresh = true);

    PatternEditorPanel* getPanel() const { return panel; }
    QScrollBar* getHorizontalScrollBar() const { return horizontalScrollBar; }
    QScrollBar* getVerticalScrollBar() const { return verticalScrollBar; }

public slots:
    void onOrderListCurrentTrackChanged(int idx);
    void onOrderListCurrentOrderChanged(int num);
    void onOrderListEdited();
    void onDefaultPatternSizeChanged();
    void onShortcutUpdated();
    void onPatternDataGlobalChanged();
    void setPatternHighlight1Count(int count);
    void setPatternHighlight2Count(int count);
    void setEditableStep(int n);
    void onSongLoaded();
    void onDeletePressed();
    void onPastePressed();
    void onPasteMixPressed();
    void onPasteInsertPressed();
    void onPasteOverwritePressed();
    void onSelectPressed(int type);
    void onTransposePressed(bool isOctave, bool isIncreased);
    void onChangeValuesPressed(bool isCoarse, bool isIncreased);
    void onToggleTrackPressed();
    void onSoloTrackPressed();
    void onExpandPressed();
    void onShrinkPressed();
    void onInterpolatePressed();
    void onReversePressed();
    void onReplaceInstrumentPressed();
    void onFollowModeChanged();
    void onStoppedPlaySong();
    void onDuplicateInstrumentsRemoved();
    void onPlayStepPressed();

signals:
    void currentTrackChanged(int idx);
    void currentOrderChanged(int num, int max);
    void selected(bool isSelected);
    void instrumentEntered(int num);
    void volumeEntered(int volume);
    void effectEntered(QString text);
    void focusIn();
    void focusOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QGridLayout* gridLayout;
    PatternEditorPanel* panel;
    QScrollBar* verticalScrollBar;
    QScrollBar* horizontalScrollBar;
    std::shared_ptr<HalvorQuintet> core;
    bool frozen = false;
    bool hasLoadedSong = false;
    bool scrollByColumn = true;

    void updateHorizontalRange();
};
