/*
 * Saves and loads the recent-file list as one array in a settings file of its own. The order of
 * the entries carries the meaning: index 0 is the newest file, and loading rebuilds that order
 * through addFile. Both directions hold the list by a shared pointer while they work and turn
 * exceptions into a failure report.
 */
#include "settings/file_history_store.hpp"

#include "settings/settings_file_transaction.hpp"
#include "settings/settings_reading.hpp"

namespace
{
const QString historyArray = "fileHistory";

QString historyFilePath() { return SettingsFileTransaction::userFilePath("FileHistory"); }
}  // namespace

bool FileHistoryStore::saveFileHistory(std::weak_ptr<FileHistory> history, QString* failure)
{
    try {
        const auto list = history.lock();
        if (!list) return reportSettingsFailure(failure, "The recent-file list is gone");
        SettingsFileTransaction file(historyFilePath());
        QSettings& settings = file.settings();
        // The size is given outright, so it is written for an empty list too, and a list that
        // shrank from five to three is stored as three.
        settings.beginWriteArray(historyArray, static_cast<int>(list->size()));
        for (size_t i = 0; i < list->size(); ++i) {
            settings.setArrayIndex(static_cast<int>(i));
            settings.setValue("path", list->at(i));
        }
        settings.endArray();
        return file.commit() || reportSettingsFailure(failure, file.errorString());
    } catch (const std::exception& e) {
        return reportSettingsFailure(failure, QString::fromUtf8(e.what()));
    } catch (...) {
        return reportSettingsFailure(failure, QString());
    }
}

bool FileHistoryStore::loadFileHistory(std::weak_ptr<FileHistory> history, QString* failure, QString* damage)
{
    try {
        const auto list = history.lock();
        if (!list) return reportSettingsFailure(failure, "The recent-file list is gone");
        SettingsFileTransaction file(historyFilePath());
        if (!keepDamagedSettingsFile(file, failure)) return false;
        QSettings& settings = file.settings();
        const int count = readableArraySize(settings, historyArray);
        // Cleared only after the damage check and the count have succeeded, so a failure in either
        // leaves the list as it was.
        list->clearHistory();
        // Adding from the oldest to the newest, each at the front, restores the stored order.
        settings.beginReadArray(historyArray);
        // With three entries the indices run 2, 1, 0; with none the loop is skipped and the list
        // stays empty.
        for (int i = count - 1; i >= 0; --i) {
            settings.setArrayIndex(i);
            list->addFile(settingsText(settings.value("path")));
        }
        settings.endArray();
        replaceDamagedSettingsFile(file, damage);
        return true;
    } catch (const std::exception& e) {
        return reportSettingsFailure(failure, QString::fromUtf8(e.what()));
    } catch (...) {
        return reportSettingsFailure(failure, QString());
    }
}
