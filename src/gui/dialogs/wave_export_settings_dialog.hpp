#pragma once

#include <QDialog>
#include <memory>
#include <vector>

/// The settings of a WAV export: sample rate, loop count and the tracks that are
/// each rendered alone besides the whole mix. Nothing changes until the caller reads
/// the getters after an accepted run.
class WaveExportSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    /// `checkedTracks`: standard track numbers (0 to 15) that start checked.
    explicit WaveExportSettingsDialog(const std::vector<int>& checkedTracks, QWidget* parent = nullptr);
    ~WaveExportSettingsDialog() override;

    /// 44100, 48000 or 55466.
    int getSampleRate() const;
    /// 1 to 99.
    int getLoopCount() const;
    /// The checked standard track numbers, ascending; none while "Separate track
    /// export" is off.
    std::vector<int> getSplitTracks() const;

private slots:
    void on_reversePushButton_clicked();
    void on_allPushButton_clicked();

private:
    struct Form;
    std::unique_ptr<Form> ui;
};
