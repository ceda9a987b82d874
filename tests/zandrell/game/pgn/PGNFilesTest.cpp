// Loading and saving PGN files that are not what they seem: a named pipe is neither waited for nor
// replaced, a dangling link gets its file written and read back, a link loop is refused; every
// failure carries the file and the system's reason in its cause.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "lib/exceptions/BaseException.h"
#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/pgn/PGNException.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game::pgn {
namespace {

namespace fs = std::filesystem;
using lib::exceptions::BaseException;

// The chain of what the call threw, one line each; "" when it threw nothing.
template <class Call> std::string chainOf(Call call) {
    try {
        call();
    } catch (...) {
        // current_exception gives the caught object only while a handler runs, so the text is made
        // here and not after the block.
        return BaseException::chainText(std::current_exception());
    }
    return "";
}

std::unique_ptr<GameController> aGame() {
    auto controller = std::make_unique<GameController>(std::make_shared<player::PlayerHuman>("A"),
                                                       std::make_shared<player::PlayerHuman>("B"));
    controller->setEventDate("2008.01.02");
    testsupport::playSan(*controller, {"e4", "e5"});
    return controller;
}

// Opening a pipe for reading normally blocks until someone opens the other end for writing, and
// nobody does here. A call that simply opened it would hang the test instead of failing it.
TEST(PGNFiles, ANamedPipeIsRefusedAtOnceAndKept) {
    const fs::path folder = tests::TempHome::makeFolder("pgn-pipe");
    const fs::path pipe = folder / "games.pgn";
    ASSERT_TRUE(tests::makeNamedPipe(pipe));
    const std::string refused = "PGNException: File not found: " + pipe.string() +
                                "\nCaused by: IOException: " + pipe.string() +
                                " (Not a regular file: a named pipe)\n";
    EXPECT_EQ(chainOf([&] { PGN::importPGN(pipe); }), refused);
    EXPECT_EQ(chainOf([&] { PGN::importFirstPGN(pipe); }), refused);
    const auto owned = aGame();
    const GameController& game = *owned;
    EXPECT_EQ(chainOf([&] { PGN::exportPGN(game, pipe); }),
              "PGNException: IO Exception\nCaused by: IOException: " + pipe.string() +
                  " (Not a regular file: a named pipe)\n");
    EXPECT_EQ(tests::kindAt(pipe), "named pipe");
    // The pipe is still the folder's one entry, so the refused export left no half-written or
    // temporary file beside it.
    EXPECT_EQ(tests::namesIn(folder), std::set<std::string>{"games.pgn"});
}

TEST(PGNFiles, ADanglingLinkGetsItsFileAndALoopIsRefused) {
    const fs::path folder = tests::TempHome::makeFolder("pgn-links");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory. The link can be made before the folder it points into, because creating a link
    // does not look at its target.
    fs::create_symlink("saved/real.pgn", folder / "game.pgn");
    fs::create_directory(folder / "saved");
    const auto owned = aGame();
    const GameController& game = *owned;
    PGN::exportPGN(game, folder / "game.pgn");
    // The write has to go through the link: a save that renamed a new file onto this path would
    // leave a regular file here.
    EXPECT_EQ(tests::kindAt(folder / "game.pgn"), "link");
    EXPECT_EQ(tests::readAll(folder / "saved" / "real.pgn"), PGN::exportPGN(game));
    EXPECT_EQ(PGN::importFirstPGN(folder / "game.pgn")->getPGN(), game.getPGN());

    // A link that names itself never leads to a file, so following it ends in the system's loop
    // error.
    fs::create_symlink("loop.pgn", folder / "loop.pgn");
    const std::string loop = (folder / "loop.pgn").string() + " (Too many levels of symbolic links)\n";
    EXPECT_EQ(chainOf([&] { PGN::exportPGN(game, folder / "loop.pgn"); }),
              "PGNException: IO Exception\nCaused by: IOException: " + loop);
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have two
    // different types, and the braced list needs one.
    for (const auto& read : {+[](const fs::path& p) { PGN::importPGN(p); },
                             +[](const fs::path& p) { PGN::importFirstPGN(p); }}) {
        EXPECT_EQ(chainOf([&] { read(folder / "loop.pgn"); }),
                  "PGNException: File not found: " + (folder / "loop.pgn").string() +
                      "\nCaused by: IOException: " + loop);
    }
    // Neither the refused export nor the two refused reads removed or replaced the link.
    EXPECT_EQ(tests::kindAt(folder / "loop.pgn"), "link");
}

} // namespace
} // namespace pelworth::zandrell::game::pgn
