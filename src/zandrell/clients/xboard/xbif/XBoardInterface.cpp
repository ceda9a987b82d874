/*
 * Turns the lines of the protocol into calls on a game controller, and the engine's results back
 * into reply lines. playGame hands each line to handleLine, whose level, sd and st handlers parse
 * first and then replace the players, while go and enterMove end in startSearch. The answer comes
 * back later on the engine thread through computeNextMoveFinished, so the main loop keeps reading
 * during a search. Both threads use clock_ and output_, but gameController_ is replaced on the
 * main thread alone. Leaving a game goes through dropGame, which detaches the listener before the
 * controller is destroyed.
 */
#include "zandrell/clients/xboard/xbif/XBoardInterface.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <utility>

#include "lib/exceptions/NullPointerException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/logging/Logger.h"
#include "zandrell/clients/xboard/controller/XBoardController.h"
#include "zandrell/clients/xboard/controller/XBoardSettings.h"
#include "zandrell/clients/xboard/xbif/XBoardMove.h"
#include "zandrell/clients/xboard/xbif/XBoardMoveParsingException.h"
#include "zandrell/clients/xboard/xbif/XBoardProtocol.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/player/PlayerTools.h"

namespace pelworth::zandrell::clients::xboard::xbif {

using engines::EngineSettings;
using game::GameController;
using game::GameControllerException;
using game::game::Game;
using game::game::GameIllegalMoveException;
using game::game::GameState;
using lib::exceptions::NumberFormatException;

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.clients.xboard.xbif.XBoardInterface");

// The xboard controller's settings; they exist once its init has read them.
const controller::XBoardSettings& controllerSettings() {
    const auto* settings = controller::XBoardController::getInstance().getSettings();
    if (settings == nullptr) {
        throw lib::exceptions::NullPointerException("The xboard settings have not been read");
    }
    return *settings;
}

} // namespace

XBoardInterface::XBoardInterface() : XBoardInterface(controllerSettings(), std::cin, std::cout) {}

XBoardInterface::XBoardInterface(const controller::XBoardSettings& settings, std::istream& in,
                                 std::ostream& out, XBoardGameClock::Now now)
    : settings_(settings), reader_(in), output_(out, log), clock_(std::move(now)) {}

// The searches have to end in the destructor body, while output_ and clock_ still exist, because
// an engine thread may be inside computeNextMoveFinished using them. After a normal playGame this
// finds no game and an empty list and does nothing.
XBoardInterface::~XBoardInterface() {
    stopSearches();
}

void XBoardInterface::playGame() {
    // Loaded before the feature line is written, so when the settings can be neither read nor
    // written the exception leaves playGame with nothing sent.
    engineSettings_ = std::make_shared<EngineSettings>(settings_.ENGINE_SETTINGS, false);
    std::tie(startWhite_, startBlack_) = makePlayers(engineSettings_);

    doOutput(settings_.XBOARD_FEATURES);
    while (true) {
        const auto line = reader_.readLine();
        if (!line) {
            log.info("End of input, leaving as on quit.");
            break;
        }
        log.info([&] { return "Getting from XBoard <- " + *line; });
        // Quit is tested here because handleLine has no way to end the loop; its own Quit case
        // does nothing.
        if (XBoardProtocol::recognise(*line) == XBoardProtocol::Command::Quit) {
            break;
        }
        handleLine(*line);
    }
    // Reached on quit and at the end of input. When readLine throws instead, this is skipped and
    // the destructor does the same work.
    stopSearches();
}

// The first three handlers cover what bad input from the other side can cause and log at
// information level; the rest log as severe. Handlers are tried in order, so the one for
// std::exception has to stay last or it would take over the more specific cases.
void XBoardInterface::handleLine(const std::string& line) {
    using Command = XBoardProtocol::Command;
    try {
        switch (XBoardProtocol::recognise(line)) {
        case Command::Quit:
        case Command::Ignored:
            break;
        case Command::New:
            newGame();
            break;
        case Command::Level:
            setLevel(line);
            break;
        case Command::Sd:
            setSd(line);
            break;
        case Command::St:
            setSt(line);
            break;
        case Command::Go:
            go();
            break;
        case Command::Move:
            enterMove(line);
            break;
        }
    } catch (const GameIllegalMoveException&) {
        log.info("IllegalMoveException: ", std::current_exception());
    } catch (const XBoardMoveParsingException&) {
        log.info("XBoardMoveParsingException: ", std::current_exception());
    } catch (const NumberFormatException&) {
        log.info("NumberFormatException: ", std::current_exception());
    } catch (const GameControllerException&) {
        log.severe("Unexpected Error: ", std::current_exception());
    } catch (const std::exception&) {
        // Whatever else one line causes, it costs that line only.
        log.severe("Unexpected Error: ", std::current_exception());
    }
}

void XBoardInterface::newGame() {
    log.fine("Creating new game controller!");
    // The old game is detached and destroyed first, so none of its moves can be written as a move
    // of the new one.
    dropGame();
    // Players installed by an earlier level, sd or st went with the old controller; each new game
    // begins again with the start players and their shared settings.
    gameController_ = std::make_unique<GameController>(startWhite_, startBlack_,
                                                       Game(game::board::Board(), Game::COLOR_WHITE));
    gameController_->addGameControllerListener(*this);
    // With White to move and the engine on Black, a first "go" passes the colour test in go() and
    // the engine opens the game, while a first move from the opponent is answered as Black.
    currentEngineColor_ = Game::COLOR_BLACK;
    // A clock left running from the previous game would make startSearch replace the start players
    // with ones limited by that game's time.
    clock_.stop();
}

void XBoardInterface::setLevel(const std::string& line) {
    log.fine("Parsing level");
    if (requireGame(line) == nullptr) {
        return;
    }
    // Parsing comes before the clock or the players are touched, so a malformed line throws and
    // leaves the time control as it was.
    const auto level = XBoardProtocol::parseLevel(line);
    log.fine([&] {
        return "Setting engine to " + std::to_string(level.moves) + " moves in " +
               std::to_string(level.seconds) + " seconds";
    });
    // "level 0 5 12" gives 0 moves, 300 seconds and increment 12, so the clock starts and
    // startSearch works out the time for each search. "level 40 5 0" gives 40 moves in 300
    // seconds; the clock stops and the players installed below serve every search.
    if (level.moves == 0) {
        clock_.start(level.seconds, level.increment);
    } else {
        clock_.stop();
    }
    installPlayers(levelSettings(level.moves, level.seconds));
}

std::shared_ptr<EngineSettings> XBoardInterface::levelSettings(int moves, int seconds) {
    // A new object for each call, so settings already handed to earlier players are not changed
    // under a search that may still be running.
    auto settings = std::make_shared<EngineSettings>();
    settings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES;
    settings->FIXED_TIME_PER_MOVES_MOVE_COUNT = moves;
    settings->FIXED_TIME_PER_MOVES_SECONDS = seconds;
    return settings;
}

void XBoardInterface::setSd(const std::string& line) {
    if (requireGame(line) == nullptr) {
        return;
    }
    const int depth = XBoardProtocol::parseSd(line);
    log.fine([&] { return "Setting engine to depth " + std::to_string(depth); });
    auto settings = std::make_shared<EngineSettings>();
    settings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_DEPTH;
    settings->FIXED_DEPTH = depth;
    // While the clock runs, startSearch installs time-based players before each search, which
    // would override the fixed depth.
    clock_.stop();
    installPlayers(settings);
}

void XBoardInterface::setSt(const std::string& line) {
    if (requireGame(line) == nullptr) {
        return;
    }
    const int seconds = XBoardProtocol::parseSt(line);
    log.fine([&] { return "Setting engine to " + std::to_string(seconds) + " seconds per move"; });
    auto settings = std::make_shared<EngineSettings>();
    settings->GAME_MODE = EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE;
    settings->FIXED_TIME_PER_MOVE = seconds;
    // Stopped for the same reason as in setSd: a running clock would replace the fixed time per
    // move at the next search.
    clock_.stop();
    installPlayers(settings);
}

void XBoardInterface::go() {
    log.fine("Go received.");
    GameController* game = requireGame("go");
    if (game == nullptr) {
        return;
    }
    // After an opponent's move currentEngineColor_ is the side to move and its search has already
    // been started, so a "go" arriving then must not start a second one. go() itself leaves the
    // colour unchanged; the next move entered sets it.
    if (currentEngineColor_ == game->getCurrentColorToMove()) {
        log.fine("Go ignored, as allready engine turn");
        return;
    }
    log.fine("Compute next move");
    startSearch();
}

void XBoardInterface::enterMove(const std::string& line) {
    log.fine([&] { return "Move recieved, entering move: " + line; });
    GameController* game = requireGame(line);
    if (game == nullptr) {
        return;
    }
    // Any line that recognise does not know arrives here as well, so failures are expected.
    // Whatever the conversion throws is turned into one exception type that carries the full line
    // for the log.
    std::optional<game::move::MoveInput> input;
    try {
        input = XBoardMove::xBoard2Zand(line);
    } catch (const std::exception& e) {
        throw XBoardMoveParsingException("Unable to parse XBoard (move) command: " + line + " " + e.what());
    }
    // An illegal move throws here, before the engine colour is changed or a search started, so the
    // game goes on waiting for another move.
    game->enterNextMove(*input);
    // Once the opponent has moved, the side to move is the engine's, whichever colour it had
    // before; this is how the engine changes sides after a "go".
    currentEngineColor_ = game->getCurrentColorToMove();
    const int state = game->getCurrentGameState().getState();
    // When the opponent's move ends the game there is nothing to search, and the result line is
    // written from the main thread.
    if (GameState(state).gameOpen()) {
        log.fine("Compute next move.");
        startSearch();
    } else {
        finishGame(state);
    }
}

// Exceptions are caught inside, since this runs on the engine thread, where the handlers of
// handleLine cannot reach them.
void XBoardInterface::computeNextMoveFinished(const std::optional<game::GameControllerResult>& result) {
    if (!result) {
        return;
    }
    try {
        // Before the move is written: the interface's clock for the engine stops when it reads it.
        clock_.searchEnded();
        const auto& move = result->getSelectedMove();
        log.fine([&] { return "Next move computed: " + move.getSanDescription().value_or(""); });
        // The move goes out before any result line, so the reader sees the final move first and
        // then the end of the game.
        doOutput("move " + XBoardMove::zand2XBoard(move));
        // The game of this search is the controller that is notifying, never the interface's
        // current one, which the main thread may be replacing right now.
        if (const GameController* source = GameController::getNotifyingController()) {
            const int state = source->getCurrentGameState().getState();
            if (!GameState(state).gameOpen()) {
                finishGame(state);
            }
        }
    } catch (const GameControllerException&) {
        log.severe("Unexpected error", std::current_exception());
    } catch (const std::exception&) {
        log.severe("Unexpected error", std::current_exception());
    }
}

void XBoardInterface::computeNextMoveDepthFinished(
    const std::optional<game::GameControllerResult>& /*result*/) {}

void XBoardInterface::computeNextLegalMovesFinished(
    const std::optional<game::GameControllerResult>& /*result*/) {}

void XBoardInterface::finishGame(int state) {
    if (const auto end = XBoardProtocol::gameEnd(state)) {
        log.fine(std::string(end->logText));
        doOutput(std::string(end->resultText));
    }
}

void XBoardInterface::doOutput(const std::string& line) {
    output_.writeLine(line);
}

std::pair<GameController::PlayerPtr, GameController::PlayerPtr>
XBoardInterface::makePlayers(const std::shared_ptr<EngineSettings>& settings) const {
    return {game::player::PlayerTools::createPlayerEngine(settings_.ENGINE, settings),
            game::player::PlayerTools::createPlayerEngine(settings_.ENGINE, settings)};
}

// Needs a current game: the callers reach it only after requireGame has returned one. Both players
// are created before either is installed, so a failure in creating them leaves the current pair in
// place.
void XBoardInterface::installPlayers(const std::shared_ptr<EngineSettings>& settings) {
    auto [white, black] = makePlayers(settings);
    gameController_->setPlayerWhite(std::move(white));
    gameController_->setPlayerBlack(std::move(black));
}

// The pointer is borrowed and stays valid until dropGame. A null result means that the line is
// dropped, not that an error is raised.
GameController* XBoardInterface::requireGame(const std::string& line) {
    if (!gameController_) {
        log.info([&] { return "No game started yet, line ignored: " + line; });
    }
    return gameController_.get();
}

void XBoardInterface::startSearch() {
    // Engines that have finished are removed before each search, so the list does not grow with
    // every move of a long session.
    searches_.erase(
        std::remove_if(searches_.begin(), searches_.end(),
                       [](const std::shared_ptr<engines::Engine>& e) { return !e || e->isFinished(); }),
        searches_.end());
    // The time left is read and the new players installed before computeNextMove, so this search
    // works with the current limit. After "level 0 5 0" and 20 seconds of thinking, about 280
    // seconds remain to be passed on. With the clock stopped, the players already installed are
    // used again.
    if (clock_.isRunning()) {
        const int left = clock_.secondsLeft();
        log.fine([&] { return "Time left for the rest of the game: " + std::to_string(left) + " seconds"; });
        installPlayers(levelSettings(0, left));
        clock_.searchStarted();
    }
    gameController_->computeNextMove(true);
    // The list shares ownership of the engine, so stopSearches can still wait for it after "new"
    // has destroyed the controller that started it.
    if (auto engine = gameController_->getCalculatingEngine()) {
        searches_.push_back(std::move(engine));
    }
}

void XBoardInterface::dropGame() {
    if (!gameController_) {
        return;
    }
    // Once the listener is removed (which waits for a notification in progress), no move of the
    // old game reaches the interface; destroying the controller stops its search and drops its
    // result.
    gameController_->removeGameControllerListener(*this);
    gameController_.reset();
}

void XBoardInterface::stopSearches() {
    // Detaching the game comes first, so a search that ends because it is stopped below cannot
    // have its move written.
    dropGame();
    // All engines are told to stop before any is waited for, so they wind down at the same time
    // instead of one after another.
    for (const auto& engine : searches_) {
        engine->setRunning(false);
    }
    for (const auto& engine : searches_) {
        engine->waitForEnd();
    }
    searches_.clear();
}

} // namespace pelworth::zandrell::clients::xboard::xbif
