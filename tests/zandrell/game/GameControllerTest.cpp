// The game controller without engine threads: construction, players, listener list, entering and
// taking back moves, converting engine results, engine creation failures and copies.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/logging/Level.h"
#include "lib/logging/Logger.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/GameControllerListener.h"
#include "zandrell/game/TestPlayers.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game {
namespace {

using move::MoveInput;
using player::PlayerHuman;
using testsupport::playSan;
using testsupport::sanMoves;

// The whole FEN is compared, clocks and castling rights included, so a move taken back must
// restore those fields too and not just the pieces.
constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Each call makes a separate player object, so two controllers share a player only if the
// controller code itself shares it.
std::shared_ptr<PlayerHuman> human(const std::string& name) {
    return std::make_shared<PlayerHuman>(name);
}

// Records what it is told, and which controller told it.
class RecordingListener : public GameControllerListener {
public:
    // The notifying controller has to be read during the call: it is null again once the
    // notification is over, so a test could not ask for it afterwards.
    void computeNextMoveFinished(const std::optional<GameControllerResult>& result) override {
        finished.push_back(result);
        notifiers.push_back(GameController::getNotifyingController());
    }
    void computeNextMoveDepthFinished(const std::optional<GameControllerResult>& result) override {
        depths.push_back(result);
    }
    void computeNextLegalMovesFinished(const std::optional<GameControllerResult>& result) override {
        legal.push_back(result);
    }

    std::vector<std::optional<GameControllerResult>> finished;
    std::vector<std::optional<GameControllerResult>> depths;
    std::vector<std::optional<GameControllerResult>> legal;
    // Runs parallel to finished: notifiers[i] is the controller that delivered finished[i]. The
    // other two events leave no entry here. The pointers do not own the controllers.
    std::vector<const GameController*> notifiers;
};

TEST(GameController, DefaultHasUndefPlayersTheStartPositionAndNoTags) {
    GameController controller;
    EXPECT_EQ(controller.getPlayerWhite()->getPlayerName(), "Undef White");
    EXPECT_EQ(controller.getPlayerBlack()->getPlayerName(), "Undef Black");
    EXPECT_EQ(controller.getCurrentColorToMove(), game::Game::COLOR_WHITE);
    EXPECT_EQ(controller.getCurrentBoard(), board::Board());
    EXPECT_EQ(controller.getFEN(), START_FEN);
    // A tag that was never set comes back as an empty optional, which is different from a tag
    // holding an empty text.
    EXPECT_FALSE(controller.getEventDate());
    EXPECT_FALSE(controller.getEventName());
    EXPECT_FALSE(controller.getEventSite());
    EXPECT_FALSE(controller.getEventRound());
    EXPECT_FALSE(controller.getCalculatingEngine());
    EXPECT_EQ(controller.getCurrentPlayer(), controller.getPlayerWhite());
}

TEST(GameController, ConstructorsBuildTheirRecords) {
    // Black to move, no castling rights and clocks of 3 and 20 all differ from the start position,
    // so a field dropped while reading or writing the FEN would show.
    const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 b - - 3 20";
    GameController fromFen(human("W"), human("B"), fen);
    EXPECT_EQ(fromFen.getFEN(), fen);
    EXPECT_EQ(fromFen.getCurrentColorToMove(), game::Game::COLOR_BLACK);

    // A board and a colour say nothing about clocks, so the record starts them at 0 and 1; only
    // the side to move differs from START_FEN.
    GameController fromBoard(human("W"), human("B"), board::Board(), game::Game::COLOR_BLACK);
    EXPECT_EQ(fromBoard.getFEN(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(fromBoard.getCurrentPlayer()->getPlayerName(), "B");

    // The record handed over already holds one White move. The controller has to take the turn
    // from it, which makes B the current player, instead of starting again with White.
    game::Game record(board::Board(), game::Game::COLOR_WHITE);
    record.enterNextMove(std::string("d4"));
    GameController fromGame(human("W"), human("B"), std::move(record));
    EXPECT_EQ(sanMoves(fromGame), std::vector<std::string>{"d4"});
    EXPECT_EQ(fromGame.getCurrentPlayer()->getPlayerName(), "B");
}

TEST(GameController, SwitchSidesExchangesThePlayersOnly) {
    GameController controller(human("Anna"), human("Bert"));
    // After one move each it is White's turn again, so the current player changes from Anna to
    // Bert purely through the exchange of players.
    playSan(controller, {"e4", "e5"});
    const std::string fen = controller.getFEN();
    controller.switchSides();
    EXPECT_EQ(controller.getCurrentColorToMove(), game::Game::COLOR_WHITE);
    EXPECT_EQ(controller.getCurrentPlayer()->getPlayerName(), "Bert");
    EXPECT_EQ(controller.getPlayerBlack()->getPlayerName(), "Anna");
    EXPECT_EQ(controller.getFEN(), fen);

    // Replacing the player whose turn it is takes effect at once: White is to move, so Carl is
    // current without another move being played.
    controller.setPlayerWhite(human("Carl"));
    EXPECT_EQ(controller.getCurrentPlayer()->getPlayerName(), "Carl");
}

TEST(GameController, EnteredMovesGoIntoTheRecordAndIllegalOnesChangeNothing) {
    GameController controller;
    // Squares may be given in upper case; the record still shows the move as e4. The three entries
    // mix coordinates and SAN to show that both forms end up in the same record.
    controller.enterNextMove(MoveInput("E2", "E4"));
    controller.enterNextMove(std::string("c5"));
    controller.enterNextMove(MoveInput("g1", "f3"));
    EXPECT_EQ(sanMoves(controller), (std::vector<std::string>{"e4", "c5", "Nf3"}));
    EXPECT_EQ(controller.getLastMove().getSanDescription(), "Nf3");

    const std::string fen = controller.getFEN();
    // A try block is used in place of EXPECT_THROW because the message is checked as well. FAIL()
    // returns from the test, so a move that was wrongly accepted ends it here.
    try {
        controller.enterNextMove(MoveInput("e4", "e6"));
        FAIL() << "illegal move entered";
    } catch (const game::GameIllegalMoveException& e) {
        EXPECT_EQ(e.getMessage().value_or(""), "Illegal move!");
    }
    // Text that cannot be played is reported as GameControllerException. After Nf3 Black is to
    // move, and the queen on d8 has no way to f7; a PGN comment in braces is no move at all.
    EXPECT_THROW(controller.enterNextMove(std::string("Qxf7")), GameControllerException);
    EXPECT_THROW(controller.enterNextMove(std::string("{comment}")), GameControllerException);
    EXPECT_EQ(controller.getFEN(), fen);
    EXPECT_EQ(controller.getGame().getHistoryMoves().size(), 3u);
}

TEST(GameController, TakeBackRemovesOnePlyAndNothingOnAnEmptyRecord) {
    GameController controller;
    // With nothing to take back the call returns quietly and leaves the start position; callers
    // need not check for an empty record first.
    controller.takeBackMove();
    EXPECT_EQ(controller.getFEN(), START_FEN);
    playSan(controller, {"e4", "e5"});
    // One call removes a single ply, not a full move: of e4 e5 only e5 goes, and Black is to move
    // again.
    controller.takeBackMove();
    EXPECT_EQ(sanMoves(controller), std::vector<std::string>{"e4"});
    EXPECT_EQ(controller.getCurrentColorToMove(), game::Game::COLOR_BLACK);
    controller.takeBackMove();
    EXPECT_EQ(controller.getFEN(), START_FEN);
}

TEST(GameController, PromotionQuestionIsForwarded) {
    GameController controller(human("W"), human("B"), std::string("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_TRUE(controller.isPromotionMove(MoveInput("b7", "b8")));
    EXPECT_FALSE(controller.isPromotionMove(MoveInput("e1", "e2")));
    // A promotion without a chosen piece is refused, not completed with a default queen, so
    // callers should ask isPromotionMove first and then supply the piece.
    EXPECT_THROW(controller.enterNextMove(MoveInput("b7", "b8")), game::GameIllegalMoveException);
    controller.enterNextMove(MoveInput("b7", "b8", board::Board::PIECE_QUEEN));
    // The new queen on b8 looks along the empty eighth rank to the king on e8, hence the check
    // sign.
    EXPECT_EQ(controller.getLastMove().getSanDescription(), "b8=Q+");
    // f8 counts as covered only if the king is taken off e8 first, since until then it blocks the
    // queen's line. Legality must therefore be judged on the board after the move.
    EXPECT_EQ(controller.getCurrentLegalMoves().size(), 3u); // Kd7, Ke7, Kf7 (d8 and f8 covered)
}

TEST(GameController, ListenerListHasNoDuplicatesAndKeepsItsOrder) {
    GameController controller;
    RecordingListener first;
    RecordingListener second;
    RecordingListener stranger;
    controller.removeGameControllerListener(stranger); // never had one: nothing happens
    controller.addGameControllerListener(first);
    controller.addGameControllerListener(second);
    // Adding a listener again is ignored. If it were listed twice, the counts of 1 below would be
    // 2 for this listener.
    controller.addGameControllerListener(first);
    controller.removeGameControllerListener(stranger);

    // An empty result is passed on like any other. The listeners have been called by the time
    // these methods return, so the counts can be checked straight away, without waiting.
    controller.processComputeNextMoveFinishedEvent(std::nullopt);
    controller.processComputeNextMoveDepthFinishedEvent(std::nullopt);
    controller.processComputeNextLegalMovesFinishedEvent(std::nullopt);
    for (RecordingListener* listener : {&first, &second}) {
        EXPECT_EQ(listener->finished.size(), 1u);
        EXPECT_EQ(listener->depths.size(), 1u);
        EXPECT_EQ(listener->legal.size(), 1u);
        EXPECT_EQ(listener->notifiers.at(0), &controller);
    }
    EXPECT_TRUE(stranger.finished.empty());
    // The notifying controller is set just for the duration of a notification; outside one it must
    // be null.
    EXPECT_EQ(GameController::getNotifyingController(), nullptr);

    // Removal stops later events only: first keeps the one it already received, while second goes
    // on to two.
    controller.removeGameControllerListener(first);
    controller.processComputeNextMoveFinishedEvent(std::nullopt);
    EXPECT_EQ(first.finished.size(), 1u);
    EXPECT_EQ(second.finished.size(), 2u);
}

// The listener removes itself while the controller is still going through its listeners, so the
// notification must survive a change to the list it is working from.
TEST(GameController, ListenerMayLeaveTheListFromInsideItsCall) {
    struct LeavingListener : RecordingListener {
        // Not owned, and it must be set before the first event because the override uses it
        // unchecked.
        GameController* controller = nullptr;
        void computeNextMoveFinished(const std::optional<GameControllerResult>& result) override {
            RecordingListener::computeNextMoveFinished(result);
            controller->removeGameControllerListener(*this);
        }
    };
    GameController controller;
    LeavingListener leaving;
    leaving.controller = &controller;
    RecordingListener after;
    // The leaving listener is registered first on purpose: if its removal shifted the list under
    // the running loop, the one behind it could be skipped. Over two events it must hear one and
    // its successor both.
    controller.addGameControllerListener(leaving);
    controller.addGameControllerListener(after);
    controller.processComputeNextMoveFinishedEvent(std::nullopt);
    controller.processComputeNextMoveFinishedEvent(std::nullopt);
    EXPECT_EQ(leaving.finished.size(), 1u);
    EXPECT_EQ(after.finished.size(), 2u);
}

// Builds an engine result whose moves score 40, 30, 20 and so on in the given order, all at depth
// 2. The selected move is kept as passed in, so it has no score unless the caller set one.
engines::EngineResult resultOf(std::optional<MoveInput> selected, std::vector<MoveInput> moves) {
    int score = 40;
    for (MoveInput& move : moves) {
        move.setScore(score);
        move.setScoreDepth(2);
        score -= 10;
    }
    return engines::EngineResult(std::move(selected), std::move(moves), "Search depth: 2\n");
}

TEST(GameController, EngineResultsAreConvertedAgainstTheCurrentPosition) {
    GameController controller;
    // With both e-pawns advanced, the queen and the bishop have open diagonals, so Qh5 and Bc4 are
    // real moves of this position and can be annotated.
    playSan(controller, {"e4", "e5"});
    const auto result = resultOf(MoveInput("g1", "f3"),
                                 {MoveInput("g1", "f3"), MoveInput("d1", "h5"), MoveInput("f1", "c4")});

    // With false the result is only converted to annotated moves; the record must still hold its
    // two plies afterwards.
    const auto converted = controller.mapAndEnterResult(result, false);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->getSelectedMove().getSanDescription(), "Nf3");
    ASSERT_EQ(converted->getCalculatedMoves().size(), 3u);
    EXPECT_EQ(converted->getCalculatedMoves()[1].getSanDescription(), "Qh5");
    // The third move has 40 - 10 - 10 = 20. Score and depth must survive the conversion, and the
    // moves must keep the engine's order.
    EXPECT_EQ(converted->getCalculatedMoves()[2].getScore(), 20);
    EXPECT_EQ(converted->getCalculatedMoves()[2].getScoreDepth(), 2);
    EXPECT_EQ(converted->getEngineStats(), "Search depth: 2\n");
    EXPECT_EQ(controller.getGame().getHistoryMoves().size(), 2u);

    // The same result converted again with true plays the selected move, and only that one, onto
    // the record.
    ASSERT_TRUE(controller.mapAndEnterResult(result, true));
    EXPECT_EQ(sanMoves(controller), (std::vector<std::string>{"e4", "e5", "Nf3"}));
    // The record keeps its own annotated move, without the engine's score.
    EXPECT_FALSE(controller.getLastMove().isScored());
}

TEST(GameController, ResultThatCannotBeEnteredGivesNoResultAndChangesNothing) {
    GameController controller;
    const std::string fen = controller.getFEN();
    // A pawn move of three squares: annotated without complaint, refused by the record.
    EXPECT_FALSE(
        controller.mapAndEnterResult(resultOf(MoveInput("e2", "e5"), {MoveInput("e2", "e5")}), true));
    // No selected move at all.
    EXPECT_FALSE(controller.mapAndEnterResult(resultOf(std::nullopt, {}), true));
    // Failure shows as an empty optional, not as an exception, so the position and the history are
    // both checked to make sure nothing was entered halfway.
    EXPECT_EQ(controller.getFEN(), fen);
    EXPECT_TRUE(controller.getGame().getHistoryMoves().empty());
}

TEST(GameController, SearchesNeedAnEnginePlayerToMove) {
    GameController controller;
    // Both ways of starting a search must refuse a human player with the same message.
    for (bool now : {false, true}) {
        try {
            if (now) {
                controller.computeNextMoveNow(true);
            } else {
                controller.computeNextMove(true);
            }
            FAIL() << "a search was started for a human";
        } catch (const GameControllerException& e) {
            EXPECT_EQ(e.getMessage().value_or(""), "Human player does not have engine!");
        }
    }
    // The two questions answer differently: asking for the current player's engine throws when
    // there is none, while asking for the calculating engine just gives an empty answer.
    EXPECT_THROW(controller.getCurrentEngine(), GameControllerException);
    EXPECT_FALSE(controller.getCalculatingEngine());
    controller.engineMoveNow(); // no search yet: nothing happens
}

TEST(GameController, EngineThatCannotBeCreatedGivesItsReason) {
    // The registry is reached through static calls and outlives this test, so the kind is
    // unregistered at the end to keep it from other tests.
    player::EngineRegistry::registerKind("tests.BrokenEngine", []() -> std::shared_ptr<engines::Engine> {
        throw std::runtime_error("out of engines");
    });
    // The two failures are worded differently: an unknown kind is named in the message, whereas a
    // factory that throws is reported by a fixed word, without its own text "out of engines".
    struct Case {
        const char* kind;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no.such.Engine", "Unable to create engine instance: No engine registered as: no.such.Engine"},
        {"tests.BrokenEngine", "Unable to create engine instance: InstantiationException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Building the controller with an unusable engine must succeed; the engine is needed only
        // when a search starts. It plays White, so it is the one to move.
        GameController controller(testsupport::enginePlayer(c.kind), human("B"));
        try {
            controller.computeNextMove(true);
            FAIL() << "a search was started";
        } catch (const GameControllerException& e) {
            EXPECT_EQ(e.getMessage().value_or(""), c.message);
        }
        // A failed creation must not leave the controller looking as if a search were running.
        EXPECT_FALSE(controller.getCalculatingEngine());
    }
    player::EngineRegistry::unregisterKind("tests.BrokenEngine");
}

TEST(GameController, CloneCopiesRecordAndPlayersAndSharesTheListeners) {
    GameController original(human("W"), human("B"));
    original.setEventDate("2001.02.03");
    original.setEventRound("4");
    playSan(original, {"e4"});
    RecordingListener listener;
    original.addGameControllerListener(listener);

    // The copy gets its own record, tags and players, but keeps using the listener list of the
    // original.
    std::unique_ptr<GameController> copy = original.clone();
    EXPECT_EQ(copy->getFEN(), original.getFEN());
    EXPECT_EQ(copy->getEventDate(), "2001.02.03");
    EXPECT_EQ(copy->getEventRound(), "4");
    // The players are different objects with equal names, so changing a player through one
    // controller does not reach the other.
    EXPECT_NE(copy->getPlayerWhite(), original.getPlayerWhite());
    EXPECT_EQ(copy->getPlayerWhite()->getPlayerName(), "W");

    copy->enterNextMove(std::string("c5"));
    copy->setEventDate("1999.09.09");
    EXPECT_EQ(sanMoves(original), std::vector<std::string>{"e4"});
    EXPECT_EQ(original.getEventDate(), "2001.02.03");

    RecordingListener second;
    // Added through the copy only, yet it hears the original's event too and so ends with two.
    // Adding or removing a listener on either controller affects both.
    copy->addGameControllerListener(second);
    original.processComputeNextMoveFinishedEvent(std::nullopt);
    copy->processComputeNextMoveFinishedEvent(std::nullopt);
    EXPECT_EQ(second.finished.size(), 2u);
    // The size is asserted before indexing, so a missing call ends the test instead of reading
    // past the vector. With a shared list, the notifying controller is what tells a listener whose
    // event it got.
    ASSERT_EQ(listener.notifiers.size(), 2u);
    EXPECT_EQ(listener.notifiers[0], &original);
    EXPECT_EQ(listener.notifiers[1], copy.get());
}

TEST(GameController, FinePositionLogDoesNotFailTheMove) {
    // With fine logging on, every entered move logs the PGN text; a player without a name must
    // not turn the logged move into a failure.
    auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.game.GameController");
    // The logger is looked up by name and shared, so the level is taken back below; otherwise
    // later tests would log in detail as well.
    log.setLevel(lib::logging::Level::FINE);
    // The engine kind is not registered, so entering a move by hand, and logging it, must work
    // without a usable engine.
    GameController controller(testsupport::enginePlayer("no.such.Engine"), human("B"));
    EXPECT_NO_THROW(controller.enterNextMove(std::string("e4")));
    log.setLevel(std::nullopt);
    // The move must also be in the record: not throwing would not be enough if logging had cut the
    // entry short.
    EXPECT_EQ(sanMoves(controller), std::vector<std::string>{"e4"});
}

} // namespace
} // namespace pelworth::zandrell::game
