#pragma once

#include <QDialog>
#include <QString>
#include <vector>
#include "settings/fm_envelope_text.hpp"

class QComboBox;
class QPushButton;
class QToolButton;
class QTreeWidget;

/// The display text of a digit type: "Skip" (translated in the dialog's context), "AL",
/// "FB", then "AR1" to "DT4"; an empty text for a code outside 0 to 38.
QString fmEnvelopeTextTypeName(FMEnvelopeTextType type);

/// Edits the digit types of one FM envelope text format, one row per number of the
/// text, top to bottom. Changes nothing outside itself: the opener reads getSet().
class FMEnvelopeSetEditDialog : public QDialog
{
    Q_OBJECT

public:
    FMEnvelopeSetEditDialog(const std::vector<FMEnvelopeTextType>& set, QWidget* parent = nullptr);
    ~FMEnvelopeSetEditDialog() override;

    std::vector<FMEnvelopeTextType> getSet() const;

private slots:
    void on_upToolButton_clicked();
    void on_downToolButton_clicked();
    void on_addPushButton_clicked();
    void on_removePushButton_clicked();
    void on_treeWidget_itemSelectionChanged();

private:
    QTreeWidget* treeWidget;
    QToolButton* upToolButton;
    QToolButton* downToolButton;
    QPushButton* addPushButton;
    QPushButton* removePushButton;

    void setupForm();
    void insertRow(int row, FMEnvelopeTextType type);
    QComboBox* makeTypeComboBox(FMEnvelopeTextType type);
    FMEnvelopeTextType typeAt(int row) const;
    void swapRows(int upper);
    void renumberFrom(int row);
    void setRowButtonsEnabled(bool enabled);
};
