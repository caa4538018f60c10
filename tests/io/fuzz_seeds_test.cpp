#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/seed_framing.hpp"
#include "instrument/instruments_manager.hpp"
#include "io/abstract_bank.hpp"
#include "io/bank_io_manager.hpp"
#include "io/bounded_reader.hpp"
#include "io/file_io_error.hpp"
#include "io/file_storage.hpp"
#include "io/hqb_io.hpp"
#include "io/hqi_io.hpp"
#include "io/hqm_io.hpp"
#include "io/instrument_io_manager.hpp"
#include "io/instrument_section.hpp"
#include "io/manager_write_log.hpp"
#include "io/property_section.hpp"
#include "model/module.hpp"

// Every seed of the fuzz corpus must reach past its reader's header checks: a seed that
// is refused, or that opens with nothing in it, starts the fuzzer from nothing and leaves
// the reader's record paths to chance.
namespace
{
using Manager = std::shared_ptr<InstrumentsManager>;

/// Opens the seed (its first byte already taken off) as its fuzz target does and fails
/// the test unless at least one entry is imported; a refusal throws io::FileIOError.
using SeedCheck = std::function<void(uint8_t first, const ByteBuffer& rest, const std::string& name)>;

/// The first entry of a bank that opened: there is one and it imports.
void expectFirstEntryImports(const AbstractBank& bank, const Manager& manager)
{
    ASSERT_GT(bank.getNumInstruments(), 0u) << "the bank opens with no entries";
    EXPECT_NE(bank.loadInstrument(0, manager, 0), nullptr);
}

void checkImportSeed(uint8_t first, const ByteBuffer& rest, const std::string& name)
{
    const fuzz_support::ImportFormat format = fuzz_support::importFormatOf(first);
    // Each seed is named after the format it is a file of; its first byte must pick that one.
    EXPECT_EQ(name.substr(0, name.find('_')), format.extension);
    const auto manager = std::make_shared<InstrumentsManager>(false);
    const std::string path = "seed." + format.extension;
    if (format.bank)
        expectFirstEntryImports(*BankIOManager::getInstance().loadBank(rest, path), manager);
    else
        EXPECT_NE(InstrumentIOManager::getInstance().loadInstrument(rest, path, manager, 0), nullptr);
}

void checkInstrumentReaderSeed(uint8_t first, const ByteBuffer& rest, const std::string&)
{
    const auto manager = std::make_shared<InstrumentsManager>(fuzz_support::instrumentReaderOverwritesUnused(first));
    if (fuzz_support::isInstrumentReaderBank(first))
        expectFirstEntryImports(*io::HqbIO().load(rest), manager);
    else
        EXPECT_NE(io::HqiIO().load(rest, "", manager, 0), nullptr);
}

void checkSectionSeed(uint8_t first, const ByteBuffer& rest, const std::string&)
{
    InstrumentsManager manager(true);
    io::ManagerWriteLog log(manager);
    const uint32_t version = fuzz_support::sectionVersionOf(first);
    io::BoundedReader section(rest, FileType::MODULE);
    if (fuzz_support::isInstrumentSection(first)) {
        io::readInstrumentSection(section, manager, io::InstrumentSectionRules::forModuleVersion(version));
        EXPECT_FALSE(manager.getInstrumentIndices().empty()) << "the section holds no instrument";
    } else {
        io::readPropertySection(section, manager, io::PropertyReadRules::forModuleVersion(version));
        EXPECT_FALSE(log.properties().empty()) << "the section holds no property";
    }
}

/// A module seed is the whole file: its first byte belongs to it. Read as the program
/// reads it: rich.hqm names pattern 255 and so claims more steps than the fuzz target's
/// budget, which refuses it at its songs after its instruments.
void checkModuleSeed(uint8_t first, const ByteBuffer& rest, const std::string&)
{
    ByteBuffer image;
    image.appendArray(&first, 1);
    image.appendVector(rest.toVector());
    auto module = std::make_shared<Module>();
    auto manager = std::make_shared<InstrumentsManager>(true);
    io::HqmIO().load(image, module, manager);
    EXPECT_GT(module->getSongCount(), 0u);
}

const std::map<std::string, SeedCheck>& checksByTarget()
{
    static const std::map<std::string, SeedCheck> checks = {
        {"import_readers", checkImportSeed},
        {"instrument_reader", checkInstrumentReaderSeed},
        {"instrument_sections", checkSectionSeed},
        {"module_reader", checkModuleSeed},
    };
    return checks;
}
}  // namespace

TEST(FuzzSeedsTest, EverySeedOpensAndImportsAtLeastOneEntry)
{
    // The corpus sits in the source tree beside this test's folder, one folder per target.
    const QDir corpus(QStringLiteral(HQ_TESTS_SOURCE_DIR "/fuzz/corpus"));
    const QStringList targets = corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(targets.isEmpty()) << corpus.path().toStdString();
    for (const QString& target : targets) {
        const auto check = checksByTarget().find(target.toStdString());
        // A new target's seeds need a check here, or they would go unchecked.
        ASSERT_NE(check, checksByTarget().end()) << "no check for the seeds of " << target.toStdString();
        const QDir seeds(corpus.filePath(target));
        const QStringList files = seeds.entryList(QDir::Files);
        EXPECT_FALSE(files.isEmpty()) << target.toStdString();
        for (const QString& file : files) {
            const std::string name = file.toStdString();
            SCOPED_TRACE(target.toStdString() + "/" + name);
            std::optional<ByteBuffer> seed = io::readWholeFile(seeds.filePath(file).toStdString());
            ASSERT_TRUE(seed.has_value());
            ASSERT_GT(seed->size(), 0u) << "an empty seed reaches no reader";
            const std::vector<char> bytes = seed->toVector();
            ByteBuffer rest;
            rest.appendArray(reinterpret_cast<const uint8_t*>(bytes.data()) + 1, bytes.size() - 1);
            try {
                check->second(static_cast<uint8_t>(bytes.front()), rest,
                              QFileInfo(file).completeBaseName().toStdString());
            } catch (const io::FileIOError& error) {
                ADD_FAILURE() << "the reader refuses the seed: " << error.what();
            }
        }
    }
}
