/*
 * Presents a parsed bank as one flat list of voices. The constructor walks the bank once and keeps
 * an entry for each voice not flagged blank; every later query takes an index into that list and
 * follows the entry back to its record. The records stay in the bank file, which this object owns,
 * so entries hold positions rather than copies.
 */
#include "io/wopn_bank.hpp"

#include <cstdio>
#include "instrument/instrument_fm.hpp"
#include "io/opni_io.hpp"

WopnBank::WopnBank(std::unique_ptr<wopn2::BankFile> newBank) : bank(std::move(newBank))
{
    auto list = [this](const std::vector<wopn2::BankRecord>& banks, bool percussion) {
        for (size_t b = 0; b < banks.size(); ++b) {
            for (size_t program = 0; program < wopn2::programsPerBank; ++program) {
                if (banks[b].instruments[program].flags & wopn2::blankFlag) continue;
                // The position b finds the record again later, so the masked numbers serve only
                // the identifier: a stored MSB of 0x81 is shown as 001.
                entries.push_back({percussion, b, banks[b].msb & 0x7F, banks[b].lsb & 0x7F, static_cast<int>(program)});
            }
        }
    };
    // Reads the member, since newBank is already null after the move; the bank passed in must not
    // be null.
    list(bank->melodic, false);
    list(bank->percussion, true);
}

const wopn2::InstrumentRecord& WopnBank::recordOf(const Entry& entry) const
{
    const auto& banks = entry.percussion ? bank->percussion : bank->melodic;
    return banks.at(entry.bank).instruments.at(static_cast<size_t>(entry.program));
}

size_t WopnBank::getNumInstruments() const { return entries.size(); }

std::string WopnBank::getInstrumentIdentifier(size_t index) const
{
    const Entry& entry = entries.at(index);
    char text[20];
    // The longest text, such as "P127:127:127", takes 12 characters and a terminator, so it fits.
    std::snprintf(text, sizeof(text), "%c%03d:%03d:%03d", entry.percussion ? 'P' : 'M', entry.msb, entry.lsb,
                  entry.program);
    return text;
}

std::string WopnBank::getInstrumentName(size_t index) const { return recordOf(entries.at(index)).name; }

std::unique_ptr<AbstractInstrument> WopnBank::loadInstrument(size_t index,
                                                             std::weak_ptr<InstrumentsManager> instrumentsManager,
                                                             int instrumentNumber) const
{
    // The LFO register belongs to the whole bank, so each voice is converted with the same value.
    return io::convertOpniInstrument(recordOf(entries.at(index)), std::move(instrumentsManager), instrumentNumber,
                                     io::OpnLfoRegister{bank->lfoFrequency});
}
