#pragma once

#include <QLibrary>
#include <QString>
#include <memory>

#include "chip/real_chip_entry.hpp"

/// A real-chip vendor library loaded at run time, and the entry function resolved
/// from it. Keep it loaded for as long as an interface connected through its entry
/// is in use: the library owns the objects that interface holds.
class RealChipLibrary
{
public:
    /// The vendor's library for a real-chip type (SimpleRealChipInterface::TYPE_*),
    /// found the platform's way ("scci" for SCCI, "c86ctl" for C86CTL).
    explicit RealChipLibrary(int chipType);
    /// The library of a type from a file of the caller's choosing.
    RealChipLibrary(int chipType, const QString& fileName);

    RealChipLibrary(const RealChipLibrary&) = delete;
    RealChipLibrary& operator=(const RealChipLibrary&) = delete;

    int getType() const { return type; }
    /// Loads the file and resolves the entry; false when either fails (or the type
    /// has no library), with the reason in errorString().
    bool load();
    void unload();
    bool isLoaded() const { return entry != nullptr; }
    QString errorString() const { return library.errorString(); }

    /// A fresh holder of the entry; it holds nothing while the library is not loaded.
    std::unique_ptr<RealChipEntry> makeEntry() const;

    /// "scci", "c86ctl", or empty for a type without a library.
    static QString libraryName(int chipType);
    /// "getSoundInterfaceManager", "CreateInstance", or null.
    static const char* entryName(int chipType);

private:
    int type;
    QLibrary library;
    RealChipEntry::Function entry = nullptr;
};
