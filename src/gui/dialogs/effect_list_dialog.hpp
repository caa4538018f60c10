#pragma once

#include <QDialog>

struct EffectListRow;
class QTableWidget;

/// A read-only table of every effect command: its format, the kinds of track that take
/// it and what it does.
class EffectListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EffectListDialog(QWidget* parent = nullptr);
    ~EffectListDialog() override;

private:
    QTableWidget* tableWidget;

    void setupForm();
    void addRow(const EffectListRow& effect);
    /// Makes every text readable: columns wide enough, descriptions wrapped.
    void fitTexts();
};
