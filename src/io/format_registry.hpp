#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace io
{
// The text after the last "." of the file's name (empty when the name has none),
// ASCII letters lower-cased: the key a format is chosen by.
std::string fileExtensionOf(const std::string& path);
// The file's name without folder and without the extension: after the last
// "/", up to the last "." when that "." comes after the "/".
std::string fileBaseNameOf(const std::string& path);

// One object per file format of a kind, keyed by extension, with the filter
// texts and extension lists the file dialogs show; the base of the three
// format managers. Formats appear in the lists
// in the order they were added, and "All files (*)" always comes last.
template <class Format>
class FormatRegistry
{
public:
    FormatRegistry() : loadFilters{allFilesFilter()}, saveFilters{allFilesFilter()} {}

    // Takes ownership; a format already registered under the same extension is replaced.
    void add(std::unique_ptr<Format> format)
    {
        std::string extension = format->getExtension();
        std::string filter = format->getName() + " (*." + extension + ")";
        if (format->isLoadable()) addToLists(loadFilters, loadExtensions, filter, extension);
        if (format->isSavable()) addToLists(saveFilters, saveExtensions, filter, extension);
        formats[extension] = std::move(format);
    }

    // The extension is registered and its format can be read.
    bool testLoadableFormat(const std::string& extension) const
    {
        auto it = formats.find(extension);
        return it != formats.end() && it->second->isLoadable();
    }

    std::vector<std::string> getLoadFilterList() const { return loadFilters; }
    std::vector<std::string> getSaveFilterList() const { return saveFilters; }
    std::string getLoadFilterExtensions() const { return loadExtensions; }
    std::string getSaveFilterExtensions() const { return saveExtensions; }

protected:
    // Throws std::out_of_range, in words a file box can show, for an extension nobody
    // registered.
    Format& at(const std::string& extension) const
    {
        auto it = formats.find(extension);
        if (it == formats.end())
            throw std::out_of_range(extension.empty() ? "No file format reads files without an extension."
                                                      : "No file format reads \"." + extension + "\" files.");
        return *it->second;
    }

private:
    std::unordered_map<std::string, std::unique_ptr<Format>> formats;
    std::vector<std::string> loadFilters;
    std::vector<std::string> saveFilters;
    std::string loadExtensions;
    std::string saveExtensions;

    static std::string allFilesFilter() { return "All files (*)"; }

    static void addToLists(std::vector<std::string>& filters, std::string& extensions, const std::string& filter,
                           const std::string& extension)
    {
        filters.insert(filters.end() - 1, filter);
        if (!extensions.empty()) extensions += ' ';
        extensions += "*." + extension;
    }
};
}  // namespace io
