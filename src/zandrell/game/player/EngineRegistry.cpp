/*
 * Keeps one process-wide map from name to engine factory; each operation holds its mutex for as
 * long as it touches the map. forName copies the factory out under that lock, so the engine is
 * built later, outside it, and a kind already handed out keeps working after its name is replaced
 * or removed.
 */
#include "zandrell/game/player/EngineRegistry.h"

#include <cassert>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "zandrell/engines/zandrell/ZandrellEngine.h"

namespace pelworth::zandrell::game::player {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, EngineKind::Factory> factories;
};

Registry& registry() {
    // Allocated once and not deleted, so the map stays usable while other static objects are
    // destroyed at exit. Initialization of a local static is thread-safe, so simultaneous first
    // calls get the same map.
    static Registry* instance = [] {
        auto* made = new Registry();
        made->factories.emplace(EngineRegistry::ZANDRELL_ENGINE, [] {
            return std::shared_ptr<engines::Engine>(std::make_shared<engines::zandrell::ZandrellEngine>());
        });
        return made;
    }();
    return *instance;
}

} // namespace

void EngineRegistry::registerKind(const std::string& name, EngineKind::Factory factory) {
    assert(factory);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[name] = std::move(factory);
}

bool EngineRegistry::unregisterKind(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.factories.erase(name) > 0;
}

bool EngineRegistry::isRegistered(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.factories.count(name) > 0;
}

EngineKind EngineRegistry::forName(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.factories.find(name);
    return EngineKind(name, found == r.factories.end() ? EngineKind::Factory() : found->second);
}

std::vector<std::string> EngineRegistry::getNames() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    names.reserve(r.factories.size());
    for (const auto& entry : r.factories) {
        // A std::map iterates in key order, so the names need no sorting.
        names.push_back(entry.first);
    }
    return names;
}

} // namespace pelworth::zandrell::game::player
