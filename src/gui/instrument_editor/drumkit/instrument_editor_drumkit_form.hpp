#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include "gui/instrument_editor/instrument_editor_form.hpp"

class ADPCMSampleEditor;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class SliderStyle;

/// The pan positions of a drum-kit key: slider position 0 "Left" (code 2), 1 "Center"
/// (code 3), 2 "Right" (code 1). Kit files may hold any other code; such a key shows
/// as Center.
namespace drumkit_pan
{
int positionOfCode(int code);
int codeOfPosition(int position);
QString textOfPosition(int position);
}  // namespace drumkit_pan

/// The editor window of one drum kit: the 96 keys with what each plays, and for the key
/// selected its sample switch, pitch shift, pan and sample (in the sample editor).
class InstrumentEditorDrumkitForm : public InstrumentEditorForm
{
    Q_OBJECT

public:
    explicit InstrumentEditorDrumkitForm(int instrumentNumber, QWidget* parent = nullptr);
    ~InstrumentEditorDrumkitForm() override;

signals:
    void sampleNumberChanged();
    void sampleParameterChanged(int sampNum, int fromInstNum);
    void sampleAssignRequested();
    void sampleMemoryChanged();

public slots:
    void onSampleNumberChanged();
    void onSampleParameterChanged(int sampNum);
    void onSampleMemoryUpdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_keyTreeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_splitter_splitterMoved(int pos, int index);
    void on_pitchSpinBox_valueChanged(int value);
    void on_panHorizontalSlider_valueChanged(int position);
    void on_sampleGroupBox_clicked(bool checked);

private:
    bool hasShown = false;

    QSplitter* splitter;
    QTreeWidget* keyTreeWidget;
    QSpinBox* pitchSpinBox;
    QLabel* panPosLabel;
    QSlider* panHorizontalSlider;
    std::unique_ptr<SliderStyle> panSliderStyle;
    QGroupBox* sampleGroupBox;
    ADPCMSampleEditor* sampleEditor;

    /// Sizes the key list's columns to their titles and widest texts, and keeps the list
    /// wide enough for all of them.
    void fitKeyColumns(const QStringList& keyTexts);
    void updateInstrumentParameters() override;
    void shareContext(const EditorContext& context) override;
    /// Shows the key's sample in the sample editor and its values in its row; an
    /// unassigned key shows sample 0 and dashes.
    void updateSampleParameters(int key);
    /// Shows sample 0 in the sample editor, as for a key without a sample.
    void showNoSample(const HalvorQuintet& core);
    int currentKey() const;
    bool isAssigned(int key) const;
    void onSampleEditorNumberChanged(int sampNum);
};
