#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/PelException.h"
#include "lib/util/PelIniFileReader.h"
#include "support/NonRegularFiles.h"
#include "support/TempHome.h"

using pelworth::lib::exceptions::BaseException;
using pelworth::lib::exceptions::IOException;
using pelworth::lib::exceptions::PelException;
using pelworth::lib::util::PelIniFileReader;

namespace {

// Binary mode keeps the \r and \n bytes of a case as given. The temporary stream is destroyed at
// the end of its statement, so the file is flushed and closed before a reader opens the returned
// path.
std::string writeFile(const std::string& name, const std::string& bytes) {
    const auto path = pelworth::tests::TempHome::makeFolder("ini") / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

using Triple = std::vector<std::string>;

std::vector<Triple> elementsOf(const std::string& bytes) {
    PelIniFileReader reader(writeFile("test.ini", bytes));
    std::vector<Triple> out;
    for (const auto& e : reader.getIniElements()) {
        out.push_back({e.section, e.key, e.value});
    }
    return out;
}

// The PelException kind and message of a failed construction, with the cause's text.
std::pair<std::string, std::string> failureOf(const std::string& fileName) {
    try {
        PelIniFileReader reader(fileName);
    } catch (const PelException& e) {
        return {e.toString(), BaseException::oneLine(e.getCause())};
    }
    // Reached when construction succeeds; the text equals no expected kind, so the comparing test
    // fails with a readable mismatch.
    return {"no failure", ""};
}

} // namespace

TEST(PelIniFileReader, LineKindsAreToldApartInOrder) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<Triple> expected;
    };
    // In the first case the line splits at its first "=", so "b=2=3" gives the value "2=3". "[T"
    // lacks its closing bracket and "d" has no "=", so both are dropped.
    const std::vector<Case> cases = {
        {"mixed lines", "a=1\n[S]\nb=2=3\n;c=4\n[T\nd\n", {{"", "a", "1"}, {"S", "b", "2=3"}}},
        {"blanks are kept", "[ Sec ]\n key = v \n", {{" Sec ", " key ", " v "}}},
        {"empty header is the empty section", "[S]\n[]\nk=v\n", {{"", "k", "v"}}},
        {"only a leading semicolon comments", "#x=1\n x;=2\n;y=3\n", {{"", "#x", "1"}, {"", " x;", "2"}}},
        {"empty key and value", "=\nk=\n=v\n", {{"", "", ""}, {"", "k", ""}, {"", "", "v"}}},
        {"a header needs both brackets", "[S]\n[T\nk=1\nT]\nm=2\n", {{"S", "k", "1"}, {"S", "m", "2"}}},
        {"bracketed key line is a header", "[a=b]\nk=1\n", {{"a=b", "k", "1"}}},
        {"duplicate keys are kept", "[S]\nk=1\nk=2\n", {{"S", "k", "1"}, {"S", "k", "2"}}},
        {"every line end",
         "a=1\r\nb=2\rc=3\nd=4",
         {{"", "a", "1"}, {"", "b", "2"}, {"", "c", "3"}, {"", "d", "4"}}},
        {"empty lines between", "\n\r\n\r[S]\n\nk=v\n\n", {{"S", "k", "v"}}},
        {"empty file", "", {}},
        {"bytes as written",
         "[Gr\xc3\xbc\xc3\x9f"
         "e]\nK\xc3\xb6nig=Dame\n",
         {{"Gr\xc3\xbc\xc3\x9f"
           "e",
           "K\xc3\xb6nig", "Dame"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(elementsOf(c.file), c.expected) << c.name;
    }
}

TEST(PelIniFileReader, LookupIsExactAndFindsTheFirst) {
    PelIniFileReader reader(writeFile("lookup.ini", "top=0\n[S]\nk=first\nk=second\n[T]\nk=other\n"));
    EXPECT_EQ(reader.getValue("S", "k"), "first");
    EXPECT_EQ(reader.getValue("T", "k"), "other");
    EXPECT_EQ(reader.getValue("", "top"), "0");

    // These pairs are near misses: wrong case, a key that exists in another section, an unknown
    // section and a trailing blank.
    const std::vector<std::pair<std::string, std::string>> misses = {{"s", "k"}, {"S", "K"}, {"S", "top"},
                                                                     {"", "k"},  {"U", "k"}, {"S ", "k"}};
    for (const auto& [section, key] : misses) {
        try {
            reader.getValue(section, key);
            // Records the failure without leaving the loop, so the remaining pairs are still
            // tried.
            ADD_FAILURE() << "found [" << section << "] " << key;
        } catch (const PelException& e) {
            EXPECT_EQ(e.toString(), "PelException: Section or key not found");
            EXPECT_EQ(e.getCause(), nullptr);
        }
    }
}

TEST(PelIniFileReader, UnreadableFilesFailWithTheirKind) {
    const auto folder = pelworth::tests::TempHome::makeFolder("ini-missing");
    const auto missing = failureOf((folder / "none.ini").string());
    EXPECT_EQ(missing.first, "PelException: FileNotFoundException");
    EXPECT_NE(missing.second.find("none.ini"), std::string::npos) << missing.second;

    EXPECT_EQ(failureOf(folder.string()).first, "PelException: FileNotFoundException");
    EXPECT_EQ(failureOf("").first, "PelException: FileNotFoundException");
    // A named pipe is not waited for.
    ASSERT_TRUE(pelworth::tests::makeNamedPipe(folder / "pipe.ini"));
    const auto pipe = failureOf((folder / "pipe.ini").string());
    EXPECT_EQ(pipe.first, "PelException: FileNotFoundException");
    EXPECT_EQ(pipe.second,
              "IOException: " + (folder / "pipe.ini").string() + " (Not a regular file: a named pipe)");

    // Opening succeeds, reading fails: the kernel refuses to read an unmapped address of this process.
    const auto unreadable = failureOf("/proc/self/mem");
    EXPECT_EQ(unreadable.first, "PelException: IOException");
    EXPECT_EQ(unreadable.second.rfind("IOException: /proc/self/mem", 0), 0u) << unreadable.second;
}
