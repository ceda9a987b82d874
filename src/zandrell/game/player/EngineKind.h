#pragma once
// EngineKind: a kind of engine that game control can create by name: the name under which it is
// registered (the engine's qualified class name as the settings files write it) and the function
// that makes a new engine of it. A kind made for a name that no engine is registered under keeps
// the name but cannot create an engine.

#include <functional>
#include <memory>
#include <string>

namespace pelworth::zandrell::engines {
class Engine;
} // namespace pelworth::zandrell::engines

namespace pelworth::zandrell::game::player {

class EngineKind {
public:
    // Makes a new engine, ready to be configured; may throw.
    using Factory = std::function<std::shared_ptr<engines::Engine>()>;

    // A kind of that name; an empty factory means no engine is known by the name.
    EngineKind(std::string name, Factory factory);

    // The name the kind was looked up by.
    const std::string& getName() const noexcept { return name_; }
    // True when the kind can create engines.
    bool isAvailable() const noexcept { return static_cast<bool>(factory_); }
    // A new engine of the kind. Throws PlayerException "InstantiationException" carrying the cause
    // when the factory fails or returns none, and PlayerException "No engine registered as: <name>"
    // when the kind has no factory.
    std::shared_ptr<engines::Engine> newInstance() const;

private:
    std::string name_;
    Factory factory_;
};

} // namespace pelworth::zandrell::game::player
