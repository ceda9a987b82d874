#include "lib/util/PelToolsXML.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/exceptions/SAXException.h"
#include "lib/exceptions/TransformerException.h"
#include "lib/util/PelTools.h"

namespace pelworth::lib::util {

using exceptions::IOException;
using exceptions::NumberFormatException;
using exceptions::SAXException;
using exceptions::TransformerException;

namespace {

constexpr std::string_view DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Whitespace text kept; DOCTYPE skipped, entities other than the five predefined ones and
// character references left as they stand (nothing outside the text is ever fetched). Top-level
// text is kept so that it can be rejected.
constexpr unsigned PARSE_OPTIONS =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_fragment;

bool isBlank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') {
            return false;
        }
    }
    return true;
}

// The parse result turned into a document or a SAXException; whole-document rules checked here:
// exactly one root element and no text outside it.
std::unique_ptr<pugi::xml_document> checked(std::unique_ptr<pugi::xml_document> document,
                                            const pugi::xml_parse_result& result, const std::string& source) {
    if (!result) {
        throw SAXException(source + ": " + result.description() + " at offset " +
                           std::to_string(result.offset));
    }
    int elements = 0;
    for (const pugi::xml_node& node : document->children()) {
        switch (node.type()) {
        case pugi::node_element:
            ++elements;
            break;
        case pugi::node_pcdata:
            if (!isBlank(node.value())) {
                throw SAXException(source + ": Content is not allowed outside the root element");
            }
            break;
        case pugi::node_cdata:
            throw SAXException(source + ": Content is not allowed outside the root element");
        default:
            break;
        }
    }
    if (elements == 0) {
        throw SAXException(source + ": No document element found");
    }
    if (elements > 1) {
        throw SAXException(source + ": The markup following the root element must be well-formed");
    }
    // An attribute may appear only once in an element.
    struct DuplicateFinder : pugi::xml_tree_walker {
        std::string duplicate;
        bool for_each(pugi::xml_node& node) override {
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
                    if (std::string_view(a.name()) == b.name()) {
                        duplicate = std::string(node.name()) + "/" + a.name();
                        return false;
                    }
                }
            }
            return true;
        }
    } finder;
    document->traverse(finder);
    if (!finder.duplicate.empty()) {
        throw SAXException(source + ": Attribute appears more than once: " + finder.duplicate);
    }
    return document;
}

// Top-level nodes as text; declarations are left out (the callers write their own).
void printNodes(std::ostream& out, const pugi::xml_document& document, unsigned flags) {
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_declaration || node.type() == pugi::node_pcdata) {
            continue; // the blanks around the root element (anything else was rejected at load)
        }
        node.print(out, "    ", flags, pugi::encoding_utf8);
    }
}

} // namespace

std::unique_ptr<pugi::xml_document> PelToolsXML::loadXmlFile(const std::filesystem::path& file) {
    const std::string text = PelTools::readRegularFile(file);
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size(), PARSE_OPTIONS);
    return checked(std::move(document), result, file.string());
}

void PelToolsXML::saveXmlFile(const std::filesystem::path& file, const pugi::xml_document& document) {
    std::ostringstream text;
    text << DECLARATION << '\n';
    printNodes(text, document, pugi::format_indent);
    try {
        PelTools::replaceFileContent(file, text.str());
    } catch (const IOException& e) {
        throw TransformerException(e.getMessage().value_or(file.string()));
    }
}

std::unique_ptr<pugi::xml_document> PelToolsXML::createXmlDocument() {
    return std::make_unique<pugi::xml_document>();
}

std::unique_ptr<pugi::xml_document> PelToolsXML::stringToXml(std::string_view text) {
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size(), PARSE_OPTIONS);
    return checked(std::move(document), result, "text");
}

std::string PelToolsXML::xmlToString(const pugi::xml_document& document) {
    std::ostringstream text;
    text << DECLARATION;
    printNodes(text, document, pugi::format_raw);
    return text.str();
}

std::string PelToolsXML::getAttribute(const pugi::xml_node& element, const char* name) {
    return element.attribute(name).value();
}

bool PelToolsXML::getBooleanAttribute(const pugi::xml_node& element, const char* name) {
    return PelTools::equalsIgnoreCase(getAttribute(element, name), "true");
}

std::int32_t PelToolsXML::getIntAttribute(const pugi::xml_node& element, const char* name) {
    const std::string value = getAttribute(element, name);
    if (value.empty()) {
        throw NumberFormatException("For input string: \"\"");
    }
    return PelTools::stringToInt(value);
}

double PelToolsXML::getDoubleAttribute(const pugi::xml_node& element, const char* name) {
    const std::string value = getAttribute(element, name);
    if (value.empty()) {
        throw NumberFormatException("empty String");
    }
    return PelTools::stringToDouble(value);
}

DateFormat::TimePoint PelToolsXML::getSimpleCalendarAttribute(const pugi::xml_node& element,
                                                              const char* name) {
    return DateFormat(SIMPLE_DATE_FORMAT).parse(getAttribute(element, name));
}

std::string PelToolsXML::convertSimpleCalendar(DateFormat::TimePoint time) {
    return DateFormat(SIMPLE_DATE_FORMAT).format(time);
}

pugi::xml_node PelToolsXML::getFirstSubElement(const pugi::xml_node& element, const char* tagName) {
    // Depth-first in document order over the descendants, not the element itself.
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_element && std::string_view(node.name()) == tagName) {
            return node;
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != element && !node.next_sibling()) {
            node = node.parent();
        }
        if (!node || node == element) {
            break;
        }
        node = node.next_sibling();
    }
    return {};
}

} // namespace pelworth::lib::util
