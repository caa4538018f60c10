/*
 * Overwrites TMPDIR for the whole process and puts the old state back on destruction, so nested
 * objects must end in reverse order.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

/// Points the temporary folder (TMPDIR) elsewhere while it lives.
class TemporaryFolderAt
{
public:
    explicit TemporaryFolderAt(const QString& path)
        : saved(qgetenv("TMPDIR")), wasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolderAt()
    {
        // An empty TMPDIR and an unset one both read back as an empty array; the flag tells them
        // apart.
        if (wasSet)
            qputenv("TMPDIR", saved);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    QByteArray saved;
    bool wasSet;
};
