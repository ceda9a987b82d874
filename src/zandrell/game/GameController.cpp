/*
 * Runs a game by tying each change of the record to a version number and each search to the
 * version it began with. A search is prepared under the shared lock, started outside it, and its
 * reports come back through a small listener that finds the controller by way of a link cleared on
 * destruction. A report with the current version is converted, entered if asked, and passed to the
 * listeners; one with an older version is dropped. The shared lock guards record, players, tags
 * and listener list, while engineMutex_ guards only the engine bookkeeping and is taken last.
 */
#include "zandrell/game/GameController.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "lib/logging/Logger.h"
#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineListener.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/board/BoardException.h"
#include "zandrell/game/chess/ChessException.h"
#include "zandrell/game/game/GameException.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/move/MoveException.h"
#include "zandrell/game/move/MoveTools.h"
#include "zandrell/game/pgn/PGNTags.h"
#include "zandrell/game/pgn/PGNWriter.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerException.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game {

namespace {

using lib::exceptions::BaseException;
using lib::logging::Logger;

// The logger is looked up on the first call and the reference kept; C++ makes this initialisation
// of a local static run once even when two threads arrive together.
Logger& log() {
    static Logger& logger = Logger::getLogger("pelworth.zandrell.game.GameController");
    return logger;
}

// One value per thread, so a thread that is not inside a notification reads null even while
// another thread is calling listeners.
thread_local const GameController* notifying = nullptr;

// Marks the controller whose listeners are being called on this thread.
class NotifyingScope {
public:
    // Saves the earlier mark instead of assuming null, because rounds can nest: if a listener of
    // controller A triggers a round of controller B, the mark goes A, B, A and then null.
    explicit NotifyingScope(const GameController* controller) : previous_(notifying) {
        notifying = controller;
    }
    // Being a destructor, this also restores the mark when a listener throws out of the round.
    ~NotifyingScope() { notifying = previous_; }
    NotifyingScope(const NotifyingScope&) = delete;
    NotifyingScope& operator=(const NotifyingScope&) = delete;

private:
    const GameController* previous_;
};

// Falls back to the exception's kind when it carries no message, so that getCurrentEngine still
// has a reason to append to its text.
std::string messageOf(const BaseException& e) {
    return e.getMessage() ? *e.getMessage() : std::string(e.kind());
}

} // namespace

// The part of a controller that its clones share: the lock and the listener list.
struct GameController::Shared {
    // Must be re-entrant: enterNextMove reaches getPGN and getFEN through logPosition with the
    // lock held, and listeners are called under it and may use the getters.
    std::recursive_mutex lock;
    std::vector<GameControllerListener*> listeners;
};

// What a search's listener knows of its controller: the controller while it lives, null after.
// Read and written under Shared::lock.
struct GameController::Link {
    // Each controller, clones included, has its own link although Shared is common, so destroying
    // one controller cuts off only the reports of its own searches.
    GameController* owner;
};

// The listener of one asynchronous search: hands each report to its controller, on the engine
// thread, unless the controller is gone. No failure leaves it: the engine thread must go on.
class GameController::EngineSearchListener : public engines::EngineListener {
public:
    // Shared ownership of both blocks keeps the lock and the link valid for a late report, even
    // when the controller that began the search no longer exists.
    EngineSearchListener(std::shared_ptr<Shared> shared, std::shared_ptr<Link> link, bool enterMove,
                         std::uint64_t recordVersion)
        : shared_(std::move(shared)), link_(std::move(link)), enterMove_(enterMove),
          recordVersion_(recordVersion) {}

    void engineFinished(std::shared_ptr<const engines::EngineResult> result) override {
        deliver(result.get(), true);
    }
    void depthFinished(std::shared_ptr<const engines::EngineResult> result) override {
        deliver(result.get(), false);
    }

private:
    // result is null when the search failed without one.
    void deliver(const engines::EngineResult* result, bool finished) {
        try {
            // The lock comes before the read of owner: the destructor clears owner under the same
            // lock, so a non-null owner stays alive until this delivery ends.
            std::lock_guard lock(shared_->lock);
            GameController* owner = link_->owner;
            if (owner == nullptr) {
                log().fine("Engine result dropped: its game controller is gone.");
                return;
            }
            owner->deliverEngineResult(result, finished, enterMove_, recordVersion_);
        } catch (...) {
            // An exception from a listener also ends up here. It breaks off the round in
            // notifyListeners, so listeners registered after the one that threw do not hear of
            // this result.
            log().severe("A listener failed on an engine result", std::current_exception());
        }
    }

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Link> link_;
    bool enterMove_;
    std::uint64_t recordVersion_;
};

// The constructor that the others lead to. It stores this in the link, which works because a
// controller can be neither copied nor moved and so keeps its address for life.
GameController::GameController(std::shared_ptr<Shared> shared, PlayerPtr playerWhite, PlayerPtr playerBlack,
                               game::Game game)
    : shared_(std::move(shared)), link_(std::make_shared<Link>(Link{this})),
      playerWhite_(std::move(playerWhite)), playerBlack_(std::move(playerBlack)), game_(std::move(game)) {
    // Checked only in builds without NDEBUG; the code below dereferences the players without
    // testing them again.
    assert(playerWhite_ && playerBlack_);
}

// Creates a fresh Shared, so a controller built this way starts with its own lock and an empty
// listener list; only clone passes on an existing one.
GameController::GameController(PlayerPtr playerWhite, PlayerPtr playerBlack, game::Game game)
    : GameController(std::make_shared<Shared>(), std::move(playerWhite), std::move(playerBlack),
                     std::move(game)) {}

GameController::GameController(PlayerPtr playerWhite, PlayerPtr playerBlack, const std::string& fen)
    : GameController(std::move(playerWhite), std::move(playerBlack), game::Game(fen)) {}

GameController::GameController(PlayerPtr playerWhite, PlayerPtr playerBlack, board::Board board,
                               int colorToMove)
    : GameController(std::move(playerWhite), std::move(playerBlack),
                     game::Game(std::move(board), colorToMove)) {}

GameController::GameController(PlayerPtr playerWhite, PlayerPtr playerBlack)
    : GameController(std::move(playerWhite), std::move(playerBlack), board::Board(),
                     game::Game::COLOR_WHITE) {}

GameController::GameController()
    : GameController(std::make_shared<player::PlayerHuman>("Undef White"),
                     std::make_shared<player::PlayerHuman>("Undef Black")) {}

GameController::~GameController() {
    {
        // Waits for a report of this controller's search that is being delivered right now; later
        // reports find no owner and are dropped.
        std::lock_guard lock(shared_->lock);
        link_->owner = nullptr;
    }
    // Called after the lock is released, since stopSearches needs only engineMutex_. The owner is
    // already cleared, so a report provoked by the stop request is dropped.
    stopSearches();
}

// Holding the lock throughout makes record, players and tags of the copy belong to one moment.
std::unique_ptr<GameController> GameController::clone() const {
    std::lock_guard lock(shared_->lock);
    // Uses new directly because the constructor taking a Shared is private and std::make_unique
    // could not call it.
    std::unique_ptr<GameController> copy(
        new GameController(shared_, playerWhite_->clone(), playerBlack_->clone(), game_.clone()));
    copy->eventDate_ = eventDate_;
    copy->eventName_ = eventName_;
    copy->eventSite_ = eventSite_;
    copy->eventRound_ = eventRound_;
    // engineMoveNow on the copy therefore reaches the original's latest search. The copy's
    // searches_ stays empty, so a move entered in the copy does not stop that search.
    copy->currentCalculatingEngine_ = getCalculatingEngine();
    return copy;
}

void GameController::enterNextMove(const move::MoveInput& move) {
    std::lock_guard lock(shared_->lock);
    // Comes first because it may throw: a rejected move then leaves the version alone, and running
    // searches go on and stay valid.
    game_.enterNextMove(move);
    recordChanged();
    logPosition();
}

void GameController::enterNextMove(const std::string& san) {
    std::lock_guard lock(shared_->lock);
    game_.enterNextMove(san);
    recordChanged();
    logPosition();
}

void GameController::logPosition() const {
    // Tested up front so that the PGN and FEN texts are not built when nobody would see them.
    if (!log().isLoggable(lib::logging::Level::FINE)) {
        return;
    }
    // The move has already been entered here, so a failure to build the PGN is logged rather than
    // passed on, where it would look like a refused move.
    try {
        log().fine("PGN: \n" + getPGN());
    } catch (...) {
        log().fine("PGN: not available", std::current_exception());
    }
    log().fine("FEN: " + getFEN());
}

void GameController::takeBackMove() {
    std::lock_guard lock(shared_->lock);
    // With no move to take back, the version must not grow either, or a running search would lose
    // its results for nothing.
    if (!game_.getHistoryMoves().empty()) {
        game_.takeBackMove();
        recordChanged();
    }
}

// Example: a search begins at version 4, a move raises it to 5 and a take-back to 6. The position
// is the old one again, yet the report carrying 4 is still dropped, because the version only
// grows. The caller must hold the shared lock, so that no report is compared between the change of
// the record and the increment.
void GameController::recordChanged() {
    ++recordVersion_;
    stopSearches();
}

void GameController::stopSearches() {
    std::vector<std::weak_ptr<engines::Engine>> stale;
    {
        std::lock_guard engineLock(engineMutex_);
        // Taking the whole list empties searches_ in one step, so each search is asked to stop
        // once from here, and the engines are called without engineMutex_ held.
        stale.swap(searches_);
    }
    for (const std::weak_ptr<engines::Engine>& search : stale) {
        // The list holds weak pointers and does not keep engines alive; one that is already gone
        // needs no request.
        if (const EnginePtr engine = search.lock()) {
            engine->setRunning(false);
        }
    }
}

GameController::EnginePtr GameController::prepareSearch() {
    // Done before any bookkeeping: if no engine can be had this throws, and the latest engine and
    // the search list stay as they were.
    EnginePtr engine = getCurrentEngine();
    {
        std::lock_guard engineLock(engineMutex_);
        currentCalculatingEngine_ = engine;
        // Forget the searches that have ended, so the list stays as short as the live ones.
        searches_.erase(std::remove_if(searches_.begin(), searches_.end(),
                                       [](const std::weak_ptr<engines::Engine>& e) {
                                           // The temporary strong pointer keeps the engine alive
                                           // while it is asked. A list of one expired, one
                                           // finished and one running search shrinks to the
                                           // running one before the new engine is added.
                                           const EnginePtr live = e.lock();
                                           return !live || live->isFinished();
                                       }),
                        searches_.end());
        searches_.push_back(engine);
    }
    // Still under the caller's shared lock, so board and side to move match each other and the
    // version the caller reads next.
    engine->setEngineSearchParameters(game_.getCurrentBoard(), game_.getCurrentColorToMove());
    return engine;
}

void GameController::computeNextMove(bool enterMove) {
    EnginePtr engine;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(shared_->lock);
        engine = prepareSearch();
        version = recordVersion_;
    }
    // The engine's lock is taken outside this controller's lock: the engine thread takes them the
    // other way round (engine, then controller). The listener knows the record as the search
    // found it, so a change made in between makes its results stale, not wrong.
    engine->addEngineListener(std::make_shared<EngineSearchListener>(shared_, link_, enterMove, version));
    engine->startEngine();
}

// Registers no EngineSearchListener, so the result comes back only through the return value.
std::optional<GameControllerResult> GameController::computeNextMoveNow(bool enterMove) {
    EnginePtr engine;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(shared_->lock);
        engine = prepareSearch();
        version = recordVersion_;
    }
    engine->startEngine();
    // Waits without the shared lock, so the record can be changed meanwhile by other threads; the
    // version test below exists for that case.
    engine->waitForEnd();
    const std::shared_ptr<const engines::EngineResult> result = engine->getEngineResult();
    if (!result) {
        throw GameControllerException("The engine ended its search without a result");
    }
    // Held from the version test through the entry of the move, so no other change can slip in
    // between; mapAndEnterResult takes it a second time.
    std::lock_guard lock(shared_->lock);
    if (version != recordVersion_) {
        log().fine("Engine result dropped: the game changed during the search.");
        return std::nullopt;
    }
    return mapAndEnterResult(*result, enterMove);
}

// Unlike stopSearches this leaves the version and the search list alone, so the answer the engine
// then gives still counts as current. The local shared pointer keeps the engine alive during the
// call even if a new search replaces it.
void GameController::engineMoveNow() {
    EnginePtr engine = getCalculatingEngine();
    if (engine) {
        engine->setRunning(false);
    }
}

std::optional<GameControllerResult> GameController::mapAndEnterResult(const engines::EngineResult& result,
                                                                      bool enterMove) {
    // Taken here as well because the method is public; the two callers in this class already hold
    // it.
    std::lock_guard lock(shared_->lock);
    try {
        const board::Board& board = game_.getCurrentBoard();
        const int color = game_.getCurrentColorToMove();
        const move::MoveInput* selectedInput = result.getSelectedMove();
        if (selectedInput == nullptr) {
            log().severe("The engine selected no move");
            return std::nullopt;
        }
        // Both conversions must precede the entry of the move: they annotate against the position
        // and side to move in which the engine searched, and entering the move changes both.
        std::vector<move::Move> calculated =
            move::MoveTools::alterMoves(result.getCalculatedMoves(), board, color);
        move::Move selected = move::MoveTools::alterMove(*selectedInput, board, color);
        if (enterMove) {
            log().fine([&] { return "EngineStats: " + result.getEngineStats(); });
            log().fine([&] {
                return "Calculated moves list for next move by engine:" +
                       move::MoveTools::getMovesDump(calculated);
            });
            // Goes to the record directly, not through this class's enterNextMove, so the PGN and
            // FEN lines of logPosition are not written for engine moves.
            game_.enterNextMove(*selectedInput);
            // Any other search of this position is stale now (this one has ended).
            recordChanged();
        }
        return GameControllerResult(std::move(selected), std::move(calculated), result.getEngineStats());
    } catch (const game::GameIllegalMoveException&) {
        log().severe("GameIllegalMoveException", std::current_exception());
    } catch (const game::GameException&) {
        log().severe("GameException", std::current_exception());
    } catch (const board::BoardException&) {
        log().severe("BoardException", std::current_exception());
    } catch (const chess::ChessException&) {
        log().severe("ChessException", std::current_exception());
    } catch (const move::MoveException&) {
        log().severe("MoveException", std::current_exception());
    }
    // Reached only from the handlers above. An exception of another kind passes through:
    // deliverEngineResult catches it, computeNextMoveNow lets it reach its caller.
    return std::nullopt;
}

void GameController::deliverEngineResult(const engines::EngineResult* result, bool finished, bool enterMove,
                                         std::uint64_t recordVersion) {
    // Must come before the conversion, which would otherwise match the engine's moves against a
    // position it did not search.
    if (recordVersion != recordVersion_) {
        log().fine(finished ? "Engine result dropped: the game changed during the search."
                            : "Engine depth result dropped: the game changed during the search.");
        return;
    }
    // Stays empty when the result is null or the conversion fails. The listeners are told all the
    // same, so one waiting for the end of a search is not left waiting.
    std::optional<GameControllerResult> converted;
    try {
        if (result == nullptr) {
            log().severe("The engine ended its search without a result");
        } else {
            // A depth report never enters a move, even in a search started with enterMove: false
            // && true gives false. Only the final report can pass true.
            converted = mapAndEnterResult(*result, finished && enterMove);
        }
    } catch (...) {
        log().severe("Engine result could not be converted or entered", std::current_exception());
    }
    if (finished) {
        // By now an entered move is part of the record, so a listener reading the controller sees
        // the position after it.
        processComputeNextMoveFinishedEvent(converted);
    } else {
        processComputeNextMoveDepthFinishedEvent(converted);
    }
}

bool GameController::isPromotionMove(const move::MoveInput& move) const {
    std::lock_guard lock(shared_->lock);
    return game_.isPromotionMove(move);
}

std::vector<move::Move> GameController::getCurrentLegalMoves() const {
    std::lock_guard lock(shared_->lock);
    return game_.getCurrentLegalMoves();
}

game::GameState GameController::getCurrentGameState() const {
    std::lock_guard lock(shared_->lock);
    return game_.getCurrentGameState();
}

int GameController::getCurrentColorToMove() const {
    std::lock_guard lock(shared_->lock);
    return game_.getCurrentColorToMove();
}

board::Board GameController::getCurrentBoard() const {
    std::lock_guard lock(shared_->lock);
    return game_.getCurrentBoard();
}

move::Move GameController::getLastMove() const {
    std::lock_guard lock(shared_->lock);
    return game_.getLastMove();
}

std::string GameController::getFEN() const {
    std::lock_guard lock(shared_->lock);
    return game_.getFEN();
}

std::string GameController::getPGN() const {
    // Held over names, date and moves together, so the text cannot mix the players from before a
    // switch with the record after it.
    std::lock_guard lock(shared_->lock);
    pgn::PGNTags tags;
    tags.date = eventDate_;
    tags.white = playerWhite_->getPlayerName();
    tags.black = playerBlack_->getPlayerName();
    return pgn::PGNWriter::write(tags, game_);
}

// The mutex belongs to Shared, so holding it also blocks the clones and the delivery of their
// engine results.
std::recursive_mutex& GameController::getLock() const {
    return shared_->lock;
}

// Hands out the shared player object, not a copy. The pointer stays valid after setPlayerWhite,
// setPlayerBlack or switchSides, but may then no longer be the player to move.
GameController::PlayerPtr GameController::getCurrentPlayer() const {
    std::lock_guard lock(shared_->lock);
    return game_.getCurrentColorToMove() == game::Game::COLOR_WHITE ? playerWhite_ : playerBlack_;
}

GameController::PlayerPtr GameController::getPlayerWhite() const {
    std::lock_guard lock(shared_->lock);
    return playerWhite_;
}

GameController::PlayerPtr GameController::getPlayerBlack() const {
    std::lock_guard lock(shared_->lock);
    return playerBlack_;
}

void GameController::setPlayerWhite(PlayerPtr player) {
    assert(player);
    std::lock_guard lock(shared_->lock);
    playerWhite_ = std::move(player);
}

void GameController::setPlayerBlack(PlayerPtr player) {
    assert(player);
    std::lock_guard lock(shared_->lock);
    playerBlack_ = std::move(player);
}

// Does not touch the version, so a search begun before the exchange still counts as current,
// reports its result and enters its move if it was asked to.
void GameController::switchSides() {
    std::lock_guard lock(shared_->lock);
    std::swap(playerWhite_, playerBlack_);
}

GameController::EnginePtr GameController::getCurrentEngine() const {
    const PlayerPtr player = getCurrentPlayer();
    // The cast yields null for a player that is not a PlayerEngine, which leads to the error at
    // the end of the method.
    if (const auto* enginePlayer = dynamic_cast<const player::PlayerEngine*>(player.get())) {
        try {
            return enginePlayer->getEngineInstance();
        } catch (const player::PlayerException& e) {
            const std::string text = "Unable to create engine instance: " + messageOf(e);
            log().severe(text);
            // The original exception travels along as the cause, so the caller sees one exception
            // type without losing the reason.
            throw GameControllerException(text, std::current_exception());
        }
    }
    log().severe("Human player does not have engine!");
    throw GameControllerException("Human player does not have engine!");
}

// Takes only engineMutex_, so engineMoveNow need not wait while a result is being converted or
// listeners are running under the shared lock.
GameController::EnginePtr GameController::getCalculatingEngine() const {
    std::lock_guard engineLock(engineMutex_);
    return currentCalculatingEngine_;
}

std::optional<std::string> GameController::getEventDate() const {
    std::lock_guard lock(shared_->lock);
    return eventDate_;
}

std::optional<std::string> GameController::getEventName() const {
    std::lock_guard lock(shared_->lock);
    return eventName_;
}

std::optional<std::string> GameController::getEventSite() const {
    std::lock_guard lock(shared_->lock);
    return eventSite_;
}

std::optional<std::string> GameController::getEventRound() const {
    std::lock_guard lock(shared_->lock);
    return eventRound_;
}

// Passing std::nullopt clears the tag again. Event tags are not part of the record, so setting one
// leaves running searches valid.
void GameController::setEventDate(std::optional<std::string> date) {
    std::lock_guard lock(shared_->lock);
    eventDate_ = std::move(date);
}

void GameController::setEventName(std::optional<std::string> name) {
    std::lock_guard lock(shared_->lock);
    eventName_ = std::move(name);
}

void GameController::setEventSite(std::optional<std::string> site) {
    std::lock_guard lock(shared_->lock);
    eventSite_ = std::move(site);
}

void GameController::setEventRound(std::optional<std::string> round) {
    std::lock_guard lock(shared_->lock);
    eventRound_ = std::move(round);
}

void GameController::addGameControllerListener(GameControllerListener& listener) {
    std::lock_guard lock(shared_->lock);
    auto& listeners = shared_->listeners;
    // Listeners are compared by address, so registering the same object twice still gives it one
    // call per event.
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) {
        // True only before the first registration, since erasing elements does not reduce a
        // vector's capacity.
        if (listeners.capacity() == 0) {
            listeners.reserve(5);
        }
        listeners.push_back(&listener);
    }
}

void GameController::removeGameControllerListener(GameControllerListener& listener) {
    std::lock_guard lock(shared_->lock);
    auto& listeners = shared_->listeners;
    // The remaining listeners keep their order, on which the order of notification rests.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

template <typename Call> void GameController::notifyListeners(Call call) {
    std::lock_guard lock(shared_->lock);
    NotifyingScope scope(this);
    // A copy: a listener may add or remove listeners from inside its call.
    const std::vector<GameControllerListener*> listeners = shared_->listeners;
    // The copy fixes who is called in this round: a listener added during it is first called in
    // the next one, and a listener removed during it is still called in this one.
    for (GameControllerListener* listener : listeners) {
        call(*listener);
    }
}

void GameController::processComputeNextMoveFinishedEvent(const std::optional<GameControllerResult>& result) {
    notifyListeners([&](GameControllerListener& listener) { listener.computeNextMoveFinished(result); });
}

void GameController::processComputeNextMoveDepthFinishedEvent(
    const std::optional<GameControllerResult>& result) {
    notifyListeners([&](GameControllerListener& listener) { listener.computeNextMoveDepthFinished(result); });
}

void GameController::processComputeNextLegalMovesFinishedEvent(
    const std::optional<GameControllerResult>& result) {
    notifyListeners(
        [&](GameControllerListener& listener) { listener.computeNextLegalMovesFinished(result); });
}

const GameController* GameController::getNotifyingController() {
    return notifying;
}

} // namespace pelworth::zandrell::game
