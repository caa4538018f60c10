#pragma once

#include <QWidget>
#include <memory>
#include "gui/dialogs/row_texts.hpp"

class HalvorQuintet;
class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

/// The tool window that lists the key signatures of the current song, which the song
/// keeps sorted by position, and places, changes, removes and jumps to them. Row i
/// always shows entry i; the first entry, at order 0 step 0, is never removed or moved.
/// Edits go straight into the song (they are not undoable) and are announced by
/// modified().
class KeySignatureManagerForm : public QWidget
{
    Q_OBJECT

public:
    KeySignatureManagerForm(std::weak_ptr<HalvorQuintet> controller, bool showHex, QWidget* parent = nullptr);
    ~KeySignatureManagerForm() override;

signals:
    void positionJumpRequested(int order, int step);
    void modified();

public slots:
    void onCurrentSongNumberChanged();
    /// Always rewrites every name: the notation system may have changed.
    void onConfigurationChanged(bool showHex);

private slots:
    void on_createPushButton_clicked();
    void on_updatePushButton_clicked();
    void on_removePushButton_clicked();
    void on_clearAllPushButton_clicked();
    void on_listWidget_currentRowChanged(int currentRow);
    void on_listWidget_itemDoubleClicked(QListWidgetItem* item);

private:
    QListWidget* listWidget;
    QPushButton* removePushButton;
    QPushButton* clearAllPushButton;
    QGroupBox* editorGroupBox;
    QComboBox* keyComboBox;
    QSpinBox* orderSpinBox;
    QSpinBox* stepSpinBox;
    QPushButton* createPushButton;
    QPushButton* updatePushButton;

    std::weak_ptr<HalvorQuintet> controllerRef;
    int songNumber;
    RowNumberFormat numberFormat;

    void setupForm();
    QString makeKeySignatureText(int key, int order, int step) const;
    void insertKeySignatureRow(int key, int order, int step, bool onlyList);
    void loadKeySignatures();
    void reloadKeySignatures();
    void removeKeySignatureRow(int row);
    int editorKey() const;
};
