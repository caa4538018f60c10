#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class HalvorQuintet;

/// Edits the module's tick frequency, mixer and song list on its own widgets; the
/// module changes only when the caller runs onAccepted after an accepted run.
class ModulePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    /// `newConfigFmLevel` and `newConfigSsgLevel`: the configured mixer levels in dB, which
    /// the Set button copies into the custom mixer.
    ModulePropertiesDialog(std::weak_ptr<HalvorQuintet> newCore, double newConfigFmLevel, double newConfigSsgLevel,
                           QWidget* parent = nullptr);
    ~ModulePropertiesDialog() override;

public slots:
    /// Applies every edit to the module through the controller, in one pass.
    void onAccepted();

private slots:
    void on_upToolButton_clicked();
    void on_downToolButton_clicked();
    void on_removePushButton_clicked();
    void on_insertPushButton_clicked();
    void on_songTreeWidget_itemSelectionChanged();
    void on_mixerTypeComboBox_currentIndexChanged(int index);
    void on_customMixerSetPushButton_clicked();
    void on_updateButton_clicked();

private:
    struct Form;
    std::unique_ptr<Form> ui;
    std::weak_ptr<HalvorQuintet> core;
    double customFmLevel = 0.0;
    double customSsgLevel = 0.0;
    double configFmLevel;
    double configSsgLevel;

    void setCustomMixerLevels(double fm, double ssg);
    void insertSongItem(int position, const QString& title, int type, int number);
    void swapSongItems(int first, int second);
    void updateSongControlButtons();
    void renumberSongItems(int from);
};
