#pragma once

#include <string>

namespace io
{
// What the registries and file dialogs know of a format: its extension (lower
// case, no dot; the registry key), its display name and what it can do.
class FormatInfo
{
public:
    FormatInfo(const std::string& extension, const std::string& name, bool loadable, bool savable)
        : extension_(extension), name_(name), loadable_(loadable), savable_(savable)
    {}

    const std::string& getExtension() const noexcept { return extension_; }
    const std::string& getName() const noexcept { return name_; }
    bool isLoadable() const noexcept { return loadable_; }
    bool isSavable() const noexcept { return savable_; }

private:
    std::string extension_;
    std::string name_;
    bool loadable_;
    bool savable_;
};
}  // namespace io
