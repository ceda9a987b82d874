// Settings file reader: any file either reads or is refused with PelSettingsException. A file that
// reads writes back as a file that reads again to the same values and descriptions; the start-up
// read takes it as it is. A file that is refused is, at start-up, kept byte for byte as its .bak
// beside the file and replaced by the defaults, which read back. Run on the xboard mode's settings
// (texts, booleans, a key declared twice along the class chain) and on the engine settings (whole
// numbers, a decimal number).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "lib/controller/PelSettingsException.h"
#include "support/TempHome.h"
#include "zandrell/clients/xboard/controller/XBoardSettings.h"
#include "zandrell/engines/EngineSettings.h"

namespace {

namespace fs = std::filesystem;
using pelworth::lib::controller::PelSettings;
using pelworth::lib::controller::PelSettingsException;
using pelworth::tests::fuzz::fail;

const fs::path& folder() {
    static const fs::path path = pelworth::tests::TempHome::makeFolder("fuzz-settings");
    return path;
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    PEL_FUZZ_CHECK(out.good(), "cannot write " + file.string());
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class Settings> void checkFile(const std::string& bytes, const std::string& stem) {
    const fs::path file = folder() / (stem + ".xml");
    const fs::path copy = folder() / (stem + "-copy.xml");
    fs::remove(PelSettings::backupPathFor(file));
    writeBytes(file, bytes);

    const std::string defaults = Settings().getXMLDump();
    Settings read;
    try {
        read.readSettingsFromXml(file);
    } catch (const PelSettingsException&) {
        Settings started;
        PEL_FUZZ_CHECK(started.readSettingsOrWriteDefaults(file) == PelSettings::LoadOutcome::DefaultsWritten,
                       stem);
        PEL_FUZZ_CHECK(started.getXMLDump() == defaults,
                       stem + ": the start-up read did not keep the defaults");
        PEL_FUZZ_CHECK(readBytes(PelSettings::backupPathFor(file)) == bytes,
                       stem + ": the .bak differs from the file");
        Settings again;
        again.readSettingsFromXml(file);
        PEL_FUZZ_CHECK(again.getXMLDump() == defaults, stem + ": the defaults written read back differently");
        return;
    }
    const std::string dump = read.getXMLDump();
    read.writeSettingsToXml(copy);
    Settings back;
    try {
        back.readSettingsFromXml(copy);
    } catch (const PelSettingsException& e) {
        fail(stem + ": the file written does not read back: " + e.toString() + "\n" + readBytes(copy));
    }
    PEL_FUZZ_CHECK(back.getXMLDump() == dump, stem + ": the file reads back differently:\n" + dump +
                                                  "\n--- against ---\n" + back.getXMLDump());
    Settings started;
    PEL_FUZZ_CHECK(started.readSettingsOrWriteDefaults(file) == PelSettings::LoadOutcome::ReadFromFile, stem);
    PEL_FUZZ_CHECK(started.getXMLDump() == dump, stem + ": the start-up read differs from the plain read");
}

} // namespace

PEL_FUZZ_TARGET(settings) {
    const std::string bytes = pelworth::tests::fuzz::asText(data, size);
    checkFile<pelworth::zandrell::clients::xboard::controller::XBoardSettings>(bytes, "xboard");
    checkFile<pelworth::zandrell::engines::EngineSettings>(bytes, "engine");
}
