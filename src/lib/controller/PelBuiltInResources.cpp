/*
 * Serves named byte blobs from two places: the table compiled into the program, which needs no
 * lock, and a mutex-guarded map filled at run time. Lookup tries the table first, so bytes added
 * under a compiled-in name are stored but never returned. Callers receive views, not copies, which
 * is why added values are kept for good.
 */
#include "lib/controller/PelBuiltInResources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace pelworth::lib::controller {

namespace {
// Resources added at run time. Each value sits behind a pointer that is never freed while the
// process runs, so views handed out stay valid even when a name is added again.
struct AddedResources {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<const std::string>, std::less<>> byName;
    // Values that a later add replaced, kept because earlier callers may still hold views of them.
    std::vector<std::unique_ptr<const std::string>> retired;
};

AddedResources& added() {
    // Never deleted, so no destructor runs at exit while other static objects may still be reading
    // views.
    static AddedResources* resources = new AddedResources(); // lives as long as the views
    return *resources;
}
} // namespace

std::optional<std::string_view> PelBuiltInResources::find(std::string_view name) {
    for (std::size_t i = 0; i < builtInCount; ++i) {
        if (name == builtInEntries[i].name) {
            return std::string_view(reinterpret_cast<const char*>(builtInEntries[i].data),
                                    builtInEntries[i].size);
        }
    }
    auto& extra = added();
    std::lock_guard lock(extra.mutex);
    auto found = extra.byName.find(name);
    if (found != extra.byName.end()) {
        return std::string_view(*found->second);
    }
    return std::nullopt;
}

std::vector<std::string> PelBuiltInResources::names() {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < builtInCount; ++i) {
        result.emplace_back(builtInEntries[i].name);
    }
    {
        auto& extra = added();
        std::lock_guard lock(extra.mutex);
        for (const auto& [name, bytes] : extra.byName) {
            // A name can be in both places; without this check it would be listed twice.
            if (std::find(result.begin(), result.end(), name) == result.end()) {
                result.push_back(name);
            }
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

void PelBuiltInResources::add(std::string name, std::string bytes) {
    auto& extra = added();
    std::lock_guard lock(extra.mutex);
    auto value = std::make_unique<const std::string>(std::move(bytes));
    auto found = extra.byName.find(name);
    if (found != extra.byName.end()) {
        // Must come before the assignment below, which would otherwise free the old bytes. Only
        // the pointer moves; the string keeps its address.
        extra.retired.push_back(std::move(found->second));
        found->second = std::move(value);
    } else {
        extra.byName.emplace(std::move(name), std::move(value));
    }
}

} // namespace pelworth::lib::controller
