#pragma once

#include <string>

namespace io
{
// What the registries and file dialogs know of a format: its extension (lower
// case, no dot; the registry key), its display name and what it can do.
class FormatInfo
{
public:
    FormatInfo(const std::string& newExtension, const std::string& newName, bool newLoadable, bool newSavable)
        : extension(newExtension), name(newName), loadable(newLoadable), savable(newSavable)
    {}

    const std::string& getExtension() const noexcept { return extension; }
    const std::string& getName() const noexcept { return name; }
    bool isLoadable() const noexcept { return loadable; }
    bool isSavable() const noexcept { return savable; }

private:
    std::string extension;
    std::string name;
    bool loadable;
    bool savable;
};
}  // namespace io
