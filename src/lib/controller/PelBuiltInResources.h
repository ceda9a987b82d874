#pragma once
// The resources compiled into the program: every file below resources/ at build time, found by its
// path from the source folder ("resources/translations/translations.properties",
// "resources/gui/default/credits.txt"). The data lives for the whole process.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelworth::lib::controller {

class PelBuiltInResources {
public:
    // One compiled-in file: its name and bytes (generated at build time).
    struct Entry {
        const char* name;
        const unsigned char* data;
        std::size_t size;
    };

    // The bytes of the resource of that name (exact, case-sensitive), or none. The view stays
    // valid for the whole process. Any thread.
    static std::optional<std::string_view> find(std::string_view name);

    // The names of all resources, sorted. Any thread.
    static std::vector<std::string> names();

    // Adds a resource at run time (or replaces the bytes of a name added earlier this way; the
    // compiled-in files are never replaced). Meant for tests and for programs that bring resources
    // of their own. Any thread.
    static void add(std::string name, std::string bytes);

private:
    static const Entry builtInEntries[];
    static const std::size_t builtInCount;
};

} // namespace pelworth::lib::controller
