#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "gui/widgets/editor_context.hpp"

class ColorPalette;
class Configuration;
class HalvorQuintet;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QScrollBar;
class QSpinBox;
class QToolBar;
class QToolButton;

/// Shows and edits one ADPCM sample of the module: which instruments use it, where it lies
/// in the chip's sample memory, its root key, root rate and repeat flag, and its waveform,
/// which can be zoomed, scrolled, drawn with the mouse, resized, reversed, cleared and
/// imported from a WAV file. The editor works on a decoded 16-bit copy of the sample and
/// stores every change at once, encoded, through the controller; the embedding form loads
/// it again through setInstrumentSampleParameters.
class ADPCMSampleEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ADPCMSampleEditor(QWidget* parent = nullptr);
    ~ADPCMSampleEditor() override;

    /// Takes the parts the context gives, the controller and the configuration as weak
    /// references.
    void setContext(const EditorContext& context);
    void setCore(std::weak_ptr<HalvorQuintet> core);
    void setConfiguration(std::weak_ptr<Configuration> newConfig);
    void setColorPalette(std::shared_ptr<ColorPalette> palette);

    /// The number of the sample shown.
    int getSampleNumber() const;
    /// Loads a sample as the embedding form reads it from its instrument. While Draw Sample
    /// is on the drawn copy stays on view; the parameters are taken over all the same.
    void setInstrumentSampleParameters(int sampNum, bool repeats, int rkey, int rdeltan, size_t start, size_t stop,
                                       const std::vector<uint8_t>& rawSample);

    /// Imports a WAV file (16-bit PCM, one channel, 2000 to 55466 Hz) into the sample shown.
    /// Problems are reported in the file error box; nothing is stored then.
    void importSampleFrom(const QString& path);

signals:
    void modified();
    void sampleNumberChanged(int n);
    void sampleParameterChanged(int sampNum);
    void sampleAssignRequested();
    void sampleMemoryChanged();

public slots:
    /// Refreshes the users text.
    void onSampleNumberChanged();
    /// Takes the shown sample's place in the chip memory (32-byte units, stop inclusive).
    void onSampleMemoryUpdated(size_t start, size_t stop);
    /// Sets the root key names again from the note-name tables.
    void onNoteNamesUpdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void on_sampleNumSpinBox_valueChanged(int arg1);
    void on_repeatCheckBox_toggled(bool checked);
    void on_rootRateSpinBox_valueChanged(int arg1);
    void on_action_Resize_triggered();
    void on_actionRe_verse_triggered();
    void on_actionZoom_In_triggered();
    void on_actionZoom_Out_triggered();
    void on_horizontalScrollBar_valueChanged(int value);
    void on_action_Import_triggered();
    void on_action_Clear_triggered();
    void on_action_Grid_View_triggered();
    void on_actionG_rid_Settings_triggered();
    void on_action_Draw_Sample_triggered(bool checked);
    void on_actionDirec_t_Draw_triggered(bool checked);

private:
    struct Ui;
    std::unique_ptr<Ui> ui;
    bool isIgnoreEvent = false;
    std::weak_ptr<HalvorQuintet> core_;
    std::weak_ptr<Configuration> config;
    std::shared_ptr<ColorPalette> colorPalette;

    QPixmap memoryPixmap;
    QPixmap samplePixmap;

    int zoom = 0;
    int viewedSampleLen = 2;
    int gridIntr = 1;
    int cursorIndex = 0;
    int cursorValue = 0;
    int prevPressIndex = -1;
    int prevPressValue = -1;
    size_t addrStart = 0;
    size_t addrStop = 0;
    std::vector<int16_t> sample;
    int drawMode = 0;
    /// The sample the drawn copy belongs to (Draw Sample), or -1.
    int drawnSampleNumber = -1;

    void buildWidgets();
    void onRootKeyChanged();
    /// Stores a parameter of the shown sample and announces it, unless loading.
    void storeParameter(const std::function<void(HalvorQuintet&, int)>& store);
    void updateUsersView();
    void updateSampleMemoryBar();
    void updateSampleView();
    void updateSampleCursor(int x, int y);
    void updateDetailView();
    void refitView();
    void applyViewFit(int newZoom, int count, int scrollMaximum);
    void storeEditedSample();
    void storeEditedSample(int sampNum);
    void drawStroke();
    void finishStrokeStep();
    void wheelOverView(QWheelEvent* event);
    void pressOnView();
};
