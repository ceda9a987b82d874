// The game record: FEN in and out, entering and taking back moves, counters, and the logging.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"
#include "support/PerftTable.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameException.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

using namespace pelworth::zandrell::game;
using board::Board;
using game::Game;
using game::GameException;
using game::GameIllegalMoveException;
using game::GameState;
using move::Move;
using move::MoveInput;

namespace {

// All six fields are included, so comparing with this text after a take-back also checks that
// castling rights, en-passant square and both counters came back.
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Enters the moves in order, with the sides alternating as in the record. A move that is refused
// throws out of the helper, so the moves after it are not entered and the test fails there.
void play(Game& game, const std::vector<std::string>& sans) {
    for (const std::string& san : sans) {
        game.enterNextMove(san);
    }
}

std::vector<std::string> perftFens() {
    std::vector<std::string> fens;
    for (const pelworth::tests::PerftCase& c : pelworth::tests::perftCases()) {
        fens.push_back(c.fen);
    }
    return fens;
}

} // namespace

// The en-passant square is written after a double step even when no enemy pawn could capture
// there: e3 after e4, c6 after c5. The knight move then clears it to "-" and raises the half-move
// clock to 1, while the full-move number changes after Black's move.
TEST(GameFen, AfterE4TheTextIsExact) {
    Game game{Board(), Game::COLOR_WHITE};
    EXPECT_EQ(game.getFEN(), START);
    game.enterNextMove("e4");
    EXPECT_EQ(game.getFEN(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    game.enterNextMove("c5");
    EXPECT_EQ(game.getFEN(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2");
    game.enterNextMove("Nf3");
    EXPECT_EQ(game.getFEN(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
}

TEST(GameFen, EveryReferencePositionReadsAndWritesBackUnchanged) {
    const std::vector<std::string> fens = perftFens();
    // Without this guard an empty table would let the loop below pass with nothing checked.
    ASSERT_GE(fens.size(), 6u);
    for (const std::string& fen : fens) {
        EXPECT_EQ(Game(fen).getFEN(), fen);
    }
    // Extra cases for single fields: en-passant squares on the sixth and the third rank, partial
    // castling rights such as "Kq" and "Qk", and high counters. The letters must already stand in
    // the order KQkq, because the comparison is exact.
    const char* more[] = {
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "4k3/8/8/8/1pP5/8/8/4K3 b - c3 0 57",
        "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 99 120",
        "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 12 1",
        "k7/r7/r7/8/8/8/p7/K7 b - - 0 3",
    };
    for (const char* fen : more) {
        EXPECT_EQ(Game(fen).getFEN(), fen);
    }
}

// Unfitting rights are dropped without an exception: both kings stand on the a-file here, so KQkq
// comes back as "-". This differs from a letter outside KQkq, which is refused.
TEST(GameFen, CastlingRightsThatNoLongerFitAreDropped) {
    // The developer driver's position names rights whose king and rooks are elsewhere.
    EXPECT_EQ(Game("k7/r7/r7/8/8/8/p7/K7 b KQkq - 0 3").getFEN(), "k7/r7/r7/8/8/8/p7/K7 b - - 0 3");
}

TEST(GameFen, ReadingIsForgivingWhereThatIsSound) {
    struct Case {
        const char* text;
        const char* written;
    };
    // The right-hand text is the normal form the record writes: one blank between fields, a small
    // side letter and all six fields. Counters that were given are kept, as with 3 and 9 in the
    // third case.
    const Case cases[] = {
        // The side letter in either case.
        {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 B - - 0 1", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        // Runs of blanks, tabs and a line end; fields after the sixth are ignored.
        {"  4k3/8/8/8/8/8/8/4K3   w\t-  -  3  9 extra\n", "4k3/8/8/8/8/8/8/4K3 w - - 3 9"},
        // Four fields: the counters are 0 and 1.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        // A full-move number 0, which some programs write, counts as 1.
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 0", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game(c.text).getFEN(), c.written) << c.text;
    }
}

TEST(GameFen, BadTextIsAGameExceptionWithAClearMessage) {
    // The cases run from missing fields through the counters, the side letter, castling and en
    // passant to the placement and the kings. For instance, e3 with White to move is refused even
    // with a pawn on e4, and a rook on e7 gives check to a side that is not to move.
    const char* cases[] = {
        "",
        "   ",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 7x 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -3",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - +0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1.5",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 99999999999",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e5 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1",
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "4k3/8/8/8/8/8/8/8 w - - 0 1",
        "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 b - e3 0 1",
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
    };
    for (const char* text : cases) {
        // Catching by hand instead of using EXPECT_THROW allows the message to be checked as well,
        // and each failure reports its text while the loop goes on to the next one.
        try {
            Game game{std::string(text)};
            ADD_FAILURE() << "read '" << text << "' as " << game.getFEN();
        } catch (const GameException& e) {
            // The message is optional. An absent one becomes an empty text, which lacks the prefix
            // and so fails the check.
            EXPECT_TRUE(e.getMessage().value_or("").starts_with("Invalid FEN: ")) << e.toString();
        } catch (const std::exception& e) {
            // A standard exception from a lower layer, such as a number conversion, must not reach
            // the caller of the constructor. It is reported here with the text that caused it.
            ADD_FAILURE() << "'" << text << "' failed outside the family: " << e.what();
        }
    }
}

TEST(GameFen, RefusalsNameWhatIsWrongInAUsersWords) {
    // Every refusal names the side in words (never an owner code) and the field or the position.
    struct Case {
        const char* text;
        const char* message;
    };
    // The texts also fix the order of the checks: on an empty board both kings are missing, and
    // the white one is reported. Where a lower layer supplies the reason, its text follows the
    // field, so the en-passant case names the field twice.
    const Case cases[] = {
        {"8/8/8/8/8/8/8/8 w - - 0 1", "Invalid FEN: position '8/8/8/8/8/8/8/8': no white king on the board"},
        {"4k3/8/8/8/8/8/8/8 b - - 0 1",
         "Invalid FEN: position '4k3/8/8/8/8/8/8/8': no white king on the board"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1",
         "Invalid FEN: position '8/8/8/8/8/8/8/4K3': no black king on the board"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1",
         "Invalid FEN: position '4k3/8/8/8/8/8/8/3KK3': more than one white king on the board"},
        {"k3k3/8/8/8/8/8/8/4K3 w - - 0 1",
         "Invalid FEN: position 'k3k3/8/8/8/8/8/8/4K3': more than one black king on the board"},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
         "Invalid FEN: the side not to move is in check in '4k3/4R3/8/8/8/8/8/4K3'"},
        {"4k3/8/8/8/8/8/4r3/4K3 b - - 0 1",
         "Invalid FEN: the side not to move is in check in '4k3/8/8/8/8/8/4r3/4K3'"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "Invalid FEN: side to move 'x' is neither w nor b"},
        {"4k3/8/8/8/8/8/8/4K3 w KQkx - 0 1",
         "Invalid FEN: castling field 'KQkx' is neither - nor letters of KQkq"},
        {"4k3/8/8/8/8/8/8/4K3 b - e3 0 1",
         "Invalid FEN: en-passant field 'e3': Invalid en passant field: e3"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 7x 1",
         "Invalid FEN: half-move clock '7x' is not a number from 0 to 999999999"},
        {"4k3/8/8/8/8/8/8/4K3 w -", "Invalid FEN: six fields needed (or four without the move counters), "
                                    "found 3 in '4k3/8/8/8/8/8/8/4K3 w -'"},
        {"4k3/8/8/8/8/8/8/4KX2 w - - 0 1",
         "Invalid FEN: piece placement '4k3/8/8/8/8/8/8/4KX2': FEN placement has an unknown letter 'X': "
         "4k3/8/8/8/8/8/8/4KX2"},
    };
    for (const Case& c : cases) {
        try {
            Game game{std::string(c.text)};
            ADD_FAILURE() << "read '" << c.text << "' as " << game.getFEN();
        } catch (const GameException& e) {
            // The whole message is compared, so any rewording of a refusal has to be repeated in
            // the table above.
            EXPECT_EQ(e.getMessage().value_or(""), c.message) << c.text;
        }
    }
}

TEST(GameFen, FullMoveNumberAndSideFollowTheRecord) {
    Game white{Board(), Game::COLOR_WHITE};
    EXPECT_TRUE(white.getFEN().ends_with(" w KQkq - 0 1"));
    white.enterNextMove("Nf3");
    EXPECT_TRUE(white.getFEN().ends_with(" b KQkq - 1 1"));
    white.enterNextMove("Nf6");
    EXPECT_TRUE(white.getFEN().ends_with(" w KQkq - 2 2"));

    // With Black to move first, the count starts at 1 although no move was entered, as if White's
    // half of move 1 had been played. One move by Black therefore leads to full move 2.
    Game black{Board(), Game::COLOR_BLACK};
    EXPECT_EQ(black.getMoveCount(), 1);
    EXPECT_TRUE(black.getFEN().ends_with(" b KQkq - 0 1"));
    black.enterNextMove("e5");
    EXPECT_TRUE(black.getFEN().ends_with(" w KQkq e6 0 2"));

    Game read{std::string("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 30")};
    // The count is in half-moves from the start of the numbering: 29 full moves make 58, plus
    // White's half of move 30 gives 59. Castling makes it 60, which is written as White to move at
    // number 31.
    EXPECT_EQ(read.getMoveCount(), 59);
    EXPECT_EQ(read.getInitialColorToMove(), Game::COLOR_BLACK);
    read.enterNextMove("O-O");
    EXPECT_EQ(read.getMoveCount(), 60);
    EXPECT_EQ(read.getFEN(), "r4rk1/8/8/8/8/8/8/R3K2R w KQ - 1 31");
}

TEST(GameFen, HalfMoveClockCountsFromTheReadClockUntilACaptureOrPawnMove) {
    Game game{std::string("4k3/8/8/3p4/8/8/4P3/1N2K3 w - - 7 40")};
    // The clock read from the text is kept as an offset for the moves entered later. Three quiet
    // moves give 7 + 3 = 10, and Kc6 makes it 11.
    EXPECT_EQ(game.getHistoryHitMoveOffset(), 7);
    play(game, {"Nc3", "Kd7", "Nb5"});
    EXPECT_TRUE(game.getFEN().ends_with(" 10 41")) << game.getFEN();
    play(game, {"Kc6"});
    EXPECT_TRUE(game.getFEN().ends_with(" 11 42")) << game.getFEN();
    // The pawn move sets the clock to 0, and the read offset of 7 must not be added again from
    // here on. The capture on b5 gives 0 once more, then two king moves give 2.
    play(game, {"e4"});
    EXPECT_TRUE(game.getFEN().ends_with(" 0 42")) << game.getFEN();
    play(game, {"Kxb5"});
    EXPECT_TRUE(game.getFEN().ends_with(" 0 43")) << game.getFEN();
    play(game, {"Kd2", "Kc4"});
    EXPECT_TRUE(game.getFEN().ends_with(" 2 44")) << game.getFEN();
    // Three take-backs remove Kc4, Kd2 and Kxb5, so the position after e4 returns with clock 0 and
    // number 42.
    game.takeBackMove();
    game.takeBackMove();
    game.takeBackMove();
    EXPECT_TRUE(game.getFEN().ends_with(" 0 42")) << game.getFEN();
    // Taking back e4 as well passes the reset, so the clock must return to 11, with the read
    // offset counted again.
    game.takeBackMove();
    EXPECT_TRUE(game.getFEN().ends_with(" 11 42")) << game.getFEN();
}

TEST(GameMoves, EnteredMovesMatchLegalMovesInAnyLetterCase) {
    Game game{Board(), Game::COLOR_WHITE};
    game.enterNextMove(MoveInput("E2", "E4"));
    EXPECT_EQ(game.getLastMove().getFrom(), "e2");
    EXPECT_EQ(game.getLastMove().getSanDescription().value_or(""), "e4");
    EXPECT_EQ(game.getCurrentColorToMove(), Game::COLOR_BLACK);
    // There is one board more than there are moves, because the starting position is stored too.
    EXPECT_EQ(game.getHistoryBoards().size(), 2u);
    EXPECT_EQ(game.getHistoryMoves().size(), 1u);

    // The stored move is the record's own: the input's score does not come along.
    MoveInput scored("e7", "e5");
    scored.setScore(40);
    game.enterNextMove(scored);
    EXPECT_FALSE(game.getLastMove().isScored());
}

TEST(GameMoves, IllegalMovesLeaveTheRecordUnchanged) {
    Game game{Board(), Game::COLOR_WHITE};
    play(game, {"e4", "e5"});
    const std::string before = game.getFEN();
    // In order: a blocked pawn, a king going two squares forward, a pawn of the side not to move,
    // squares off the board, empty names, and a legal knight move with a promotion piece. The last
    // shows that the promotion code is part of the match.
    const MoveInput illegal[] = {MoveInput("e4", "e5"), MoveInput("e1", "e3"),
                                 MoveInput("e7", "e6"), MoveInput("i2", "i4"),
                                 MoveInput("", ""),     MoveInput("g1", "f3", Board::PIECE_QUEEN)};
    for (const MoveInput& move : illegal) {
        try {
            game.enterNextMove(move);
            ADD_FAILURE() << move.getFrom() << move.getTo();
        } catch (const GameIllegalMoveException& e) {
            EXPECT_EQ(e.getMessage().value_or(""), "Illegal move!");
        }
    }
    // SAN that is well formed but not playable is mixed with text that is no SAN at all. The byte
    // 0xff is negative where char is signed, so character handling has to cope with that.
    const char* sans[] = {"e5", "Ke3", "Nf6", "O-O", "", "xe5", "Qh4e1", "\xff"};
    for (const char* san : sans) {
        EXPECT_THROW(game.enterNextMove(std::string(san)), GameControllerException) << san;
    }
    // The FEN shows that position, side and counters are unchanged, and the move count below shows
    // that no refused entry was stored.
    EXPECT_EQ(game.getFEN(), before);
    EXPECT_EQ(game.getHistoryMoves().size(), 2u);
}

TEST(GameMoves, PromotionsNeedThePieceCode) {
    Game game{std::string("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1")};
    // The question is asked without a piece code, so a caller can find out that a piece must be
    // chosen before entering the move. Entering the same input without a code is refused as
    // illegal.
    EXPECT_TRUE(game.isPromotionMove(MoveInput("b7", "b8")));
    EXPECT_TRUE(game.isPromotionMove(MoveInput("B7", "B8")));
    EXPECT_FALSE(game.isPromotionMove(MoveInput("e1", "e2")));
    EXPECT_THROW(game.enterNextMove(MoveInput("b7", "b8")), GameIllegalMoveException);
    game.enterNextMove(MoveInput("b7", "b8", Board::PIECE_QUEEN));
    // The new queen checks along the eighth rank, as c8 and d8 are empty, hence the plus sign.
    EXPECT_EQ(game.getLastMove().getSanDescription().value_or(""), "b8=Q+");
    EXPECT_EQ(game.getFEN(), "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1");

    const Game start{Board(), Game::COLOR_WHITE};
    for (const Move& move : start.getCurrentLegalMoves()) {
        EXPECT_FALSE(start.isPromotionMove(MoveInput(move.getFrom(), move.getTo())));
    }
}

TEST(GameMoves, TakeBackRestoresThePositionAndTheSide) {
    Game game{Board(), Game::COLOR_WHITE};
    // With no moves entered, taking back does nothing and does not throw, whereas asking for the
    // last move does throw.
    game.takeBackMove();
    EXPECT_EQ(game.getFEN(), START);
    EXPECT_EQ(game.getHistoryBoards().size(), 1u);
    EXPECT_THROW(game.getLastMove(), GameException);

    game.enterNextMove("d4");
    const Board& first = game.getHistoryBoards().front();
    game.takeBackMove();
    EXPECT_EQ(game.getFEN(), START);
    EXPECT_EQ(game.getCurrentColorToMove(), Game::COLOR_WHITE);
    // Comparing addresses shows that the current board is again the stored first board itself, not
    // an equal copy.
    EXPECT_EQ(&game.getCurrentBoard(), &first);
    EXPECT_TRUE(game.getHistoryMoves().empty());
    EXPECT_THROW(game.getLastMove(), GameException);
    game.takeBackMove();
    EXPECT_EQ(game.getFEN(), START);
}

TEST(GameMoves, StoredBoardsStayValidWhileMovesAreAdded) {
    Game game{Board(), Game::COLOR_WHITE};
    // Callers may hold references into the record while it grows. A container that moves its
    // elements when it grows, such as a vector, would leave this reference and the one to the
    // first move dangling.
    const Board& first = game.getCurrentBoard();
    const Board copy = first;
    play(game, {"e4"});
    const Move& firstMove = game.getLastMove();
    // The knights go out and back, Black first because White has just played e4. This adds 160
    // moves and repeats positions with the clock far above 100, and the record goes on accepting
    // moves.
    for (int i = 0; i < 40; ++i) {
        play(game, {"Nf6", "Nf3", "Ng8", "Ng1"});
    }
    EXPECT_EQ(first, copy);
    EXPECT_EQ(&game.getHistoryBoards().front(), &first);
    EXPECT_EQ(&game.getHistoryMoves().front(), &firstMove);
    EXPECT_EQ(firstMove.getSanDescription().value_or(""), "e4");
}

TEST(GameMoves, CloneIsIndependent) {
    Game game{Board(), Game::COLOR_WHITE};
    play(game, {"e4", "e5"});
    // Each game then changes on its own: the clone grows to three moves while the source shrinks
    // to one.
    Game copy = game.clone();
    copy.enterNextMove("Nf3");
    game.takeBackMove();
    EXPECT_EQ(copy.getHistoryMoves().size(), 3u);
    EXPECT_EQ(game.getHistoryMoves().size(), 1u);
    EXPECT_EQ(copy.getFEN(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
}

TEST(GameMoves, AnUnknownColourIsRejected) {
    EXPECT_THROW(Game(Board(), 0), GameException);
    EXPECT_THROW(Game(Board(), 2), GameException);
}

TEST(GameLogging, FineLevelLogsTheMoveTheBoardAndTheFen) {
    using pelworth::lib::logging::Level;
    using pelworth::lib::logging::Logger;
    // Clears levels and handlers that other tests may have left, so that the quiet game below
    // really runs at the default level.
    Logger::resetAll();
    auto handler = std::make_shared<pelworth::tests::LogRecorder>();
    auto& logger = Logger::getLogger("pelworth.zandrell.game.game.Game");
    logger.addHandler(handler);

    Game quiet{Board(), Game::COLOR_WHITE};
    quiet.enterNextMove("e4");
    EXPECT_TRUE(handler->messages().empty());

    // The level is raised before the second game is made, because the messages checked start with
    // its initial board.
    logger.setLevel(Level::FINE);
    Game game{Board(), Game::COLOR_WHITE};
    game.enterNextMove("e4");
    // Resetting before the checks means that a failed ASSERT cannot leave the recorder attached
    // for later tests. The messages stay readable through the local shared pointer.
    Logger::resetAll();

    const std::vector<std::string> m = handler->messages();
    // The checks index two messages from the front and three from the end. At least five entries
    // keep these apart and in range, and further messages may come between them.
    ASSERT_GE(m.size(), 5u);
    EXPECT_TRUE(m[0].starts_with("Initial chessboard:\n8 BR BN BB BQ BK BB BN BR \n")) << m[0];
    EXPECT_TRUE(m[1].starts_with("Legal moves found for current position: \nNa3   \nNc3   \nNf3   \n"))
        << m[1];
    // The SAN text is padded to six characters, so "e4" is followed by four blanks, just as "Na3"
    // has three in the list of legal moves.
    EXPECT_EQ(m[m.size() - 3], "Added move to game: e4    ");
    EXPECT_TRUE(m[m.size() - 2].starts_with("Current chess board:\n8 BR")) << m[m.size() - 2];
    // A rank line starts with its number and runs from the a-file to the h-file, so the pawn on e4
    // is the fifth entry.
    EXPECT_NE(m[m.size() - 2].find("\n4 [] [] [] [] WP [] [] [] \n"), std::string::npos) << m[m.size() - 2];
    EXPECT_EQ(m[m.size() - 1],
              "Current chess board (fen):rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
}
