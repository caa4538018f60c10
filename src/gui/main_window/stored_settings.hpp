#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Configuration;
class FileHistory;
class QWidget;

/// The window's part in keeping the user's settings files. A file that exists but could
/// not be read at start-up (a full temporary folder, a file that cannot be opened) is said
/// once, in a box that waits for the window and the Welcome box; the run then goes on with
/// what the program holds, and such a file is not written over at exit with settings that
/// never came from it. A damaged file, read as far as it could be and kept beside itself,
/// is said in the same box; it is saved as usual. A save that fails at close or at exit
/// is said too, naming the file and the reason. Child of its window, so that `main` finds
/// it.
class StoredSettings : public QObject
{
    Q_OBJECT

public:
    explicit StoredSettings(QWidget& ownWindow);

    /// The settings of `widget`; nullptr when it has none (or `widget` is null).
    static StoredSettings* of(QWidget* widget);

    /// The configuration file could not be read; `failure` names it and the reason. Call it
    /// while the window is built or once it is shown, so that the box waits for it.
    void configurationNotRead(const QString& failure);
    /// The configuration file was damaged and read as far as it could be; `damage` names
    /// it, what was wrong and where the damaged file is kept. Call it as configurationNotRead.
    void configurationDamaged(const QString& damage);
    /// The configuration was saved whole during the run (an accepted Configuration dialog):
    /// the file now holds this run's settings, so the exit may save them again.
    void configurationWritten();
    /// Saves the configuration at exit, unless its file could not be read and was not
    /// written since; says so when the save fails. True when nothing was lost.
    bool saveConfigurationAtExit(const std::weak_ptr<Configuration>& configuration);

    /// Loads the recent-file list; a file that cannot be read leaves the list empty, and
    /// such a file or a damaged one is said in the start-up box.
    void loadFileHistory(const std::shared_ptr<FileHistory>& history);
    /// Saves the recent-file list when the window closes and says so when the save fails.
    /// A list whose file could not be read is left out while the run added no file to it;
    /// otherwise the files of this run go on top of what the file holds now, and nothing
    /// is written when the file still cannot be read. True when nothing was lost.
    bool saveFileHistoryAtClose(const std::shared_ptr<FileHistory>& history);

    /// The warning that settings could not be saved: `consequence` says what follows from
    /// it, `failure` names the file and the reason.
    static void showNotSavedBox(QWidget* parent, const QString& consequence, const QString& failure);

private:
    QWidget& window;
    bool configurationUnread = false;
    bool historyUnread = false;
    QStringList readFailures;
    QStringList damages;

    void notRead(const QString& failure);
    void damaged(const QString& damage);
    void holdStartUpBox();
    void showStartUpBox();
};
