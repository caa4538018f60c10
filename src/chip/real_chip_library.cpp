/*
 * Chooses a library name and an entry symbol by chip type, loads the one, resolves the other and
 * hands the resulting pointer out in holders. A type with neither fails in load() before the file
 * system is asked.
 */
#include "chip/real_chip_library.hpp"

#include "chip/simple_real_chip_interface.hpp"

RealChipLibrary::RealChipLibrary(int chipType) : RealChipLibrary(chipType, libraryName(chipType)) {}

RealChipLibrary::RealChipLibrary(int chipType, const QString& fileName) : type(chipType)
{
    if (!fileName.isEmpty()) library.setFileName(fileName);
}

bool RealChipLibrary::load()
{
    const char* name = entryName(type);
    if (!name || library.fileName().isEmpty()) return false;
    // A library that is already loaded is kept, so a repeated call only resolves the entry again.
    if (!library.isLoaded() && !library.load()) return false;
    entry = library.resolve(name);
    return entry != nullptr;
}

void RealChipLibrary::unload()
{
    entry = nullptr;
    // Asks the library and not entry: after a failed resolve the file is still loaded though entry
    // is null.
    if (library.isLoaded()) library.unload();
}

std::unique_ptr<RealChipEntry> RealChipLibrary::makeEntry() const
{
    auto holder = std::make_unique<RealChipEntry>();
    holder->function = entry;
    return holder;
}

QString RealChipLibrary::libraryName(int chipType)
{
    switch (chipType) {
    case SimpleRealChipInterface::typeScci:
        return QStringLiteral("scci");
    case SimpleRealChipInterface::typeC86ctl:
        return QStringLiteral("c86ctl");
    default:
        return QString();
    }
}

const char* RealChipLibrary::entryName(int chipType)
{
    switch (chipType) {
    case SimpleRealChipInterface::typeScci:
        return "getSoundInterfaceManager";
    case SimpleRealChipInterface::typeC86ctl:
        return "CreateInstance";
    default:
        return nullptr;
    }
}
