#include "lib/controller/PelResources.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "lib/controller/PelBuiltInResources.h"
#include "lib/controller/PelResourcesException.h"
#include "lib/exceptions/BaseException.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/util/PelTools.h"

namespace pelworth::lib::controller {

namespace fs = std::filesystem;
using exceptions::BaseException;
using exceptions::IllegalArgumentException;
using exceptions::IOException;

namespace {

constexpr std::string_view fileScheme = "file:";
constexpr std::string_view builtInScheme = "builtin:";

// The whole file as bytes; IOException naming the path and the reason when it cannot be read or
// is no regular file.
std::string readBytes(const fs::path& path) {
    return util::PelTools::readRegularFile(path);
}

// The text of a GUI file: each line followed by "\n", whatever its line end was.
std::string toLines(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return util::PelTools::readFile(in);
}

// Writes one code point in one to four bytes: the first byte holds the length mark and the top
// bits, each further byte six bits. U+00E9 takes the second case: 0xC0 | 3 and 0x80 | 0x29, so the
// bytes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 code units (Latin-1 bytes and \u escapes) as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\f';
}

// Resolves the escapes of a key or value.
std::string unescape(const std::u16string& raw) {
    std::u16string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char16_t c = raw[i];
        if (c != u'\\' || i + 1 == raw.size()) {
            if (c != u'\\') {
                out += c;
            }
            continue;
        }
        c = raw[++i];
        switch (c) {
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'f':
            out += u'\f';
            break;
        case u'u': {
            char16_t value = 0;
            for (int digit = 0; digit < 4; ++digit) {
                if (i + 1 == raw.size()) {
                    throw IllegalArgumentException("Malformed \\uxxxx encoding.");
                }
                const char16_t h = raw[++i];
                value = static_cast<char16_t>(value << 4);
                if (h >= u'0' && h <= u'9') {
                    value = static_cast<char16_t>(value + (h - u'0'));
                } else if (h >= u'a' && h <= u'f') {
                    value = static_cast<char16_t>(value + (h - u'a' + 10));
                } else if (h >= u'A' && h <= u'F') {
                    value = static_cast<char16_t>(value + (h - u'A' + 10));
                } else {
                    throw IllegalArgumentException("Malformed \\uxxxx encoding.");
                }
            }
            out += value;
            break;
        }
        default:
            out += c;
            break;
        }
    }
    return utf16ToUtf8(out);
}

// Splits one logical line (escapes still in place) into key and value.
std::pair<std::string, std::string> splitEntry(const std::u16string& line) {
    // Finds the end of the key: the first "=", ":" or blank that is not escaped. In "a\=b = c" the
    // escaped "=" is passed over, the key ends at the blank behind b, and the entry becomes "a=b"
    // with the value "c".
    std::size_t keyEnd = 0;
    bool escaped = false;
    bool hasSeparator = false;
    std::size_t valueStart = line.size();
    for (; keyEnd < line.size(); ++keyEnd) {
        const char16_t c = line[keyEnd];
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == u'\\') {
            escaped = true;
        } else if (c == u'=' || c == u':') {
            hasSeparator = true;
            break;
        } else if (isBlank(c)) {
            break;
        }
    }
    // A line without any separator is a key with an empty value; the bound keeps substr within the
    // line.
    valueStart = keyEnd < line.size() ? keyEnd + 1 : line.size();
    while (valueStart < line.size() && isBlank(line[valueStart])) {
        ++valueStart;
    }
    // When a blank ended the key, one "=" or ":" may still follow and belongs to the separator. At
    // most one is consumed, so "a==b" has the value "=b".
    if (!hasSeparator && valueStart < line.size() && (line[valueStart] == u'=' || line[valueStart] == u':')) {
        ++valueStart;
        while (valueStart < line.size() && isBlank(line[valueStart])) {
            ++valueStart;
        }
    }
    // Unescaping comes after the cut; done earlier, an escaped separator could no longer be told
    // from a real one.
    return {unescape(line.substr(0, keyEnd)), unescape(line.substr(valueStart))};
}

} // namespace

PelResources::PelResources(std::string language, std::string skin)
    : language_(std::move(language)), skin_(std::move(skin)) {}

PelResources::PelResources(std::string resDirectory, std::string translationPrefix, std::string language,
                           std::string skin)
    : language_(std::move(language)), skin_(std::move(skin)), resDirectory_(std::move(resDirectory)),
      translationPrefix_(std::move(translationPrefix)) {
    loadTranslations();
}

void PelResources::setLanguage(const std::string& language) {
    // Set before loading, because the loaders build the file name from language_.
    language_ = language;
    loadTranslations();
}

const PelResources::Translations& PelResources::getTranslationsProperties() {
    if (!translations_) {
        loadTranslations();
    }
    // loadTranslations either fills translations_ or throws, so the optional holds a table here.
    return *translations_;
}

void PelResources::loadTranslations() {
    std::exception_ptr fileFailure;
    try {
        translations_ = loadTranslationsFromFS();
        return;
    } catch (...) {
        fileFailure = std::current_exception();
    }
    try {
        translations_ = loadTranslationsFromJar();
        return;
    } catch (...) {
        // Both reasons are reported, since the first one alone would hide why the file was passed
        // over.
        throw PelResourcesException("File: " + BaseException::oneLine(fileFailure) +
                                    " Jar: " + BaseException::oneLine(std::current_exception()));
    }
}

PelResources::Translations PelResources::loadTranslationsFromFS() const {
    const std::string folder = resDirectory_ + "/" + translationsDir_ + "/";
    std::string path = folder + translationPrefix_ + "_" + language_ + translationsExtension_;
    std::error_code error;
    // The plain file stands in only when the language's own file does not exist: for "de",
    // translations_de.properties, then translations.properties. A language file that exists but
    // cannot be read or parsed is not replaced by the plain one; its exception goes to
    // loadTranslations.
    if (!fs::exists(path, error)) {
        path = folder + translationPrefix_ + translationsExtension_;
        if (!fs::exists(path, error)) {
            throw PelResourcesException("Translations file not found (" + path + ")");
        }
    }
    return parseProperties(readBytes(path));
}

PelResources::Translations PelResources::loadTranslationsFromJar() const {
    // Built-in names use the fixed folder "resources/translations"; resDirectory_ has no influence
    // on them, whereas the prefix and language do.
    const std::string folder = jarTranslationsDir_ + "/";
    std::string name = folder + translationPrefix_ + "_" + language_ + translationsExtension_;
    auto bytes = PelBuiltInResources::find(name);
    if (!bytes) {
        name = folder + translationPrefix_ + translationsExtension_;
        bytes = PelBuiltInResources::find(name);
        if (!bytes) {
            throw PelResourcesException("Translations file not found with classloader (" + name + ")");
        }
    }
    return parseProperties(*bytes);
}

std::string PelResources::loadGuiResource(const std::string& name) {
    try {
        return loadGuiResourceFromFS(name);
    } catch (const PelResourcesException&) {
        // Not in the file system, or unreadable there: the built-in copy decides.
    }
    return loadGuiResourceFromJar(name);
}

std::string PelResources::loadGuiResourceFromFS(const std::string& name) const {
    const std::string path = resDirectory_ + "/" + guiDir_ + "/" + skin_ + "/" + name;
    std::error_code error;
    if (!fs::exists(path, error)) {
        throw PelResourcesException("GUI file not found (" + path + ")");
    }
    // The IOException is turned into the one type that loadGuiResource catches; without this an
    // unreadable file would never reach the built-in copy.
    try {
        return toLines(readBytes(path));
    } catch (const IOException&) {
        throw PelResourcesException("GUI file load failed", std::current_exception());
    }
}

std::string PelResources::loadGuiResourceFromJar(const std::string& name) const {
    const std::string resource = jarGuiDir_ + "/" + skin_ + "/" + name;
    const auto bytes = PelBuiltInResources::find(resource);
    if (!bytes) {
        throw PelResourcesException("GUI Resource file not found with classloader (" + resource + ")");
    }
    return toLines(*bytes);
}

std::string PelResources::getGuiResource(const std::string& name) {
    // Only existence is checked in both places, nothing is read, so a locator can still fail later
    // in readLocator.
    std::exception_ptr fileFailure;
    try {
        return getGuiResourceFromFs(name);
    } catch (...) {
        fileFailure = std::current_exception();
    }
    try {
        return getGuiResourceFromJar(name);
    } catch (...) {
        throw PelResourcesException("File: " + BaseException::oneLine(fileFailure) +
                                    " Jar: " + BaseException::oneLine(std::current_exception()));
    }
}

std::string PelResources::getGuiResourceFromFs(const std::string& name) const {
    const std::string path = resDirectory_ + "/" + guiDir_ + "/" + skin_ + "/" + name;
    std::error_code error;
    if (!fs::exists(path, error)) {
        throw PelResourcesException("GUI file not found (" + path + ")");
    }
    // The absolute path keeps the locator valid when the working folder changes afterwards.
    // lexically_normal removes "." and ".." parts from the text alone, without following links.
    return std::string(fileScheme) + fs::absolute(path).lexically_normal().string();
}

std::string PelResources::getGuiResourceFromJar(const std::string& name) const {
    const std::string resource = jarGuiDir_ + "/" + skin_ + "/" + name;
    if (!PelBuiltInResources::find(resource)) {
        throw PelResourcesException("GUI file not found in Jar (" + resource + ")");
    }
    return std::string(builtInScheme) + resource;
}

// Chooses the source by the prefix of the locator and returns the bytes unchanged; unlike
// loadGuiResource it does not convert line ends.
std::string PelResources::readLocator(std::string_view locator) {
    if (locator.substr(0, builtInScheme.size()) == builtInScheme) {
        const std::string name(locator.substr(builtInScheme.size()));
        const auto bytes = PelBuiltInResources::find(name);
        if (!bytes) {
            throw PelResourcesException("GUI Resource file not found with classloader (" + name + ")");
        }
        return std::string(*bytes);
    }
    if (locator.substr(0, fileScheme.size()) == fileScheme) {
        const std::string path(locator.substr(fileScheme.size()));
        try {
            return readBytes(path);
        } catch (const IOException&) {
            throw PelResourcesException("GUI file load failed", std::current_exception());
        }
    }
    throw PelResourcesException("Unknown resource locator (" + std::string(locator) + ")");
}

PelResources::Translations PelResources::parseProperties(std::string_view latin1Text) {
    Translations table;
    std::u16string logical;
    bool continuing = false;
    std::size_t i = 0;
    const std::size_t n = latin1Text.size();
    // The second condition covers a text that ends in a backslash and a line end: nothing is left
    // to read, yet the collected entry still has to be stored, so one more round runs with an
    // empty line.
    while (i < n || continuing) {
        // One natural line, without its line end.
        std::u16string natural;
        while (i < n && latin1Text[i] != '\n' && latin1Text[i] != '\r') {
            // Latin-1 bytes equal the first 256 code points. The cast through unsigned char keeps
            // a byte such as 0xE9 at U+00E9 where char is signed, instead of widening it to
            // 0xFFE9.
            natural += static_cast<char16_t>(static_cast<unsigned char>(latin1Text[i]));
            ++i;
        }
        // Taken before the line end is consumed: true only when the text stopped without one, so
        // this is the last round.
        const bool atEnd = i >= n;
        if (i < n) {
            // "\r\n" is one line end; counted as two, it would put an empty line behind a
            // continued one and cut the entry short.
            if (latin1Text[i] == '\r' && i + 1 < n && latin1Text[i + 1] == '\n') {
                ++i;
            }
            ++i;
        }
        std::size_t start = 0;
        // Leading blanks go on continuation lines too, so a continued value can be indented
        // without the indent becoming part of it.
        while (start < natural.size() && isBlank(natural[start])) {
            ++start;
        }
        // Comments and empty lines are recognised only where an entry starts; on a continuation
        // line "#" or "!" is ordinary text.
        if (!continuing) {
            if (start == natural.size() || natural[start] == u'#' || natural[start] == u'!') {
                if (atEnd) {
                    break;
                }
                continue;
            }
            logical.clear();
        }
        std::u16string part = natural.substr(start);
        std::size_t backslashes = 0;
        // Pairs of trailing backslashes are escaped backslashes, so only an odd count continues
        // the line: two end the entry, while with three the last one is removed and the pair stays
        // for unescape.
        while (backslashes < part.size() && part[part.size() - 1 - backslashes] == u'\\') {
            ++backslashes;
        }
        continuing = backslashes % 2 == 1;
        if (continuing) {
            part.pop_back();
        }
        logical += part;
        // A continuation on the very last line has nothing to join, so the entry is stored as it
        // stands.
        if (continuing && !atEnd) {
            continue;
        }
        continuing = false;
        auto [key, value] = splitEntry(logical);
        table.insert_or_assign(std::move(key), std::move(value));
        logical.clear();
        if (atEnd) {
            break;
        }
    }
    return table;
}

} // namespace pelworth::lib::controller
