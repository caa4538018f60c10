#pragma once

#include <memory>
#include <string>
#include <vector>
#include "io/abstract_bank.hpp"
#include "io/abstract_bank_io.hpp"
#include "io/byte_buffer.hpp"
#include "io/format_registry.hpp"

class InstrumentsManager;

// Bank files by extension. Saving always writes the system's own "hqb" format;
// loading picks the format by the path's extension, or reads an "hqb" file by its
// content when no format has that extension.
class BankIOManager : public io::FormatRegistry<io::AbstractBankIO>
{
public:
    static BankIOManager& getInstance();

    // Throws std::out_of_range while no "hqb" format is registered.
    void saveBank(ByteBuffer& container, std::weak_ptr<InstrumentsManager> instrumentsManager,
                  const std::vector<int>& instrumentNumbers) const;
    // Throws std::out_of_range for an extension that no format has.
    std::unique_ptr<AbstractBank> loadBank(const ByteBuffer& container, const std::string& path) const;

private:
    BankIOManager();
};
