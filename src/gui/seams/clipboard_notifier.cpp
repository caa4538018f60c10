/*
 * Forwards the system clipboard's change signal, signal to signal, through a single lazily made
 * object.
 */
#include "gui/seams/clipboard_notifier.hpp"

#include <QClipboard>
#include <QGuiApplication>

ClipboardNotifier::ClipboardNotifier()
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardNotifier::changed);
}

ClipboardNotifier& ClipboardNotifier::instance()
{
    static ClipboardNotifier notifier;
    return notifier;
}
