#pragma once

#include <QWidget>
#include <memory>
#include "gui/dialogs/row_texts.hpp"

class HalvorQuintet;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QToolButton;

/// The tool window that lists the bookmarks of the current song, in the song's own
/// order, and creates, changes, moves, sorts, removes and jumps to them. Row i always
/// shows bookmark i. Edits go straight into the song (they are not undoable) and are
/// announced by modified().
class BookmarkManagerForm : public QWidget
{
    Q_OBJECT

public:
    BookmarkManagerForm(std::weak_ptr<HalvorQuintet> controller, bool showHex, QWidget* parent = nullptr);
    ~BookmarkManagerForm() override;

signals:
    void positionJumpRequested(int order, int step);
    void modified();

public slots:
    void onCurrentSongNumberChanged();
    void onConfigurationChanged(bool showHex);
    /// Removes every bookmark at the position, or adds one named by the count.
    void onBookmarkToggleRequested(int order, int step);
    /// Selects the next (or previous) bookmark after the position, wrapping around, and
    /// asks to go there.
    void onBookmarkJumpRequested(bool toNext, int order, int step);

private slots:
    void on_createPushButton_clicked();
    void on_removePushButton_clicked();
    void on_clearPushButton_clicked();
    void on_upToolButton_clicked();
    void on_downToolButton_clicked();
    void on_positionPushButton_clicked();
    void on_namePushButton_clicked();
    void on_listWidget_currentRowChanged(int currentRow);
    void on_updatePushButton_clicked();
    void on_listWidget_itemDoubleClicked(QListWidgetItem* item);

private:
    QListWidget* listWidget;
    QToolButton* upToolButton;
    QToolButton* downToolButton;
    QPushButton* removePushButton;
    QPushButton* clearPushButton;
    QGroupBox* sortGroupBox;
    QPushButton* positionPushButton;
    QPushButton* namePushButton;
    QGroupBox* bookmarkGroupBox;
    QLineEdit* nameLineEdit;
    QPushButton* createPushButton;
    QSpinBox* orderSpinBox;
    QSpinBox* stepSpinBox;
    QPushButton* updatePushButton;

    std::weak_ptr<HalvorQuintet> controllerRef;
    int songNumber;
    RowNumberFormat numberFormat;

    void setupForm();
    QString makeBookmarkText(const QString& name, int order, int step) const;
    void insertBookmarkRow(const QString& name, int order, int step, bool onlyList);
    void removeBookmarkRow(int row);
    void loadBookmarks();
    void sortBookmarks(bool byPosition);
    void moveCurrentRow(int offset);
};
