#pragma once
// Reads an INI-style text file once ("[section]" headers, "key=value" lines, ";" comments) and
// answers value lookups by section and key. Read-only after construction; safe from any thread then.

#include <string>
#include <vector>

namespace pelworth::lib::util {

class PelIniFileReader {
public:
    // One key line of the file: the section it stands in, its key and its value, as written.
    struct IniElement {
        std::string section;
        std::string key;
        std::string value;
    };

    // Reads the whole file. Lines end at a line feed, a carriage return or both together; key lines
    // before the first header belong to the empty section; nothing is trimmed or case-folded.
    // Throws PelException "FileNotFoundException" when the file is missing or cannot be opened (a
    // folder included) and "IOException" when reading fails; both carry the failure as cause.
    explicit PelIniFileReader(const std::string& fileName);

    // The value of the first element whose section and key equal the arguments exactly (letter case
    // counts). Throws PelException "Section or key not found" (no cause) when there is none.
    const std::string& getValue(const std::string& section, const std::string& key) const;

    // Every key line of the file, in file order (a key given twice in a section is kept twice).
    const std::vector<IniElement>& getIniElements() const noexcept { return iniElements_; }

private:
    std::vector<IniElement> iniElements_;
};

} // namespace pelworth::lib::util
