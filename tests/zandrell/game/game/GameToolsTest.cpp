// The end-of-game rules: mate, stalemate, check, threefold repetition of the whole square array and
// the fifty-move rule over the record's own plies, in their fixed order; and the state codes.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameException.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/game/GameTools.h"
#include "zandrell/game/move/Move.h"

using namespace pelworth::zandrell::game;
using board::Board;
using game::Game;
using game::GameException;
using game::GameState;
using game::GameTools;
using move::Move;

namespace {

// Checks the verdict on a position in two ways: by playing games and asking the record for its
// state, and by handing hand-built board histories straight to the static rules. Hand-built
// histories reach cases that play would hardly produce, such as one board repeated 101 times. The
// repetition and fifty-move rules read the board history, while mate, stalemate and check need
// just one board and the colour concerned. The SAN helper enters moves in order, each against the
// position left by the one before, and throws at the first that is not legal.
void play(Game& game, const std::vector<std::string>& sans) {
    for (const std::string& san : sans) {
        game.enterNextMove(san);
    }
}

// The state is worked out for the position now on the board and the side to move in it.
int stateOf(const Game& game) {
    return game.getCurrentGameState().getState();
}

} // namespace

TEST(GameStateCodes, PredicatesTable) {
    struct Case {
        int state;
        bool open, check, whiteMates, blackMates, stale, material, three, fifty;
    };
    // Each row states all eight answers, so a predicate that is true for too many codes fails as
    // surely as one that misses its own. A check is not an end: both check codes count as open.
    const Case cases[] = {
        {GameState::STATE_GAME_OPEN, true, false, false, false, false, false, false, false},
        {GameState::STATE_WHITE_CHECKS, true, true, false, false, false, false, false, false},
        {GameState::STATE_BLACK_CHECKS, true, true, false, false, false, false, false, false},
        {GameState::STATE_WHITE_MATES, false, false, true, false, false, false, false, false},
        {GameState::STATE_BLACK_MATES, false, false, false, true, false, false, false, false},
        {GameState::STATE_REMIS_BY_STALE_MATE, false, false, false, false, true, false, false, false},
        {GameState::STATE_REMIS_BY_MATERIAL, false, false, false, false, false, true, false, false},
        {GameState::STATE_REMIS_BY_THREE, false, false, false, false, false, false, true, false},
        {GameState::STATE_REMIS_BY_FIFTY, false, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const GameState s(c.state);
        EXPECT_EQ(s.getState(), c.state);
        EXPECT_EQ(s.gameOpen(), c.open) << c.state;
        EXPECT_EQ(s.isCheck(), c.check) << c.state;
        EXPECT_EQ(s.whiteMates(), c.whiteMates) << c.state;
        EXPECT_EQ(s.blackMates(), c.blackMates) << c.state;
        EXPECT_EQ(s.remisByStaleMate(), c.stale) << c.state;
        EXPECT_EQ(s.remisByMaterial(), c.material) << c.state;
        EXPECT_EQ(s.remisByThree(), c.three) << c.state;
        EXPECT_EQ(s.remisByFifty(), c.fifty) << c.state;
    }
    GameState s;
    EXPECT_EQ(s.getState(), 0);
    // The plain number ties the repetition draw to the code 22, which the named constants in the
    // table would not do.
    s.setState(22);
    EXPECT_TRUE(s.remisByThree());
}

TEST(GameToolsColours, SwitchColor) {
    EXPECT_EQ(GameTools::switchColor(-1), 1);
    EXPECT_EQ(GameTools::switchColor(1), -1);
    // Anything other than 1 and -1 must throw. Simply negating the value would pass 2 through as
    // -2 and leave 0 unchanged.
    for (const int color : {0, 2, -2, 8}) {
        try {
            GameTools::switchColor(color);
            ADD_FAILURE() << color;
        } catch (const GameException& e) {
            EXPECT_EQ(e.getMessage().value_or(""), "Unknown play color");
        }
    }
}

TEST(GameEnd, FoolsMateIsWonByBlack) {
    Game game{Board(), Game::COLOR_WHITE};
    play(game, {"f3", "e5", "g4"});
    EXPECT_EQ(stateOf(game), GameState::STATE_GAME_OPEN);
    game.enterNextMove("Qh4#");
    EXPECT_EQ(game.getLastMove().getSanDescription().value_or(""), "Qh4#");
    EXPECT_TRUE(game.getLastMove().mates());
    const GameState state = game.getCurrentGameState();
    // The code names the side that gives mate, while isMate takes the side that suffers it: White
    // is to move and mated, so Black wins.
    EXPECT_EQ(state.getState(), GameState::STATE_BLACK_MATES);
    EXPECT_TRUE(state.blackMates());
    EXPECT_FALSE(state.gameOpen());
    EXPECT_TRUE(game.getCurrentLegalMoves().empty());
    EXPECT_TRUE(GameTools::isMate(game.getCurrentBoard(), Game::COLOR_WHITE));
    // Mate and stalemate both mean that no legal move is left; only the check tells them apart, so
    // they cannot both hold.
    EXPECT_FALSE(GameTools::isStaleMate(game.getCurrentBoard(), Game::COLOR_WHITE));
}

TEST(GameEnd, ScholarsMateIsWonByWhite) {
    Game game{Board(), Game::COLOR_WHITE};
    play(game, {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6"});
    game.enterNextMove("Qxf7#");
    EXPECT_EQ(stateOf(game), GameState::STATE_WHITE_MATES);
}

TEST(GameEnd, CheckAndStalemate) {
    Game check{Board(), Game::COLOR_WHITE};
    // With the f-pawn gone from f7, the queen on h5 reaches e8 through g6 and f7. Black can still
    // block with the g-pawn, so this is check and not mate.
    play(check, {"e4", "f6", "Qh5+"});
    EXPECT_EQ(stateOf(check), GameState::STATE_WHITE_CHECKS);
    EXPECT_TRUE(check.getCurrentGameState().isCheck());
    EXPECT_TRUE(GameTools::isInCheck(check.getCurrentBoard(), Game::COLOR_BLACK));

    Game stale{std::string("7k/5Q2/8/6K1/8/8/8/8 w - - 0 1")};
    // From g6 the king guards the queen on f7, which covers g8, g7 and h7 but not h8. Black has no
    // move and is not in check.
    stale.enterNextMove("Kg6");
    EXPECT_EQ(stateOf(stale), GameState::STATE_REMIS_BY_STALE_MATE);
    EXPECT_TRUE(GameTools::isStaleMate(stale.getCurrentBoard(), Game::COLOR_BLACK));
    EXPECT_FALSE(GameTools::isMaterialRemis(stale.getCurrentBoard()));
}

// Insufficient material does not end the game here: with two kings alone the material rule answers
// no and the state stays open.
TEST(GameEnd, BareKingsAreNoDraw) {
    const Game game{std::string("8/8/4k3/8/8/3K4/8/8 w - - 0 1")};
    EXPECT_EQ(stateOf(game), GameState::STATE_GAME_OPEN);
    EXPECT_FALSE(GameTools::isMaterialRemis(game.getCurrentBoard()));
}

// Both knights are out and have moved at plies 2, 6 and 10, which makes the third occurrence at
// ply 10. Going by the pieces' places alone, the starting position would stand for the third time
// at ply 8 already.
TEST(GameEnd, KnightShuffleRepeatsTheSecondPositionAtPlyTen) {
    Game game{Board(), Game::COLOR_WHITE};
    const std::vector<std::string> shuffle = {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3",
                                              "Nf6", "Ng1", "Ng8", "Nf3", "Nf6"};
    for (std::size_t ply = 1; ply <= shuffle.size(); ++ply) {
        game.enterNextMove(shuffle[ply - 1]);
        EXPECT_EQ(stateOf(game), ply == 10 ? GameState::STATE_REMIS_BY_THREE : GameState::STATE_GAME_OPEN)
            << "ply " << ply;
    }
    EXPECT_TRUE(GameTools::isThreeRemis(game.getHistoryBoards()));
    // The starting position never comes back: its pieces carry no moved flag.
    const std::deque<Board>& boards = game.getHistoryBoards();
    for (std::size_t i = 1; i < boards.size(); ++i) {
        EXPECT_NE(boards[i], boards[0]) << i;
    }
    // The same squares a different number of plies apart (other side to move) do not count.
    game.takeBackMove();
    // At ply 9 the position has occurred just twice, at plies 5 and 9. Ply 1 looks the same, but
    // the black knight had not moved yet.
    EXPECT_FALSE(GameTools::isThreeRemis(game.getHistoryBoards()));
}

TEST(GameEnd, RepetitionComparesTheWholeSquareArray) {
    Game game{Board(), Game::COLOR_WHITE};
    game.enterNextMove("e4");
    const Board afterE4 = game.getCurrentBoard();
    game.enterNextMove("Nf6");
    const Board other = game.getCurrentBoard();
    // The double step must have set the field; otherwise clearing it to -1 below would change
    // nothing and the check would prove nothing.
    ASSERT_EQ(afterE4.getBoardArray()[Board::IDX_ENPASSANT_FIELD], 45);

    // The last board is compared with those an even number of plies back: indices 4, 2 and 0
    // match, which makes three. The variants below alter one of these, leaving two.
    const std::deque<Board> same{afterE4, other, afterE4, other, afterE4};
    EXPECT_TRUE(GameTools::isThreeRemis(same));

    // The same squares without the en-passant chance, or with one piece's moved flag different.
    Board noEnPassant = afterE4;
    noEnPassant.getBoardArray()[Board::IDX_ENPASSANT_FIELD] = -1;
    EXPECT_FALSE(GameTools::isThreeRemis({noEnPassant, other, afterE4, other, afterE4}));
    Board rookMoved = afterE4;
    rookMoved.setMoveField(21);
    EXPECT_FALSE(GameTools::isThreeRemis({afterE4, other, rookMoved, other, afterE4}));
    // Equal boards an odd number of plies apart have different sides to move.
    EXPECT_FALSE(GameTools::isThreeRemis({afterE4, other, afterE4, other, afterE4, afterE4}));
    // Histories too short to hold a repetition, even an empty one, must give a plain no.
    EXPECT_FALSE(GameTools::isThreeRemis({afterE4}));
    EXPECT_FALSE(GameTools::isThreeRemis({}));
}

TEST(GameEnd, OrderOfTheRulesOnTheSameBoards) {
    const Game staleGame{std::string("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1")};
    const Board stale = staleGame.getCurrentBoard();
    Game mateGame{Board(), Game::COLOR_WHITE};
    play(mateGame, {"f3", "e5", "g4", "Qh4#"});
    const Board mate = mateGame.getCurrentBoard();

    // Repeats one board to make a history of the wanted length. Equal neighbours differ by neither
    // a capture nor a pawn move, so every step counts as quiet, and from five boards on the
    // repetition rule holds as well.
    auto verdict = [](const Board& board, std::size_t count, int color) {
        const std::deque<Board> boards(count, board);
        return GameTools::getCurrentGameState(boards, boards.back(), color).getState();
    };
    // The same stalemate is outranked first by repetition and then by the fifty-move rule, and
    // mate outranks even that. The switch comes between 100 and 101 boards, because 100 boards
    // hold only 99 plies.
    EXPECT_EQ(verdict(stale, 1, Game::COLOR_BLACK), GameState::STATE_REMIS_BY_STALE_MATE);
    EXPECT_EQ(verdict(stale, 5, Game::COLOR_BLACK), GameState::STATE_REMIS_BY_THREE);
    EXPECT_EQ(verdict(stale, 100, Game::COLOR_BLACK), GameState::STATE_REMIS_BY_THREE);
    EXPECT_EQ(verdict(stale, 101, Game::COLOR_BLACK), GameState::STATE_REMIS_BY_FIFTY);
    EXPECT_EQ(verdict(mate, 101, Game::COLOR_WHITE), GameState::STATE_BLACK_MATES);
    // Plies are the steps between boards, so n boards give n - 1 of them and a single board gives
    // 0.
    EXPECT_EQ(GameTools::countQuietPlies(std::deque<Board>(101, stale)), 100);
    EXPECT_EQ(GameTools::countQuietPlies(std::deque<Board>(1, stale)), 0);
}

TEST(GameEnd, QuietPlies) {
    struct Case {
        const char* fen;
        const char* san;
        bool quiet;
    };
    // A ply is quiet when it neither captures nor moves a pawn. Castling is quiet although two
    // pieces move; en passant and promotion are not, although the first captures on an empty
    // square and the second leaves no pawn behind.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3", true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", true},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4", false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "a3", false},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "exd5", false},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", false},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=Q+", false},
        {"r3k3/8/8/8/8/8/8/R3K3 w Qq - 0 1", "Rxa8+", false},
    };
    for (const Case& c : cases) {
        Game game{std::string(c.fen)};
        game.enterNextMove(c.san);
        // One move gives exactly two boards, so the count over the whole history must agree with
        // the verdict on the single pair.
        const std::deque<Board>& b = game.getHistoryBoards();
        EXPECT_EQ(GameTools::isQuietPly(b[0], b[1]), c.quiet) << c.san;
        EXPECT_EQ(GameTools::countQuietPlies(b), c.quiet ? 1 : 0) << c.san;
    }
}

namespace {

// Plays quiet plies in which no position comes a third time: the white king and the black knight walk on
// ranks 1 to 4 of the files b to h, while the rook on a1 and Black's king and pawns stay; so Ra8
// stays mate all along. Returns the move chosen for each ply.
std::vector<std::string> quietWalk(Game& game, int plies) {
    // Counts how often each position has occurred, for this call only: a second walk on the same
    // game starts afresh.
    std::map<std::string, int> seen;
    std::vector<std::string> played;
    const std::string start = game.getFEN();
    // The key is the FEN text up to its second blank, that is placement and side, such as
    // "7k/5ppp/8/8/8/8/8/R3K1n1 b". It leaves out moved flags, so it is coarser than the
    // repetition rule, and a key seen at most twice cannot hide a threefold repetition.
    ++seen[start.substr(0, start.find(' ', start.find(' ') + 1))];
    for (int ply = 0; ply < plies; ++ply) {
        bool moved = false;
        for (const Move& move : game.getCurrentLegalMoves()) {
            const char file = move.getTo()[0];
            const char rank = move.getTo()[1];
            // Captures and pawn moves would restart the count and a mate would end the game.
            // Keeping off the a-file leaves the rook's path open, and a knight no higher than rank
            // 4 cannot reach rank 8 in one move to block the check.
            if (move.isStrikeMove() || move.getStartingPiece() == Board::PIECE_PAWN || move.mates() ||
                move.getFrom() == "a1" || file == 'a' || rank > '4') {
                continue;
            }
            // The move is tried on a clone, so a position that turns out to be used up leaves the
            // real record untouched.
            Game trial = game.clone();
            trial.enterNextMove(*move.getSanDescription());
            const std::string fen = trial.getFEN();
            const std::string key = fen.substr(0, fen.find(' ', fen.find(' ') + 1));
            // Looking up a new key creates it with count 0. Two visits are allowed; a move leading
            // to a third is passed over for the next legal one.
            if (seen[key] >= 2) {
                continue;
            }
            ++seen[key];
            game.enterNextMove(*move.getSanDescription());
            played.push_back(*move.getSanDescription());
            moved = true;
            // The list belongs to the position before the move just entered, so the loop must stop
            // here.
            break;
        }
        if (!moved) {
            // Reports the failure without throwing; the caller still gets the moves played so far.
            ADD_FAILURE() << "the walk is stuck at ply " << ply;
            break;
        }
    }
    return played;
}

} // namespace

TEST(GameEnd, HundredQuietPliesDrawUnlessTheLastMoveMates) {
    Game game{std::string("7k/5ppp/8/8/8/8/8/R3K1n1 b - - 0 1")};
    quietWalk(game, 99);
    // A walk that got stuck would make the checks below meaningless, so the test stops here.
    ASSERT_EQ(game.getHistoryMoves().size(), 99u);
    EXPECT_TRUE(game.getCurrentGameState().gameOpen());
    EXPECT_FALSE(GameTools::isFiftyRemis(game.getCurrentBoard(), game.getHistoryBoards()));
    EXPECT_NE(game.getFEN().find(" w - - 99 "), std::string::npos) << game.getFEN();

    // Both endings start from the same 99 plies: the clone plays one more quiet move and is drawn,
    // the original mates.
    Game drawn = game.clone();
    quietWalk(drawn, 1);
    EXPECT_EQ(stateOf(drawn), GameState::STATE_REMIS_BY_FIFTY);
    EXPECT_TRUE(drawn.getCurrentGameState().remisByFifty());

    // The rook move is also the hundredth quiet ply, so both rules apply and mate must win.
    game.enterNextMove("Ra8#");
    EXPECT_EQ(stateOf(game), GameState::STATE_WHITE_MATES);
}

TEST(GameEnd, TheClockReadFromFenDoesNotCount) {
    Game game{std::string("7k/5ppp/8/8/8/8/8/R3K1n1 b - - 95 1")};
    quietWalk(game, 10);
    // The written clock adds the 95 from the text to the 10 plies played and passes 100. The
    // fifty-move rule counts steps between stored boards, finds 10, and leaves the game open.
    EXPECT_NE(game.getFEN().find(" - - 105 "), std::string::npos) << game.getFEN();
    EXPECT_TRUE(game.getCurrentGameState().gameOpen());
}
