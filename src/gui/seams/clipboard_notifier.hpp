#pragma once

#include <QObject>

/// Tells whoever listens that the clipboard in use changed its text: the system clipboard's
/// own changes are passed on, and a clipboard that a test installs announces its writes here.
class ClipboardNotifier : public QObject
{
    Q_OBJECT

public:
    /// The one notifier; made on first use, which must come after the application object.
    static ClipboardNotifier& instance();

signals:
    void changed();

private:
    ClipboardNotifier();
};
