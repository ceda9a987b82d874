// Translations reader: any bytes either read as a table or are refused with
// IllegalArgumentException (a bad \u escape). Every key and text read is well-formed UTF-8, and the
// table written back in the same file format (every character outside printable ASCII as a \u
// escape) reads again to the same table.

#include <string>
#include <string_view>

#include "fuzz/support/FuzzTarget.h"
#include "lib/controller/PelResources.h"
#include "lib/exceptions/IllegalArgumentException.h"

namespace {

using pelworth::lib::controller::PelResources;
using pelworth::lib::exceptions::IllegalArgumentException;
using pelworth::tests::fuzz::fail;
using pelworth::tests::fuzz::printable;

// The code points of a UTF-8 text; a malformed, overlong or surrogate sequence is a finding.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            fail("not UTF-8 (lead byte): " + printable(text));
        }
        PEL_FUZZ_CHECK(i + static_cast<std::size_t>(length) <= text.size(),
                       "not UTF-8 (cut): " + printable(text));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            PEL_FUZZ_CHECK((next & 0xC0) == 0x80, "not UTF-8 (continuation): " + printable(text));
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        PEL_FUZZ_CHECK(cp >= smallest[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF),
                       "not UTF-8 (overlong, surrogate or too large): " + printable(text));
        out += cp;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void appendUnit(std::string& out, char32_t unit) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(unit >> shift) & 15];
    }
}

// A key or text in the file format: printable ASCII as it is (with a backslash before the
// characters that mean something there), everything else as \u escapes, so the result is ASCII.
std::string escape(std::string_view utf8, bool isKey) {
    std::string out;
    bool leading = true;
    for (const char32_t cp : decodeUtf8(utf8)) {
        const bool special = cp == '\\' || cp == '=' || cp == ':' || cp == '#' || cp == '!' ||
                             (cp == ' ' && (isKey || leading));
        if (special) {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            appendUnit(out, cp);
        } else {
            appendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        leading = false;
    }
    return out;
}

std::string dump(const PelResources::Translations& table) {
    std::string text;
    for (const auto& [key, value] : table) {
        text += printable(key) + " = " + printable(value) + "\n";
    }
    return text;
}

} // namespace

PEL_FUZZ_TARGET(translations) {
    PelResources::Translations table;
    try {
        table = PelResources::parseProperties(pelworth::tests::fuzz::asText(data, size));
    } catch (const IllegalArgumentException&) {
        return;
    }
    std::string written;
    for (const auto& [key, value] : table) {
        written += escape(key, true) + "=" + escape(value, false) + "\n";
    }
    PelResources::Translations again;
    try {
        again = PelResources::parseProperties(written);
    } catch (const IllegalArgumentException& e) {
        fail("the table written does not read back: " + e.toString() + "\n" + written);
    }
    PEL_FUZZ_CHECK(again == table, "the table reads back differently:\n" + dump(table) + "--- against ---\n" +
                                       dump(again) + "--- written ---\n" + written);
}
