#pragma once

#include <sys/mount.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

/// A folder of its own on a small tmpfs (64 KiB), mounted while the object lives: a folder
/// that a test can fill up completely without filling anything else. Mounting needs the
/// right to mount (root in most containers); mounted() says whether it worked, and a test
/// without it skips.
class SmallTmpfs
{
public:
    SmallTmpfs()
    {
        if (folder.isValid())
            mounted_ = ::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallTmpfs()
    {
        if (mounted_) ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder.path(); }

    /// Takes every byte that is left, so that the next write into the folder fails.
    void fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    /// Frees what fill() took.
    void makeRoom() { QFile::remove(fillerPath()); }
    /// Fills the folder on the first call, then gives `room` bytes of it back, so that the
    /// next writes find room for that much and no more; false when that cannot be done.
    /// Call it again for another room.
    bool leaveRoom(qint64 room)
    {
        if (filledSize < 0) {
            fill();
            filledSize = QFileInfo(fillerPath()).size();
        }
        return room <= filledSize && QFile(fillerPath()).resize(filledSize - room);
    }
    /// What fill() took, in bytes, once leaveRoom() has filled the folder; -1 before.
    qint64 filled() const { return filledSize; }

private:
    QString fillerPath() const { return QDir(folder.path()).filePath("filler"); }

    QTemporaryDir folder;
    bool mounted_ = false;
    qint64 filledSize = -1;
};
