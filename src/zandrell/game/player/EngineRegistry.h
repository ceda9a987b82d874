#pragma once
// EngineRegistry: the engine kinds that game control can create, by name. It is filled by code:
// the built-in engine is registered from the start as ZANDRELL_ENGINE, the name both front-ends'
// settings carry by default; further kinds (tests, new engines) are registered with registerKind.
// No code is ever loaded by name. Thread-safe.

#include <string>
#include <vector>

#include "zandrell/game/player/EngineKind.h"

namespace pelworth::zandrell::game::player {

class EngineRegistry {
public:
    EngineRegistry() = delete;

    // The name of the built-in engine.
    static constexpr const char* ZANDRELL_ENGINE = "pelworth.zandrell.engines.zandrell.ZandrellEngine";

    // Registers the factory under the name, replacing a kind registered there before (the
    // built-in one too). The factory must not be empty.
    static void registerKind(const std::string& name, EngineKind::Factory factory);
    // Removes the kind of that name; true when there was one.
    static bool unregisterKind(const std::string& name);
    // True when a kind is registered under the name (exact letter case).
    static bool isRegistered(const std::string& name);
    // The kind registered under the name; for an unknown name a kind that keeps the name and cannot
    // create engines (EngineKind::isAvailable false).
    static EngineKind forName(const std::string& name);
    // The registered names in ascending order.
    static std::vector<std::string> getNames();
};

} // namespace pelworth::zandrell::game::player
