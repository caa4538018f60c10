#pragma once

#include <memory>
#include <string>
#include "io/byte_buffer.hpp"
#include "io/format_info.hpp"

class Module;
class InstrumentsManager;

namespace io
{
// A module file format. A format overrides only what it offers; the defaults
// throw io::FileUnsupportedError for a module.
class AbstractModuleIO : public FormatInfo
{
public:
    AbstractModuleIO(const std::string& newExtension, const std::string& newName, bool newLoadable, bool newSavable);
    virtual ~AbstractModuleIO();

    virtual void load(const ByteBuffer& container, std::weak_ptr<Module> module,
                      std::weak_ptr<InstrumentsManager> instrumentsManager) const;
    virtual void save(ByteBuffer& container, std::weak_ptr<Module> module,
                      std::weak_ptr<InstrumentsManager> instrumentsManager) const;
};
}  // namespace io
