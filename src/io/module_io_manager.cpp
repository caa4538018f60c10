/*
 * Registers one format handler when the shared instance is first requested, then sends each save
 * and load to it by name.
 */
#include "io/module_io_manager.hpp"

#include "io/hqm_io.hpp"

ModuleIOManager& ModuleIOManager::getInstance()
{
    static ModuleIOManager manager;
    return manager;
}

// The handler must be found under the same "hqm" key that saving and loading look up.
ModuleIOManager::ModuleIOManager() { add(std::make_unique<io::HqmIO>()); }

void ModuleIOManager::saveModule(ByteBuffer& container, std::weak_ptr<Module> module,
                                 std::weak_ptr<InstrumentsManager> instrumentsManager) const
{
    at("hqm").save(container, std::move(module), std::move(instrumentsManager));
}

void ModuleIOManager::loadModule(const ByteBuffer& container, std::weak_ptr<Module> module,
                                 std::weak_ptr<InstrumentsManager> instrumentsManager) const
{
    at("hqm").load(container, std::move(module), std::move(instrumentsManager));
}
