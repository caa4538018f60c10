#pragma once

#include <QApplication>

/// The application object. A standard exception that escapes an event handler is shown
/// in a message box, and the event loop goes on.
class QApplicationWrapper : public QApplication
{
    Q_OBJECT

public:
    QApplicationWrapper(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    /// The delivery of an event by `application`'s own handling, with a standard exception
    /// that escapes it shown in the box; false then.
    static bool notifyShowingErrors(QApplication& application, QObject* receiver, QEvent* event);
};

/// The box for an exception that reached the top: "An unknown error occurred.\n<what>"
/// (or without the second line when `what` is empty), as plain text.
void showUnknownErrorBox(const QString& what, bool withDetail = true);
