#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include "io/gd3_tag.hpp"

/// The settings of a VGM export: the GD3 tag texts and the target chips, with a panel
/// that tells how much of the module the target plays. Changes nothing itself.
class VgmExportSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VgmExportSettingsDialog(QWidget* parent = nullptr);
    ~VgmExportSettingsDialog() override;

    /// The export target flags (ExportTarget).
    int getTarget() const;
    bool isGD3Enabled() const;
    /// Built from the texts whether the tag is on or not.
    GD3Tag getGD3Tag() const;

    QString getTrackNameEn() const;
    QString getTrackNameJp() const;
    QString getGameNameEn() const;
    QString getGameNameJp() const;
    QString getSystemNameEn() const;
    QString getSystemNameJp() const;
    QString getAuthorEn() const;
    QString getAuthorJp() const;
    QString getReleaseDate() const;
    QString getCreator() const;
    QString getNotes() const;

public slots:
    void updateSupportInformation();

private:
    struct Form;
    std::unique_ptr<Form> ui;
};
