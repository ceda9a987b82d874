#pragma once
// Static tools for XML documents (pugixml): loading and saving files, text forms, and typed
// attribute reads. Nothing here catches anything: failures reach the caller as IOException,
// SAXException, TransformerException, NumberFormatException or ParseException. Any thread may call
// them on documents it does not share.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "lib/util/DateFormat.h"

namespace pelworth::lib::util {

class PelToolsXML {
public:
    PelToolsXML() = delete;

    static constexpr std::string_view SIMPLE_DATE_FORMAT = "dd.MM.yyyy";

    // The file parsed (whitespace text kept; no DOCTYPE, entity or external resource is followed).
    // Raises IOException for a missing or unreadable file and for anything that is not a regular
    // file, which is not waited for (PelTools::readRegularFile), SAXException for text that is not
    // well-formed XML (an empty file included).
    static std::unique_ptr<pugi::xml_document> loadXmlFile(const std::filesystem::path& file);
    // The document written to the file, created or replaced: the XML declaration
    // (<?xml version="1.0" encoding="UTF-8"?>), then the elements indented by four blanks, lines
    // ended by "\n". Written through PelTools::replaceFileContent, so a failed save leaves the file
    // as it was. The folder must exist. Raises TransformerException when the file cannot be
    // written, its message the path and the system's reason.
    static void saveXmlFile(const std::filesystem::path& file, const pugi::xml_document& document);
    // A new, empty document.
    static std::unique_ptr<pugi::xml_document> createXmlDocument();
    // The text parsed as loadXmlFile parses a file. Raises SAXException.
    static std::unique_ptr<pugi::xml_document> stringToXml(std::string_view text);
    // The declaration followed by the document on one line, unindented.
    static std::string xmlToString(const pugi::xml_document& document);

    // The attribute's value; "" when the element has no such attribute.
    static std::string getAttribute(const pugi::xml_node& element, const char* name);
    // True only when the value equals "true" ignoring letter case.
    static bool getBooleanAttribute(const pugi::xml_node& element, const char* name);
    // The value as a decimal integer with an optional "-". Raises NumberFormatException, also for a
    // missing or empty attribute.
    static std::int32_t getIntAttribute(const pugi::xml_node& element, const char* name);
    // The value as a floating-point text. Raises NumberFormatException, also for missing or empty.
    static double getDoubleAttribute(const pugi::xml_node& element, const char* name);
    // The value parsed with "dd.MM.yyyy" as local time (midnight). Raises ParseException.
    static DateFormat::TimePoint getSimpleCalendarAttribute(const pugi::xml_node& element, const char* name);
    // The time formatted with "dd.MM.yyyy".
    static std::string convertSimpleCalendar(DateFormat::TimePoint time);
    // The first element with that tag name among all descendants of the element, in document order;
    // a null node (false in a test) when there is none.
    static pugi::xml_node getFirstSubElement(const pugi::xml_node& element, const char* tagName);
};

} // namespace pelworth::lib::util
