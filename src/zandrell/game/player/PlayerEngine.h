#pragma once
// PlayerEngine: an engine player. It holds an engine kind and an engine settings object, and
// creates a fresh engine of that kind for every search. The settings object may be shared with the
// front-end (which changes it in place); every new engine takes the values it holds at that moment,
// so a change reaches the next search.

#include <memory>
#include <string>

#include "zandrell/game/player/EngineKind.h"
#include "zandrell/game/player/Player.h"

namespace pelworth::zandrell::engines {
class Engine;
class EngineSettings;
} // namespace pelworth::zandrell::engines

namespace pelworth::zandrell::game::player {

class PlayerEngine : public Player {
public:
    using SettingsPtr = std::shared_ptr<engines::EngineSettings>;

    // A player of that engine kind with those settings (shared, not copied; not null).
    PlayerEngine(EngineKind engineClass, SettingsPtr engineSettings);

    // A player of the same kind holding its own copy of the settings object.
    std::unique_ptr<Player> clone() const override;
    // The name of a newly created engine ("Zandrell Engine 3" for the built-in one). Throws
    // PlayerException when no engine can be created.
    std::string getPlayerName() const override;

    // Replaces the settings object (not null); engines created later use the new one.
    void setEngineSettings(SettingsPtr engineSettings);
    // The settings object the player hands to its engines.
    const SettingsPtr& getEngineSettings() const noexcept { return engineSettings_; }
    // A new engine of the kind, given the current values of getEngineSettings(); shared with the
    // caller (engines live in std::shared_ptr). Throws PlayerException when the kind cannot create one
    // ("InstantiationException" with the cause, or "No engine registered as: <name>" for a kind without
    // engine).
    std::shared_ptr<engines::Engine> getEngineInstance() const;
    // The engine kind.
    const EngineKind& getEngineClass() const noexcept { return engineClass_; }
    // The same copy as clone, typed.
    std::unique_ptr<PlayerEngine> clonePlayerEngine() const;

private:
    EngineKind engineClass_;
    SettingsPtr engineSettings_;
};

} // namespace pelworth::zandrell::game::player
