#pragma once

#include <memory>
#include <string>
#include <vector>
#include "io/abstract_module_io.hpp"
#include "io/byte_buffer.hpp"
#include "io/format_registry.hpp"

class Module;
class InstrumentsManager;

// The one way modules are read and written: always through the system's own
// "hqm" format, which also supplies the file-dialog filters.
class ModuleIOManager : public io::FormatRegistry<io::AbstractModuleIO>
{
public:
    static ModuleIOManager& getInstance();

    void saveModule(ByteBuffer& container, std::weak_ptr<Module> module,
                    std::weak_ptr<InstrumentsManager> instrumentsManager) const;
    void loadModule(const ByteBuffer& container, std::weak_ptr<Module> module,
                    std::weak_ptr<InstrumentsManager> instrumentsManager) const;

private:
    ModuleIOManager();
};
