#pragma once

// Stand-in: the interface the main window uses, without behaviour, until the real
// pattern editor frame takes this file's place.

#include <QFrame>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <vector>

class HalvorQuintet;
class Configuration;
class ColorPalette;
class QAction;

class PatternEditor : public QFrame
{
    Q_OBJECT

public:
    explicit PatternEditor(QWidget* parent = nullptr);
    ~PatternEditor() override;

    void setCore(std::shared_ptr<HalvorQuintet> core);
    void setCommandStack(std::weak_ptr<QUndoStack> stack);
    void setConfiguration(std::shared_ptr<Configuration> config);
    void setColorPalette(std::shared_ptr<ColorPalette> palette);
    void addPanelAction(QAction* action);
    void refreshEditMode();
    void followControllerPosition(bool afterPlaybackStart);
    void jumpToCurrentPosition(bool trackChanged);
    void updateMarker();
    void copySelectedCells();
    void cutSelectedCells();
    void freeze();
    void unfreeze();
    QString getHeaderFont() const;
    QString getRowsFont() const;
    void setFonts(const QString& headerFamily, int headerSize, const QString& rowsFamily, int rowsSize);
    std::vector<int> getVisibleTracks() const;
    void setVisibleTracks(std::vector<int> tracks);
    void setHorizontalScrollMode(bool cellBased, bool refresh = true);

public slots:
    void onOrderListCurrentTrackChanged(int idx);
    void onOrderListCrrentOrderChanged(int num);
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

private:
    QWidget* panel;
    std::shared_ptr<HalvorQuintet> core;
    std::vector<int> visibleTracks;
};
