#pragma once
// GameController: the object through which a front-end plays one game. It owns the game record,
// the two players, the event tags and the listener list; it enters the moves the front-end gives,
// starts an engine search for the side to move (on the engine's own thread, or waiting for it),
// turns every engine result into annotated moves, enters the engine's move when asked to, and hands
// each result to its listeners. It has no game loop: the front-end decides when to ask for an engine
// move and reads the game state after every move.
//
// Threads and the lock: the front-end's thread calls every operation; the engine thread delivers
// results. One re-entrant lock (shared with the controller's clones) is held for the listener list,
// the notifications, every change of the record and the whole conversion and entry of an engine
// result, so a move entered by the front-end never interleaves with the entry of an engine move.
// The getters take it too and hand out copies. Lock order: an engine's lock, then this one; a
// search is set up under this lock but registers with its engine and starts it outside it, so a
// search must not be started from inside a listener call (post that work to another thread).
//
// An engine result is dropped (logged at fine level, no listener told) when the record changed
// after its search began (a move entered or taken back) or when its controller has been destroyed.
// Such a search has nobody left to read it: it is asked to stop at that moment (a take-back, an
// entered move, the engine's own move entered by another search, the destruction), so that the
// searches still read have the cores. A controller must not be destroyed from inside one of its
// own listener calls.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zandrell/game/GameControllerListener.h"
#include "zandrell/game/GameControllerResult.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/player/Player.h"

namespace pelworth::zandrell::engines {
class Engine;
class EngineResult;
} // namespace pelworth::zandrell::engines

namespace pelworth::zandrell::game {

class GameController {
public:
    using PlayerPtr = std::shared_ptr<player::Player>;
    using EnginePtr = std::shared_ptr<engines::Engine>;

    // A controller of the given record; no event tags, no listener. Players must not be null.
    GameController(PlayerPtr playerWhite, PlayerPtr playerBlack, game::Game game);
    // A new record read from a FEN text (Game's FEN reader and its errors).
    GameController(PlayerPtr playerWhite, PlayerPtr playerBlack, const std::string& fen);
    // A new record whose first position is board with colorToMove (-1 White, 1 Black) to move.
    GameController(PlayerPtr playerWhite, PlayerPtr playerBlack, board::Board board, int colorToMove);
    // A new record in the standard starting position, White to move.
    GameController(PlayerPtr playerWhite, PlayerPtr playerBlack);
    // Two human players named "Undef White" and "Undef Black", the standard starting position.
    GameController();
    // A search still running is asked to stop; its results are dropped.
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // A copy whose record and players are copies of this one's; the event tags are copied, and the
    // listener list (with the lock) and the engine of the last search are shared with this one.
    std::unique_ptr<GameController> clone() const;

    // --- Playing (front-end thread) ---

    // Enters a move given by its squares and promotion; GameIllegalMoveException "Illegal move!"
    // leaves the record unchanged. Then logs the PGN and FEN texts at fine level. A search still
    // running on this controller is asked to stop (its result is stale).
    void enterNextMove(const move::MoveInput& move);
    // Enters a move given as SAN; the SAN reader's errors leave the record unchanged. Stops a
    // running search as the other form does.
    void enterNextMove(const std::string& san);
    // Takes the last ply back and asks a search still running on this controller to stop;
    // nothing happens when the record has no move.
    void takeBackMove();
    // Starts a search for the side to move on a new engine and returns at once. Every finished
    // depth reaches computeNextMoveDepthFinished of the listeners (nothing entered), the end
    // computeNextMoveFinished, after the move was entered when enterMove is set. Throws
    // GameControllerException "Human player does not have engine!" for a human to move and
    // "Unable to create engine instance: <reason>" when no engine can be made; nothing is started
    // then.
    void computeNextMove(bool enterMove);
    // Runs a search for the side to move and waits for its end, without holding the lock; returns
    // the converted result (absent when it could not be converted or entered, or when the record
    // changed during the search), entering its move when enterMove is set. No listener is told.
    // Throws as computeNextMove, and GameControllerException "The engine ended its search without a
    // result" when the search failed.
    std::optional<GameControllerResult> computeNextMoveNow(bool enterMove);
    // Asks the search in progress to stop and answer with its best move so far. Does nothing
    // before the first search or after the last one ended. Takes no controller lock; any thread.
    void engineMoveNow();

    // Converts an engine result against the current position (every root move and the selected
    // move annotated with MoveTools) and, when enterMove is set, enters the selected move. Absent,
    // with a severe log line naming the kind, when that fails with a GameIllegalMoveException,
    // GameException, BoardException, ChessException or MoveException, or when the result selects
    // no move; the record is then unchanged. Other failures propagate (the engine thread's path
    // catches them and tells the listeners no result).
    std::optional<GameControllerResult> mapAndEnterResult(const engines::EngineResult& result,
                                                          bool enterMove);

    // --- The record and the players (copies, taken under the lock) ---

    // True when some legal move between the move's squares promotes.
    bool isPromotionMove(const move::MoveInput& move) const;
    // The legal moves of the side to move, annotated.
    std::vector<move::Move> getCurrentLegalMoves() const;
    // The state of the game in the current position.
    game::GameState getCurrentGameState() const;
    // The side to move: -1 White, 1 Black.
    int getCurrentColorToMove() const;
    // A copy of the current position.
    board::Board getCurrentBoard() const;
    // The last played move; throws GameException when the record has none.
    move::Move getLastMove() const;
    // The FEN record of the current position.
    std::string getFEN() const;
    // The PGN text of the game (PGNWriter): the players' names and the event date as its tags.
    // Throws PlayerException when a player's name cannot be had (an engine player without engine).
    std::string getPGN() const;
    // The record itself. Hold getLock() while reading it when a search may enter a move.
    const game::Game& getGame() const { return game_; }
    // The controller's lock (re-entrant), for reading the record in one piece.
    std::recursive_mutex& getLock() const;

    // The player of the side to move: White's when -1 is to move, else Black's.
    PlayerPtr getCurrentPlayer() const;
    PlayerPtr getPlayerWhite() const;
    PlayerPtr getPlayerBlack() const;
    // Replaces a player (not null); the record is untouched.
    void setPlayerWhite(PlayerPtr player);
    void setPlayerBlack(PlayerPtr player);
    // Exchanges the two players; the record is untouched.
    void switchSides();

    // A new engine for the side to move, settings set (see computeNextMove for the failures).
    EnginePtr getCurrentEngine() const;
    // The engine of the most recent search, kept after it ended; null before the first search.
    EnginePtr getCalculatingEngine() const;

    // Event tags: absent until set.
    std::optional<std::string> getEventDate() const;
    std::optional<std::string> getEventName() const;
    std::optional<std::string> getEventSite() const;
    std::optional<std::string> getEventRound() const;
    void setEventDate(std::optional<std::string> date);
    void setEventName(std::optional<std::string> name);
    void setEventSite(std::optional<std::string> site);
    void setEventRound(std::optional<std::string> round);

    // --- Listeners ---

    // Appends the listener unless it is already registered. The listener must stay alive until it
    // is removed or every controller sharing the list (this one and its clones) is destroyed.
    void addGameControllerListener(GameControllerListener& listener);
    // Removes the listener if it is registered; nothing happens otherwise.
    void removeGameControllerListener(GameControllerListener& listener);
    // Call the matching operation of every listener, in registration order, under the lock.
    void processComputeNextMoveFinishedEvent(const std::optional<GameControllerResult>& result);
    void processComputeNextMoveDepthFinishedEvent(const std::optional<GameControllerResult>& result);
    void processComputeNextLegalMovesFinishedEvent(const std::optional<GameControllerResult>& result);
    // Inside a listener call: the controller whose notification is running on this thread (a
    // listener of several controllers, or of clones sharing one list, tells them apart with it).
    // Null outside listener calls.
    static const GameController* getNotifyingController();

private:
    struct Shared;
    struct Link;
    class EngineSearchListener;

    GameController(std::shared_ptr<Shared> shared, PlayerPtr playerWhite, PlayerPtr playerBlack,
                   game::Game game);

    // Prepares a new engine for the side to move; lock held.
    EnginePtr prepareSearch();
    // An engine report for this controller (null: the search failed), on the engine thread; lock
    // held.
    void deliverEngineResult(const engines::EngineResult* result, bool finished, bool enterMove,
                             std::uint64_t recordVersion);
    template <typename Call> void notifyListeners(Call call);
    // The PGN and FEN lines logged at fine level after a move was entered; lock held.
    void logPosition() const;
    // The record has changed: every search begun before is stale and is asked to stop; lock held.
    void recordChanged();
    // Asks every search started on this controller and perhaps still running to stop.
    void stopSearches();

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Link> link_;
    mutable std::mutex engineMutex_;
    EnginePtr currentCalculatingEngine_;
    // The engines of this controller's searches begun since the record last changed (a clone
    // starts without any: their results reach the original). Guarded by engineMutex_.
    std::vector<std::weak_ptr<engines::Engine>> searches_;
    PlayerPtr playerWhite_;
    PlayerPtr playerBlack_;
    std::optional<std::string> eventDate_;
    std::optional<std::string> eventName_;
    std::optional<std::string> eventSite_;
    std::optional<std::string> eventRound_;
    game::Game game_;
    // Grows with every change of the record; a search remembers the value it began with.
    std::uint64_t recordVersion_ = 0;
};

} // namespace pelworth::zandrell::game
