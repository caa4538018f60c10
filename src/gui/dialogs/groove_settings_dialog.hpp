#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QKeyEvent;

/// Edits a copy of the module's grooves: add, remove, reorder values, type a whole
/// sequence, reshape it, copy it as pattern text. The caller takes the list back
/// with getGrooves after an accepted run.
class GrooveSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    /// The most grooves the dialog lists.
    static constexpr int maxGrooves = 128;

    explicit GrooveSettingsDialog(QWidget* parent = nullptr);
    ~GrooveSettingsDialog() override;

    void setGrooves(const std::vector<std::vector<int>>& newGrooves);
    std::vector<std::vector<int>> getGrooves() const;

protected:
    /// Return and Enter never press the default button, so Return in the sequence
    /// field applies the text and keeps the dialog open.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_addButton_clicked();
    void on_removeButton_clicked();
    void on_lineEdit_editingFinished();
    void on_grooveListWidget_currentRowChanged(int currentRow);
    void on_upToolButton_clicked();
    void on_downToolButton_clicked();
    void on_expandPushButton_clicked();
    void on_shrinkPushButton_clicked();
    void on_genPushButton_clicked();
    void on_padPushButton_clicked();
    void on_copyPushButton_clicked();

private:
    struct Form;
    std::unique_ptr<Form> ui;
    std::vector<std::vector<int>> grooves;

    QString showGrooveSequence(int n);
    void updateGrooveItem(int n);
    void swapSequenceValues(int n, int a, int b);
    /// The current groove, or -1.
    int currentGroove() const;
    void replaceCurrentGroove(const std::vector<int>& groove);
    void updateAddRemoveButtons();
};
