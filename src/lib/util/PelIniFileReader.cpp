/*
 * Reads the file's bytes in one go, splits them into lines and keeps one element for each key
 * line, tagged with the section header last seen. Lookups then scan those elements from the front,
 * so the file is not touched again after construction.
 */
#include "lib/util/PelIniFileReader.h"

#include <fcntl.h>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/PelException.h"
#include "lib/util/FileDescriptor.h"
#include "lib/util/PelTools.h"

namespace pelworth::lib::util {

namespace {

using exceptions::IOException;
using exceptions::PelException;

// The file's bytes; the text is kept in the platform's default encoding, as read. Only a regular
// file is read, and a named pipe or a device is not waited for (PelTools::openRegularFile).
std::string readWholeFile(const std::string& fileName) {
    int fd = -1;
    try {
        fd = PelTools::openRegularFile(fileName, O_RDONLY);
    } catch (const IOException&) {
        throw PelException("FileNotFoundException", std::current_exception());
    }
    // Owns the descriptor from here on, so a read that throws below still closes it.
    const FileDescriptor open(fd);
    try {
        return PelTools::readOpenFile(open.get(), fileName);
    } catch (const IOException&) {
        throw PelException("IOException", std::current_exception());
    }
}

bool startsWith(const std::string& text, char c) {
    return !text.empty() && text.front() == c;
}
bool endsWith(const std::string& text, char c) {
    return !text.empty() && text.back() == c;
}

} // namespace

PelIniFileReader::PelIniFileReader(const std::string& fileName) {
    const std::string text = readWholeFile(fileName);
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            // A carriage return and line feed count as one end: in "a=1\r\nb=2" the line ends at 3
            // and the next starts at 5.
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        }

        // The length test keeps a lone "[" or "]" from being cut as a header; "[]" returns to the
        // empty section.
        if (line.size() >= 2 && startsWith(line, '[') && endsWith(line, ']')) {
            section = line.substr(1, line.size() - 2);
        } else if (startsWith(line, ';')) {
            continue;
        } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
            // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c".
            iniElements_.push_back({section, line.substr(0, eq), line.substr(eq + 1)});
        }
    }
}

// The reference points into this reader and is valid as long as the reader lives.
const std::string& PelIniFileReader::getValue(const std::string& section, const std::string& key) const {
    for (const IniElement& element : iniElements_) {
        if (element.section == section && element.key == key) {
            return element.value;
        }
    }
    throw exceptions::PelException("Section or key not found");
}

} // namespace pelworth::lib::util
