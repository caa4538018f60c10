/*
 * Wraps Qt's event delivery so that a standard exception ends in an error box instead of unwinding
 * through the event loop. The box goes through DialogSeam, so an installed runner can answer it.
 */
#include "gui/q_application_wrapper.hpp"

#include <QMessageBox>
#include <exception>
#include "gui/seams/dialog_seam.hpp"

QApplicationWrapper::QApplicationWrapper(int& argc, char** argv) : QApplication(argc, argv) {}

bool QApplicationWrapper::notify(QObject* receiver, QEvent* event)
{
    return notifyShowingErrors(*this, receiver, event);
}

bool QApplicationWrapper::notifyShowingErrors(QApplication& application, QObject* receiver, QEvent* event)
{
    try {
        // The qualified call bypasses virtual dispatch; a plain notify() would re-enter the
        // override above and recurse without end.
        return application.QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showUnknownErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

void showUnknownErrorBox(const QString& what, bool withDetail)
{
    const QString text = withDetail ? QObject::tr("An unknown error occurred.\n%1").arg(what)
                                    : QObject::tr("An unknown error occurred.");
    QMessageBox box(QMessageBox::Critical, QObject::tr("Error"), text, QMessageBox::Ok);
    // The text of an exception may come from a file; it is never read as markup.
    box.setTextFormat(Qt::PlainText);
    DialogSeam::exec(box);
}
