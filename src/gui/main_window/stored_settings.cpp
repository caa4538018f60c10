/*
 * Remembers which settings files could not be read at start-up and lets that decide what is
 * written at the end of the run. Reports of unread and damaged files gather in two lists that feed
 * one warning box, held by the window's StartUpBoxQueue when it accepts it. The unread flags then
 * guard the save methods, so loading has to come before saving.
 */
#include "gui/main_window/stored_settings.hpp"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
#include "gui/main_window/start_up_box_queue.hpp"
#include "gui/widgets/plain_text_box.hpp"
#include "settings/configuration.hpp"
#include "settings/configuration_store.hpp"
#include "settings/file_history.hpp"
#include "settings/file_history_store.hpp"

namespace
{
// Uses the "MainWindow" context, so these texts are looked up among the window's translations
// although no class of that name is involved here.
QString translated(const char* text) { return QCoreApplication::translate("MainWindow", text); }

QString atExitConsequence()
{
    return translated("Could not save the settings. The next start finds them as they were before this run.");
}
}  // namespace

StoredSettings::StoredSettings(QWidget& ownWindow) : QObject(&ownWindow), window(ownWindow) {}

StoredSettings* StoredSettings::of(QWidget* widget)
{
    return widget ? widget->findChild<StoredSettings*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void StoredSettings::configurationNotRead(const QString& failure)
{
    configurationUnread = true;
    notRead(failure);
}

void StoredSettings::configurationDamaged(const QString& damage) { damaged(damage); }

void StoredSettings::configurationWritten() { configurationUnread = false; }

bool StoredSettings::saveConfigurationAtExit(const std::weak_ptr<Configuration>& configuration)
{
    // Skipping the save counts as success: the file keeps what it held, and no box appears.
    if (configurationUnread) return true;
    QString failure;
    if (ConfigurationStore::saveConfiguration(configuration, &failure)) return true;
    showNotSavedBox(&window, atExitConsequence(), failure);
    return false;
}

void StoredSettings::loadFileHistory(const std::shared_ptr<FileHistory>& history)
{
    QString failure, damage;
    // Damage is reported on a load that succeeds, so it does not set historyUnread and the list is
    // saved as usual.
    if (FileHistoryStore::loadFileHistory(history, &failure, &damage)) {
        if (!damage.isEmpty()) damaged(damage);
        return;
    }
    historyUnread = true;
    notRead(failure);
}

bool StoredSettings::saveFileHistoryAtClose(const std::shared_ptr<FileHistory>& history)
{
    // An empty list has nothing to add to the stored one, so the file is left alone.
    if (historyUnread && history->empty()) return true;
    QString failure;
    auto saved = history;
    if (historyUnread) {
        // The list holds only this run's files: they go on top of the stored ones.
        saved = std::make_shared<FileHistory>();
        if (FileHistoryStore::loadFileHistory(saved, &failure)) {
            // Runs from the last entry to the first, so that entry 0 is added last and ends on
            // top. With three files i takes 2, 1, 0; testing before the decrement keeps the
            // unsigned index from wrapping, and an empty list gives no pass.
            for (size_t i = history->size(); i-- > 0;)
                saved->addFile(history->at(i));
        } else {
            // A null list skips the save below, and the box then gives the reason of the failed
            // read.
            saved.reset();
        }
    }
    if (saved && FileHistoryStore::saveFileHistory(saved, &failure)) return true;
    showNotSavedBox(&window, atExitConsequence(), failure);
    return false;
}

void StoredSettings::showNotSavedBox(QWidget* parent, const QString& consequence, const QString& failure)
{
    execPlainTextBox(parent, QMessageBox::Warning, translated("Warning"), consequence + "\n\n" + failure,
                     QMessageBox::Ok, QMessageBox::Ok);
}

void StoredSettings::notRead(const QString& failure)
{
    readFailures.append(failure);
    holdStartUpBox();
}

void StoredSettings::damaged(const QString& damage)
{
    damages.append(damage);
    holdStartUpBox();
}

// Called after the new text was appended, so the first report sees a total of 1 and goes on, while
// a second sees 2 and returns.
void StoredSettings::holdStartUpBox()
{
    // One box says every file; it is held once and shows what was gathered by then.
    if (readFailures.size() + damages.size() > 1) return;
    auto* queue = StartUpBoxQueue::of(&window);
    // The callback reads the lists when it runs, not when it is held, so reports that arrive in
    // between appear in the same box. Without a queue, or when the queue declines, the box shows
    // right away.
    if (!queue || !queue->hold([this] { showStartUpBox(); })) showStartUpBox();
}

void StoredSettings::showStartUpBox()
{
    QStringList paragraphs;
    if (!readFailures.isEmpty()) {
        paragraphs << translated("Could not read the settings. The program goes on without them until it ends and "
                                 "leaves the settings files as they are.")
                   << readFailures;
    }
    if (!damages.isEmpty()) {
        paragraphs << translated("A settings file was damaged. The program goes on with the settings it still held "
                                 "and the defaults for the others, and saves them whole from now on.")
                   << damages;
    }
    execPlainTextBox(&window, QMessageBox::Warning, translated("Warning"), paragraphs.join("\n\n"), QMessageBox::Ok,
                     QMessageBox::Ok);
}
