#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>
#include "settings/fm_envelope_text.hpp"
#include "playback/jam_key.hpp"

class AudioStream;
class ColorPalette;
class Configuration;
class LabeledVerticalSlider;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

/// The user's settings and colours in six pages: General, Sound, Mixer, Appearance,
/// Formats and Keys. The pages edit their own widgets only; Apply and OK write every page
/// into the configuration and the palette, Cancel writes nothing. Built anew for each
/// opening; the configuration, palette and stream must outlive it.
class ConfigurationDialog : public QDialog
{
    Q_OBJECT

public:
    ConfigurationDialog(std::weak_ptr<Configuration> config, std::weak_ptr<ColorPalette> palette,
                        std::weak_ptr<const AudioStream> stream, QWidget* parent = nullptr);
    ~ConfigurationDialog() override;

signals:
    /// After Apply has written every page; the dialog stays open.
    void applyPressed();

private slots:
    /// Writes every page (OK through accepted(), and Apply).
    void on_ConfigurationDialog_accepted();

    void on_generalSettingsListWidget_itemSelectionChanged();
    void on_noteNameComboBox_currentIndexChanged(int index);

    void on_mixerResetPushButton_clicked();
    void onMidiApiChanged(const QString& api, bool hasInitialized = true);

    void on_addEnvelopeSetPushButton_clicked();
    void on_removeEnvelopeSetpushButton_clicked();
    void on_editEnvelopeSetPushButton_clicked();
    void on_envelopeSetNameLineEdit_textChanged(const QString& text);
    void on_envelopeTypeListWidget_currentRowChanged(int currentRow);
    void updateEnvelopeSetUi();

    void on_keyboardTypeComboBox_currentIndexChanged(int index);
    void on_customLayoutResetButton_clicked();

    void on_colorEditPushButton_clicked();
    void on_colorLoadPushButton_clicked();
    void on_colorSavePushButton_clicked();

private:
    std::weak_ptr<Configuration> configRef;
    std::weak_ptr<ColorPalette> paletteRef;
    std::weak_ptr<const AudioStream> streamRef;
    std::unordered_map<JamKey, QKeySequenceEdit*> customLayoutKeyEdits;
    std::vector<FMEnvelopeText> envelopeTexts;  // the Formats page's working copy
    std::unordered_map<int, QKeySequenceEdit*> shortcutEdits;

    // The form
    QTabWidget* tabWidget = nullptr;
    QListWidget* generalSettingsListWidget = nullptr;
    QPlainTextEdit* descPlainTextEdit = nullptr;
    QSpinBox* pageJumpLengthSpinBox = nullptr;
    QSpinBox* waveViewRateSpinBox = nullptr;
    QComboBox* noteNameComboBox = nullptr;

    QComboBox* emulatorComboBox = nullptr;
    QComboBox* audioApiComboBox = nullptr;
    QComboBox* audioDeviceComboBox = nullptr;
    QComboBox* realChipComboBox = nullptr;
    QGroupBox* midiInputGroupBox = nullptr;
    QComboBox* midiApiComboBox = nullptr;
    QComboBox* midiInputDeviceComboBox = nullptr;
    QComboBox* sampleRateComboBox = nullptr;
    QSlider* bufferLengthHorizontalSlider = nullptr;
    QLabel* bufferLengthLabel = nullptr;

    LabeledVerticalSlider* masterMixerSlider = nullptr;
    LabeledVerticalSlider* fmMixerSlider = nullptr;
    LabeledVerticalSlider* ssgMixerSlider = nullptr;
    QPushButton* mixerResetPushButton = nullptr;

    QTreeWidget* colorsTreeWidget = nullptr;
    QPushButton* colorLoadPushButton = nullptr;
    QPushButton* colorSavePushButton = nullptr;
    QPushButton* colorEditPushButton = nullptr;
    std::array<QFontComboBox*, 4> fontComboBoxes{};
    std::array<QComboBox*, 4> fontSizeComboBoxes{};

    QListWidget* envelopeTypeListWidget = nullptr;
    QPushButton* addEnvelopeSetPushButton = nullptr;
    QPushButton* removeEnvelopeSetpushButton = nullptr;
    QLineEdit* envelopeSetNameLineEdit = nullptr;
    QPushButton* editEnvelopeSetPushButton = nullptr;

    QTreeWidget* shortcutsTreeWidget = nullptr;
    QComboBox* keyboardTypeComboBox = nullptr;
    QPushButton* customLayoutResetButton = nullptr;
    QTabWidget* lowHighKeysTabWidget = nullptr;
    std::array<QLabel*, keyboardJamKeyCount> noteLabels{};

    // Building the form, page by page (configuration_dialog_form.cpp)
    void setupForm();
    QWidget* makeGeneralPage();
    QWidget* makeSoundPage();
    QWidget* makeMixerPage();
    QWidget* makeAppearancePage();
    QWidget* makeFormatsPage();
    QWidget* makeKeysPage();
    QWidget* makeOctaveTab(const char* objectName, const char* layoutName, int firstKey);
    void setFocusChain();

    // Filling the pages from the settings and writing them back
    void fillGeneralPage(const Configuration& config);
    void applyGeneralPage(Configuration& config) const;
    void fillKeysPage(const Configuration& config);
    void applyKeysPage(Configuration& config) const;
    void updateNoteNameLabels();
    void fillSoundPage(const Configuration& config);
    /// Whether the emulator changed.
    bool applySoundPage(Configuration& config) const;
    void fillMixerPage(const Configuration& config);
    void applyMixerPage(Configuration& config) const;
    void fillAppearancePage(const Configuration& config);
    void applyAppearancePage(Configuration& config);

    /// Refills the device list for the audio interface of that name.
    void on_audioApiComboBox_currentIndexChanged(const QString& api);
    void on_midiApiComboBox_currentIndexChanged(const QString& api);
    void onApplyClicked();

    void fillColorTree(const ColorPalette& palette);
    void readColorTree(ColorPalette& palette) const;
    /// The colour items in the order of the palette's scheme colours.
    std::vector<QTreeWidgetItem*> colorItems() const;
    void showError(const QString& text);
};
