// The XML tools: loading, saving and text forms of documents, typed attributes, element search.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/exceptions/ParseException.h"
#include "lib/exceptions/SAXException.h"
#include "lib/exceptions/TransformerException.h"
#include "lib/util/PelToolsXML.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

using namespace pelworth::lib;
using pelworth::tests::readAll;
using pelworth::tests::TempHome;
using pelworth::tests::writeAll;
using util::PelToolsXML;

// Compares the whole saved file as text, so the declaration, the four-space indent, the escapes
// and the closing line break are all fixed at once. The file is then loaded and saved again to
// show that a round trip changes nothing.
TEST(PelToolsXMLTest, SaveWritesDeclarationAndIndentedElements) {
    const auto folder = TempHome::makeFolder("xml-save");
    auto document = PelToolsXML::createXmlDocument();
    auto root = document->append_child("SETTINGS");
    auto child = root.append_child("SETTING");
    child.append_attribute("NAME") = "A";
    // Four characters here come out escaped: the ampersand, the opening angle bracket, the quotes
    // and the line break, while the closing angle bracket stays as it is. The line break has to
    // become a character reference, because an XML parser turns a raw one inside an attribute into
    // a space.
    child.append_attribute("VALUE") = "x & <y> \"z\"\nnext";
    root.append_child("GROUP").append_child("INNER").append_child(pugi::node_pcdata).set_value("text");
    const auto file = folder / "a.xml";
    writeAll(file, std::string(5000, '#')); // replaced, not appended to
    PelToolsXML::saveXmlFile(file, *document);
    EXPECT_EQ(readAll(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<SETTINGS>\n"
                             "    <SETTING NAME=\"A\" VALUE=\"x &amp; &lt;y> &quot;z&quot;&#10;next\" />\n"
                             "    <GROUP>\n"
                             "        <INNER>text</INNER>\n"
                             "    </GROUP>\n"
                             "</SETTINGS>\n");
    // Saved again after loading: still one declaration, same text.
    auto loaded = PelToolsXML::loadXmlFile(file);
    // Reading gives back the unescaped value, line break included.
    EXPECT_EQ(PelToolsXML::getAttribute(loaded->document_element().child("SETTING"), "VALUE"),
              "x & <y> \"z\"\nnext");
    const auto again = folder / "b.xml";
    PelToolsXML::saveXmlFile(again, *loaded);
    EXPECT_EQ(readAll(again), readAll(file));

    // The parent folder does not exist, and a save reports that as its own exception type instead
    // of creating the folder.
    EXPECT_THROW(PelToolsXML::saveXmlFile(folder / "missing" / "a.xml", *document),
                 exceptions::TransformerException);
}

// A save that fails part-way keeps the settings file it would have replaced.
TEST(PelToolsXMLTest, SaveThatFailsPartWayLeavesTheFileAsItWas) {
    const auto folder = TempHome::makeFolder("xml-save-fails");
    const auto file = folder / "desktop-0.4.xml";
    auto document = PelToolsXML::createXmlDocument();
    auto root = document->append_child("SETTINGS");
    // Each of these elements takes about 75 bytes when saved, so the 40 of them come to roughly
    // 3000.
    for (int i = 0; i < 40; ++i) {
        auto setting = root.append_child("SETTING");
        setting.append_attribute("NAME") = ("KEY_" + std::to_string(i)).c_str();
        setting.append_attribute("VALUE") = "a value long enough to pass the limit";
    }
    PelToolsXML::saveXmlFile(file, *document);
    const std::string saved = readAll(file);
    // Makes sure the file is far larger than the limit used below; with a short file the second
    // save might succeed and the test would show nothing.
    ASSERT_GT(saved.size(), 2000u);

    // The document must now differ from the file. Otherwise equal content at the end could also
    // come from a save that went through.
    root.first_child().attribute("VALUE") = "changed";
    // The helper runs the save under the limit and returns what it threw as text, type name first.
    const std::string thrown =
        pelworth::tests::writeWithFileSizeLimit(64, [&] { PelToolsXML::saveXmlFile(file, *document); });
    EXPECT_EQ(thrown, "TransformerException: " + file.string() + " (write failed: File too large)\n");
    EXPECT_EQ(readAll(file), saved);
    // Nothing else may be left in the folder, such as a half-written temporary file.
    EXPECT_EQ(pelworth::tests::namesIn(folder), std::set<std::string>{"desktop-0.4.xml"});
}

TEST(PelToolsXMLTest, TextForms) {
    auto document = PelToolsXML::stringToXml("<a x=\"1\">\n  <b/>\n</a>");
    // Unlike a saved file, the text form has no line break after the declaration and no new
    // indentation: the white space between the elements is kept as it was parsed.
    EXPECT_EQ(PelToolsXML::xmlToString(*document),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\">\n  <b/>\n</a>");
    EXPECT_EQ(PelToolsXML::xmlToString(*PelToolsXML::createXmlDocument()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

TEST(PelToolsXMLTest, MalformedTextIsASaxError) {
    // In order: no root element at all, tags left open or closed by the wrong name, two roots,
    // text outside the root, an unquoted and a repeated attribute, and CDATA before the root.
    // pugixml by itself accepts some of these, for example two roots or a repeated attribute, so
    // its parse result alone does not decide.
    for (const char* bad : {"", "   ", "plain text", "<a>", "<a></b>", "<a/><b/>", "x<a/>", "<a/>y",
                            "<a x=1/>", "<a x=\"1\" x=\"2\"/>", "<![CDATA[x]]><a/>"}) {
        EXPECT_THROW(PelToolsXML::stringToXml(bad), exceptions::SAXException) << bad;
    }
    // A declaration, comments and line breaks around the single root are allowed.
    EXPECT_NO_THROW(PelToolsXML::stringToXml("<?xml version=\"1.0\"?>\n<!-- note -->\n<a/>\n"));
}

TEST(PelToolsXMLTest, LoadFailures) {
    const auto folder = TempHome::makeFolder("xml-load");
    // A missing file and a folder both fail as reading errors; content that was read but cannot be
    // parsed is a SAXException, as for text.
    EXPECT_THROW(PelToolsXML::loadXmlFile(folder / "missing.xml"), exceptions::IOException);
    EXPECT_THROW(PelToolsXML::loadXmlFile(folder), exceptions::IOException);
    writeAll(folder / "bad.xml", "<SETTINGS><SETTING NAME=\"A\"");
    EXPECT_THROW(PelToolsXML::loadXmlFile(folder / "bad.xml"), exceptions::SAXException);
}

TEST(PelToolsXMLTest, TypedAttributes) {
    auto document = PelToolsXML::stringToXml(
        "<e t1=\"TRUE\" t2=\"True\" f1=\"yes\" f2=\"\" i=\"-12\" ib=\"12a\" ip=\"+3\" d=\"2.5E3\" db=\"x\" "
        "day=\"21.12.2026\" badday=\"2026-12-21\" lateday=\"31.02.2026\" first=\"01.01.0001\" "
        "last=\"31.12.9999\" far=\"01.01.9999\" year0=\"31.12.0000\" year10000=\"01.01.10000\"/>");
    const pugi::xml_node e = document->document_element();
    EXPECT_EQ(PelToolsXML::getAttribute(e, "i"), "-12");
    // An absent attribute reads as an empty string. The typed readers below each treat that case
    // in their own way: the boolean one gives false, the number and date ones throw.
    EXPECT_EQ(PelToolsXML::getAttribute(e, "none"), "");
    EXPECT_TRUE(PelToolsXML::getBooleanAttribute(e, "t1"));
    EXPECT_TRUE(PelToolsXML::getBooleanAttribute(e, "t2"));
    for (const char* name : {"f1", "f2", "none"}) {
        EXPECT_FALSE(PelToolsXML::getBooleanAttribute(e, name)) << name;
    }
    EXPECT_EQ(PelToolsXML::getIntAttribute(e, "i"), -12);
    EXPECT_EQ(PelToolsXML::getDoubleAttribute(e, "d"), 2500.0);
    // The whole value has to be a number: "12a" is not read as 12, and a leading plus sign is
    // refused.
    for (const char* name : {"ib", "ip", "f2", "none"}) {
        EXPECT_THROW(PelToolsXML::getIntAttribute(e, name), exceptions::NumberFormatException) << name;
    }
    for (const char* name : {"db", "f2", "none"}) {
        EXPECT_THROW(PelToolsXML::getDoubleAttribute(e, name), exceptions::NumberFormatException) << name;
    }
    const auto day = PelToolsXML::getSimpleCalendarAttribute(e, "day");
    EXPECT_EQ(PelToolsXML::convertSimpleCalendar(day), "21.12.2026");
    // Both ends of the accepted range, the years 1 and 9999, come back unchanged, including the
    // leading zeros of day, month and year.
    for (const char* name : {"first", "last", "far"}) {
        EXPECT_EQ(PelToolsXML::convertSimpleCalendar(PelToolsXML::getSimpleCalendarAttribute(e, name)),
                  PelToolsXML::getAttribute(e, name));
    }
    // The 31st of February must be refused, not rolled over into March. The last two lie one day
    // outside the range: 31.12.0000 is the day before 01.01.0001, and 01.01.10000 the day after
    // 31.12.9999.
    for (const char* name : {"badday", "lateday", "none", "year0", "year10000"}) {
        EXPECT_THROW(PelToolsXML::getSimpleCalendarAttribute(e, name), exceptions::ParseException) << name;
    }
}

TEST(PelToolsXMLTest, FirstSubElementSearchesAllDescendantsInOrder) {
    auto document = PelToolsXML::stringToXml(
        "<root><a><x id=\"grandchild\"/></a><x id=\"child\"/><b><c><y id=\"deep\"/></c></b></root>");
    const pugi::xml_node root = document->document_element();
    // Document order decides, not depth: the x inside a is met before the x directly below the
    // root. A search level by level would return "child" here.
    EXPECT_STREQ(PelToolsXML::getFirstSubElement(root, "x").attribute("id").value(), "grandchild");
    EXPECT_STREQ(PelToolsXML::getFirstSubElement(root, "y").attribute("id").value(), "deep");
    EXPECT_FALSE(PelToolsXML::getFirstSubElement(root, "root")); // not the element itself
    EXPECT_FALSE(PelToolsXML::getFirstSubElement(root, "z"));
    // The search stays below the element it starts from.
    const pugi::xml_node a = root.child("a");
    // The only y lies below b, which follows a. A search that ran on in document order past the
    // end of a would find it.
    EXPECT_FALSE(PelToolsXML::getFirstSubElement(a, "y"));
    EXPECT_FALSE(PelToolsXML::getFirstSubElement(root.child("x"), "y"));
}
