#pragma once
// XBoardInterface: the console side of the xboard protocol. It writes the feature line, then reads
// its input line by line on the main thread, takes each line as a command by the text it starts
// with (XBoardProtocol) or else as the opponent's move, and plays one game at a time through a
// GameController whose two players are engine players. As that controller's listener it receives
// the engine's moves on the engine thread and writes them out; every reply goes through one writer
// (XBoardOutput), so lines from the two threads never interleave.
//
// A game starts with "new" (the engine taken to play Black); every move read is entered and
// answered at once by the engine for the side then to move; "go" makes the engine move for the side
// to move. With the whole game in one time ("level 0 BASE INC") each search is given what is left of
// that time after the engine's own thinking so far in the game (XBoardGameClock), so the clock
// never falls; a repeating time control gives every move the same share. A line that fails is logged and
// changes nothing; nothing is written back for it. "quit", or the end of the input, ends the loop: every
// search still running is stopped, its move is not written, and playGame returns once the engine threads have
// ended.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zandrell/clients/xboard/xbif/XBoardGameClock.h"
#include "zandrell/clients/xboard/xbif/XBoardLineReader.h"
#include "zandrell/clients/xboard/xbif/XBoardOutput.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerListener.h"

namespace pelworth::zandrell::engines {
class Engine;
class EngineSettings;
} // namespace pelworth::zandrell::engines

namespace pelworth::zandrell::clients::xboard::controller {
class XBoardSettings;
} // namespace pelworth::zandrell::clients::xboard::controller

namespace pelworth::zandrell::clients::xboard::xbif {

class XBoardInterface : public game::GameControllerListener {
public:
    // An interface on standard input and output with the settings of XBoardController::getInstance();
    // throws NullPointerException when the controller has not read them yet.
    XBoardInterface();
    // An interface on the given streams with the given settings (none owned; all must outlive it),
    // measuring the engine's thinking with now (the steady clock when empty).
    XBoardInterface(const controller::XBoardSettings& settings, std::istream& in, std::ostream& out,
                    XBoardGameClock::Now now = {});
    // Stops every search still running and waits for its thread to end.
    ~XBoardInterface() override;
    XBoardInterface(const XBoardInterface&) = delete;
    XBoardInterface& operator=(const XBoardInterface&) = delete;

    // The protocol loop: reads the engine settings file (written with defaults when it cannot be
    // read), writes the feature line, then reads and handles lines until "quit" or the end of the
    // input. Throws PelSettingsException when the engine settings file can be neither read nor
    // written, IOException when reading the input fails; a failure while handling one line is
    // logged and the loop goes on. Main thread.
    void playGame();

    // The engine's move has been found and entered: counts its thinking on a whole-game clock,
    // writes "move " and its text, then the result line when it ended the game. A call without
    // result writes nothing. Engine thread.
    void computeNextMoveFinished(const std::optional<game::GameControllerResult>& result) override;
    // Nothing.
    void computeNextMoveDepthFinished(const std::optional<game::GameControllerResult>& result) override;
    // Nothing.
    void computeNextLegalMovesFinished(const std::optional<game::GameControllerResult>& result) override;

    // The controller of the current game; null before the first "new". Main thread.
    game::GameController* getGameController() const noexcept { return gameController_.get(); }

private:
    // One line, by the command table; failures are logged here.
    void handleLine(const std::string& line);
    void newGame();
    void setLevel(const std::string& line);
    void setSd(const std::string& line);
    void setSt(const std::string& line);
    void go();
    void enterMove(const std::string& line);
    // Logs the game-end text and writes the result line of the state; nothing for an open game.
    void finishGame(int state);
    void doOutput(const std::string& line);

    // Settings of a level: moves in seconds (0 moves: seconds left for the rest of the game).
    static std::shared_ptr<engines::EngineSettings> levelSettings(int moves, int seconds);
    // Two new engine players of the configured kind sharing settings.
    std::pair<game::GameController::PlayerPtr, game::GameController::PlayerPtr>
    makePlayers(const std::shared_ptr<engines::EngineSettings>& settings) const;
    // Installs fresh players with these settings in the current game.
    void installPlayers(const std::shared_ptr<engines::EngineSettings>& settings);
    // The current game, or none (logged: the line needs a game) before the first "new".
    game::GameController* requireGame(const std::string& line);
    // Starts the engine for the side to move and keeps its engine so it can be stopped later. With
    // a whole-game time the players are first given what is left of it.
    void startSearch();
    // Leaves the current game: no more callbacks from it, its search stopped.
    void dropGame();
    // Stops every search still running and waits for the engine threads to end.
    void stopSearches();

    const controller::XBoardSettings& settings_;
    XBoardLineReader reader_;
    XBoardOutput output_;

    // The players every "new" starts with, and the engine settings they share.
    std::shared_ptr<engines::EngineSettings> engineSettings_;
    game::GameController::PlayerPtr startWhite_;
    game::GameController::PlayerPtr startBlack_;

    std::unique_ptr<game::GameController> gameController_;
    int currentEngineColor_ = 1;
    // Runs while the current game has the whole game in one time.
    XBoardGameClock clock_;
    // The engines of the searches started and perhaps still running.
    std::vector<std::shared_ptr<engines::Engine>> searches_;
};

} // namespace pelworth::zandrell::clients::xboard::xbif
