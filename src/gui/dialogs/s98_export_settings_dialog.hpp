#pragma once

#include <QDialog>
#include <memory>
#include "io/s98_tag.hpp"

/// The settings of an S98 export: time resolution, tag texts and the target chips,
/// with a panel that tells how much of the module the target plays. Changes nothing
/// itself.
class S98ExportSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit S98ExportSettingsDialog(QWidget* parent = nullptr);
    ~S98ExportSettingsDialog() override;

    /// S98 time units per second, 1 to 100000.
    int getResolution() const;
    bool isTagEnabled() const;
    /// The export target flags (ExportTarget); never YM2610B.
    int getTarget() const;
    /// Built from the texts whether the tag is on or not.
    S98Tag getS98Tag() const;

public slots:
    void updateSupportInformation();

private:
    struct Form;
    std::unique_ptr<Form> ui;
};
