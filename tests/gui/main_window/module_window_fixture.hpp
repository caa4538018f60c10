#pragma once

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"

/// A main window with a folder for module files.
class ModuleWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(files.isValid());
    }

    QString path(const QString& name) const { return files.filePath(name); }

    /// Save As, answering the file dialog with `name` in the module folder.
    void saveAs(const QString& name)
    {
        fileDialogs.answer({path(name)});
        ui().actionSave_As->trigger();
    }

    /// Open, answering the file dialog with `file`.
    void openFile(const QString& file)
    {
        fileDialogs.answer({file});
        ui().actionOpen->trigger();
    }

    /// The title as the window shows it, without the modified placeholder.
    QString shownTitle() const { return QString(window->windowTitle()).remove("[*]"); }

    static QByteArray bytesOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    /// Undo as the window's Undo does it: the controller's history first, then the stack.
    void undo()
    {
        window->core()->undo();
        window->commandStack().undo();
    }

    void redo()
    {
        window->core()->redo();
        window->commandStack().redo();
    }

    QTemporaryDir files;
};
