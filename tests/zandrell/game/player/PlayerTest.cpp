// Players and the registry of engine kinds: names, copies, engine creation and its failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/player/EngineRegistry.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerException.h"
#include "zandrell/game/player/PlayerHuman.h"
#include "zandrell/game/player/PlayerTools.h"

namespace pelworth::zandrell::game::player {
namespace {

// Tests how players are made, copied and asked for engines, and how the registry of engine kinds
// feeds them. A name passed to PlayerTools becomes a kind at creation, and a missing or failing
// kind shows up later, when the player is asked for an engine or its name. The registry is static
// state shared by the tests, so the tests that add names under "tests." remove them again before
// they end.
std::string messageOf(const PlayerException& e) {
    return e.getMessage().value_or("");
}

TEST(Player, HumanIsItsNameAndCopiesAreEqualButSeparate) {
    auto human = PlayerTools::createPlayerHuman("Human player");
    EXPECT_EQ(human->getPlayerName(), "Human player");
    std::unique_ptr<Player> copy = human->clone();
    EXPECT_NE(copy.get(), human.get());
    EXPECT_EQ(copy->getPlayerName(), "Human player");
    // The clone comes back as a Player pointer; the cast shows that it is still a human player and
    // not some other kind.
    EXPECT_NE(dynamic_cast<PlayerHuman*>(copy.get()), nullptr);
    EXPECT_EQ(PlayerHuman("").getPlayerName(), "");
}

TEST(Player, BuiltInEngineIsRegisteredUnderItsClassName) {
    // The constant is a C string, so STREQ compares the characters; EXPECT_EQ on two such pointers
    // would compare addresses.
    EXPECT_STREQ(EngineRegistry::ZANDRELL_ENGINE, "pelworth.zandrell.engines.zandrell.ZandrellEngine");
    EXPECT_TRUE(EngineRegistry::isRegistered(EngineRegistry::ZANDRELL_ENGINE));
    const auto names = EngineRegistry::getNames();
    EXPECT_NE(std::find(names.begin(), names.end(), EngineRegistry::ZANDRELL_ENGINE), names.end());
    // Names are exact: no other letter case, no short form.
    EXPECT_FALSE(EngineRegistry::isRegistered("pelworth.zandrell.engines.zandrell.zandrellengine"));
    EXPECT_FALSE(EngineRegistry::isRegistered("ZandrellEngine"));
}

TEST(Player, EnginePlayerIsNamedByItsEngineAndHandsItTheSettings) {
    auto settings = std::make_shared<engines::EngineSettings>();
    settings->FIXED_DEPTH = 3;
    auto player = PlayerTools::createPlayerEngine(EngineRegistry::ZANDRELL_ENGINE, settings);
    // The last test expects this same name from a player with untouched settings, so the 3 does
    // not prove that the name follows FIXED_DEPTH.
    EXPECT_EQ(player->getPlayerName(), "Zandrell Engine 3");
    EXPECT_EQ(player->getEngineClass().getName(), EngineRegistry::ZANDRELL_ENGINE);
    EXPECT_TRUE(player->getEngineClass().isAvailable());
    // Compares the pointers: the player holds this very object, which is why the later change of
    // settings reaches it.
    EXPECT_EQ(player->getEngineSettings(), settings);

    // Both engines stay alive together, so the second cannot reuse the address of the first and
    // the pointer comparison below is meaningful.
    auto first = player->getEngineInstance();
    auto second = player->getEngineInstance();
    EXPECT_NE(first, second); // a new engine every time
    ASSERT_TRUE(first->getEngineSettings());
    EXPECT_EQ(first->getEngineSettings()->FIXED_DEPTH, 3);

    // A change of the player's settings object (the settings dialog) reaches the next engine.
    settings->FIXED_DEPTH = 5;
    EXPECT_EQ(player->getEngineInstance()->getEngineSettings()->FIXED_DEPTH, 5);
    auto other = std::make_shared<engines::EngineSettings>();
    other->FIXED_DEPTH = 1;
    player->setEngineSettings(other);
    EXPECT_EQ(player->getEngineInstance()->getEngineSettings()->FIXED_DEPTH, 1);
}

TEST(Player, CopiedEnginePlayerHasSettingsOfItsOwn) {
    auto settings = std::make_shared<engines::EngineSettings>();
    settings->FIXED_TIME_PER_MOVE = 7;
    PlayerEngine player(EngineRegistry::forName(EngineRegistry::ZANDRELL_ENGINE), settings);
    std::unique_ptr<PlayerEngine> copy = player.clonePlayerEngine();
    // If both players shared one settings object, the write of 20 below would change the original
    // too; here the copy starts with 7, goes to 20, and the original keeps 7.
    ASSERT_NE(copy->getEngineSettings(), settings);
    EXPECT_EQ(copy->getEngineSettings()->FIXED_TIME_PER_MOVE, 7);
    copy->getEngineSettings()->FIXED_TIME_PER_MOVE = 20;
    EXPECT_EQ(settings->FIXED_TIME_PER_MOVE, 7);
    EXPECT_EQ(copy->getEngineClass().getName(), EngineRegistry::ZANDRELL_ENGINE);

    std::unique_ptr<Player> generic = player.clone();
    // clone() returns the base type, which must be cast back to reach the settings; the assertion
    // stops the test before a null pointer is used.
    auto* typed = dynamic_cast<PlayerEngine*>(generic.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_NE(typed->getEngineSettings(), settings);
}

// Creation succeeds for an unknown name: the kind keeps the name and reports itself unavailable,
// and the exception comes from getEngineInstance or getPlayerName.
TEST(Player, UnknownEngineNameGivesAPlayerThatFailsWhenAsked) {
    auto player =
        PlayerTools::createPlayerEngine("org.example.NoEngine", std::make_shared<engines::EngineSettings>());
    EXPECT_FALSE(player->getEngineClass().isAvailable());
    EXPECT_EQ(player->getEngineClass().getName(), "org.example.NoEngine");
    try {
        player->getEngineInstance();
        // FAIL returns from the test instead of throwing, so it does not end up in the catch
        // below.
        FAIL() << "an engine was made";
    } catch (const PlayerException& e) {
        EXPECT_EQ(messageOf(e), "No engine registered as: org.example.NoEngine");
    }
    EXPECT_THROW(player->getPlayerName(), PlayerException);
    // Its copy fails the same way.
    EXPECT_THROW(player->clone()->getPlayerName(), PlayerException);
}

TEST(Player, FactoryFailuresBecomeInstantiationException) {
    struct Case {
        const char* name;
        EngineKind::Factory factory;
    };
    // One factory throws and the other returns null. The throwing lambda has no return statement,
    // so without its written return type it would be deduced as void.
    const std::vector<Case> cases = {
        {"tests.ThrowingEngine",
         []() -> std::shared_ptr<engines::Engine> { throw std::runtime_error("no memory"); }},
        {"tests.NullEngine", []() -> std::shared_ptr<engines::Engine> { return nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the player is made, because the player takes its kind at creation.
        EngineRegistry::registerKind(c.name, c.factory);
        auto player = PlayerTools::createPlayerEngine(c.name, std::make_shared<engines::EngineSettings>());
        try {
            player->getEngineInstance();
            FAIL() << "an engine was made";
        } catch (const PlayerException& e) {
            // Both cases give the same message with a cause attached; the factory's own text, "no
            // memory", is not the message.
            EXPECT_EQ(messageOf(e), "InstantiationException");
            EXPECT_TRUE(e.getCause());
        }
        // The return value tells whether the name was there: true here, false for the unknown name
        // after the loop.
        EXPECT_TRUE(EngineRegistry::unregisterKind(c.name));
        EXPECT_FALSE(EngineRegistry::isRegistered(c.name));
    }
    EXPECT_FALSE(EngineRegistry::unregisterKind("tests.NeverRegistered"));
}

TEST(Player, KindIsLookedUpWhenThePlayerIsMade) {
    // A player keeps the kind it was made with; registering the name later does not change it.
    auto early =
        PlayerTools::createPlayerEngine("tests.LateEngine", std::make_shared<engines::EngineSettings>());
    // This factory passes the work to the built-in kind, so a player made from it yields a working
    // engine under another name.
    EngineRegistry::registerKind("tests.LateEngine", [] {
        return EngineRegistry::forName(EngineRegistry::ZANDRELL_ENGINE).newInstance();
    });
    auto late =
        PlayerTools::createPlayerEngine("tests.LateEngine", std::make_shared<engines::EngineSettings>());
    // Still fails although the name is registered by now: this player was given the unavailable
    // kind before the registration.
    EXPECT_THROW(early->getPlayerName(), PlayerException);
    EXPECT_EQ(late->getPlayerName(), "Zandrell Engine 3");
    EngineRegistry::unregisterKind("tests.LateEngine");
}

} // namespace
} // namespace pelworth::zandrell::game::player
