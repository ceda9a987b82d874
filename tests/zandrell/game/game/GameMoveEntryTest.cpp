// Entering moves into the game record: every legal move of a set of positions (the reference
// positions, the positions one ply below them and a few positions built for SAN's special cases),
// entered as SAN and as square names, is stored exactly as the annotation of all legal moves gives
// it, and texts and square pairs that are not a unique legal move fail with the same error as SAN
// reading over all annotated legal moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib/exceptions/BaseException.h"
#include "lib/logging/Handler.h"
#include "lib/logging/Level.h"
#include "lib/logging/LogRecord.h"
#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/move/MoveTools.h"

using namespace pelworth::zandrell::game;
using board::Board;
using game::Game;
using move::Move;
using move::MoveInput;
using move::MoveTools;
using pelworth::lib::exceptions::BaseException;

namespace {

// Every field of a move, its continuation included.
std::string dump(const Move& m) {
    std::string text =
        m.getFrom() + "-" + m.getTo() + " piece " + std::to_string(m.getStartingPiece()) + " promotion " +
        std::to_string(m.getPromotion()) + " scored " + std::to_string(m.isScored()) + " score " +
        std::to_string(m.getScore()) + " depth " + std::to_string(m.getScoreDepth()) + " short " +
        std::to_string(m.isCastlingShort()) + " long " + std::to_string(m.isCastlingLong()) + " strike " +
        std::to_string(m.isStrikeMove()) + " checks " + std::to_string(m.checks()) + " mates " +
        std::to_string(m.mates()) + " san " + m.getSanDescription().value_or("<none>") + " tree [";
    for (const Move& entry : m.getScoreTree()) {
        text += dump(entry) + ";";
    }
    return text + "]";
}

std::string failure() {
    return "fails " + BaseException::oneLine(std::current_exception());
}

// The legal moves of the side to move, every one annotated; fails as annotating does.
std::vector<Move> allAnnotated(const Game& game) {
    const Board& board = game.getCurrentBoard();
    const int color = game.getCurrentColorToMove();
    return MoveTools::alterMoves(chess::Chess::getLegalMoves(board, color), board, color);
}

// The annotated legal moves of a position, or the failure of annotating them.
struct Annotated {
    std::vector<Move> moves;
    std::string failure;

    explicit Annotated(const Game& game) {
        try {
            moves = allAnnotated(game);
        } catch (...) {
            failure = ::failure();
        }
    }
};

// What SAN reading over all annotated legal moves gives for the text.
std::string expectedForSan(const Annotated& legal, const std::string& san) {
    if (!legal.failure.empty()) {
        return legal.failure;
    }
    try {
        return "enters " + dump(MoveTools::alterCheckSanMove(san, legal.moves));
    } catch (...) {
        return failure();
    }
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The first annotated legal move with the square names (any letter case) and promotion.
std::string expectedForInput(const Annotated& legal, const MoveInput& input) {
    if (!legal.failure.empty()) {
        return legal.failure;
    }
    for (const Move& m : legal.moves) {
        if (sameName(m.getFrom(), input.getFrom()) && sameName(m.getTo(), input.getTo()) &&
            m.getPromotion() == input.getPromotion()) {
            return "enters " + dump(m);
        }
    }
    return "fails GameIllegalMoveException: Illegal move!";
}

// What the record does with the entry: the stored move, or the error (the record then unchanged).
template <typename Entry> std::string entered(const Game& game, const Entry& entry) {
    Game copy = game;
    try {
        copy.enterNextMove(entry);
    } catch (...) {
        const std::string text = failure();
        EXPECT_EQ(copy.getHistoryMoves().size(), game.getHistoryMoves().size()) << text;
        return text;
    }
    EXPECT_EQ(copy.getHistoryMoves().size(), game.getHistoryMoves().size() + 1);
    return "enters " + dump(copy.getLastMove());
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Texts that are near a legal move's SAN but may denote none, one or several moves.
std::vector<std::string> variants(const std::string& san) {
    std::vector<std::string> texts{san, lower(san), upper(san), san + "+", san + "#", "x" + san};
    std::string bare = san;
    if (!bare.empty() && (bare.back() == '+' || bare.back() == '#')) {
        bare.pop_back();
        texts.push_back(bare);
    }
    if (const auto equals = bare.find('='); equals != std::string::npos) {
        texts.push_back(bare.substr(0, equals));
        texts.push_back(bare.substr(0, equals) + bare.substr(equals + 1));
    }
    if (const auto capture = bare.find('x'); capture != std::string::npos) {
        texts.push_back(bare.substr(0, capture) + bare.substr(capture + 1));
    }
    if (bare.size() > 2) {
        texts.push_back(bare.substr(1));
    }
    return texts;
}

const std::vector<std::string> FIXED_TEXTS{"",
                                           "e",
                                           "x",
                                           "0-0",
                                           "0-0-0",
                                           "O-O",
                                           "O-O-O",
                                           "O-O+",
                                           "O-O#",
                                           "O-O-O#",
                                           "O-Ox",
                                           "xd5",
                                           "Nf3",
                                           "nf3",
                                           "N3",
                                           "e8",
                                           "e8=Q",
                                           "e8=q",
                                           "e8=X",
                                           "e8=",
                                           "=Q",
                                           "Zf3",
                                           "e4",
                                           "E4",
                                           "e5",
                                           "ed6",
                                           "exd6",
                                           "dxe5",
                                           "Qh4e1",
                                           "Qhe1",
                                           "Q4e1",
                                           "e2e4",
                                           "P e4",
                                           "Pe4",
                                           "e4 ",
                                           "Nf3+#",
                                           "Kxe8",
                                           "K?e2",
                                           "Ke",
                                           "R1e4",
                                           "R8e4",
                                           "Nbd2",
                                           "cxd5",
                                           "exf8=Q+",
                                           "e9",
                                           "i4",
                                           "Bb5+",
                                           "O-O-O-O",
                                           "Nbxd2",
                                           "Q@e1",
                                           "abcdefghijklmnop",
                                           "\xc3\xa9"
                                           "4",
                                           "Ra8#"};

// Compares entering every legal move (as SAN and as square names) and the fixed texts with the
// annotation of all legal moves; with near, the texts and square pairs near every move too.
void checkPosition(const Game& game, const std::string& where, bool near = true) {
    const Annotated legal(game);
    std::set<std::string> texts(FIXED_TEXTS.begin(), FIXED_TEXTS.end());
    for (const Move& m : legal.moves) {
        const std::string& san = *m.getSanDescription();
        EXPECT_EQ(entered(game, san), "enters " + dump(m)) << san << " at " << where;
        EXPECT_EQ(entered(game, MoveInput(m.getFrom(), m.getTo(), m.getPromotion())), "enters " + dump(m))
            << san << " at " << where;
        if (!near) {
            continue;
        }
        for (const std::string& text : variants(san)) {
            texts.insert(text);
        }

        const MoveInput inputs[] = {
            MoveInput(upper(m.getFrom()), upper(m.getTo()), m.getPromotion()),
            MoveInput(m.getFrom(), m.getTo(), m.getPromotion() == 0 ? Board::PIECE_QUEEN : 0),
            MoveInput(m.getTo(), m.getFrom(), 0),
        };
        for (const MoveInput& input : inputs) {
            EXPECT_EQ(entered(game, input), expectedForInput(legal, input))
                << input.getFrom() << input.getTo() << " " << input.getPromotion() << " at " << where;
        }
    }
    if (legal.moves.empty()) {
        const MoveInput input("e1", "d1", 0);
        EXPECT_EQ(entered(game, input), expectedForInput(legal, input)) << where;
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(entered(game, text), expectedForSan(legal, text)) << "'" << text << "' at " << where;
    }
}

std::vector<std::string> referenceFens() {
    std::ifstream in(std::string(PEL_TEST_DATA_DIR) + "/perft.tsv");
    std::vector<std::string> fens;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        std::string fen;
        std::getline(fields, name, '\t');
        std::getline(fields, fen, '\t');
        fens.push_back(fen);
    }
    return fens;
}

// Positions made for SAN's special cases: rivals on a file, a rank and both, promotions with
// capture and check, en passant from both sides, castling with check, mates, stalemate.
const std::vector<std::string> SPECIAL_FENS{
    "2k5/8/8/8/4Q2Q/8/8/K6Q w - - 0 1",         "4R3/7k/8/8/8/5N2/8/1N2R1K1 w - - 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R w KQkq - 0 1", "r3k2r/1P6/8/8/8/8/6p1/R3K2R b KQkq - 0 1",
    "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1",       "4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1",
    "5k2/8/8/8/8/8/8/4K2R w K - 0 1",           "r3k3/8/8/8/8/8/8/3K4 b q - 0 1",
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "5b2/6P1/8/8/8/8/8/K6k w - - 0 1",          "1r5k/P7/8/8/8/8/8/K7 w - - 0 1",
};

} // namespace

TEST(GameMoveEntry, EveryMoveOfTheReferencePositionsAndTheirChildren) {
    long positions = 0;
    for (const std::string& fen : referenceFens()) {
        const Game game(fen);
        checkPosition(game, fen);
        ++positions;
        for (const Move& m : allAnnotated(game)) {
            Game child = game;
            child.enterNextMove(MoveInput(m.getFrom(), m.getTo(), m.getPromotion()));
            checkPosition(child, fen + " then " + *m.getSanDescription(), positions % 4 == 0);
            ++positions;
        }
    }
    EXPECT_GT(positions, 150);
}

TEST(GameMoveEntry, EveryMoveOfThePositionsForSanSpecialCases) {
    for (const std::string& fen : SPECIAL_FENS) {
        checkPosition(Game(fen), fen);
    }
}

// Boards no game reaches, where annotating the legal moves fails: the entry fails as that does.
TEST(GameMoveEntry, BoardsWhereAnnotatingFailsFailTheSameWay) {
    const std::vector<std::string> placements{
        "4k3/8/8/8/8/8/4R3/4K3",  // the black king can be captured
        "8/8/8/8/8/8/4R3/4K3",    // no black king
        "k1k5/8/8/8/8/8/4R3/4K3", // two black kings
        "8/8/8/8/8/8/4R3/8",      // no white king
    };
    for (const std::string& placement : placements) {
        const Game game(Board(placement), Game::COLOR_WHITE);
        checkPosition(game, placement);
        EXPECT_NE(Annotated(game).failure, "") << placement;
    }
}

TEST(GameMoveEntry, AtFineLevelBothFormsLogTheLegalMovesAndEnterTheSameMoves) {
    using pelworth::lib::logging::Level;
    using pelworth::lib::logging::Logger;
    const Game start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const std::vector<Move> legal = allAnnotated(start);

    Logger::resetAll();
    auto handler = std::make_shared<pelworth::tests::LogRecorder>();
    auto& logger = Logger::getLogger("pelworth.zandrell.game.game.Game");
    logger.addHandler(handler);
    logger.setLevel(Level::FINE);
    std::vector<std::string> bySan;
    std::vector<std::string> byInput;
    for (const Move& m : legal) {
        bySan.push_back(entered(start, *m.getSanDescription()));
        byInput.push_back(entered(start, MoveInput(m.getFrom(), m.getTo(), m.getPromotion())));
    }
    const std::string rejected = entered(start, std::string("e5"));
    const std::string illegal = entered(start, MoveInput("e2", "e5", 0));
    Logger::resetAll();

    for (std::size_t i = 0; i < legal.size(); ++i) {
        EXPECT_EQ(bySan[i], "enters " + dump(legal[i]));
        EXPECT_EQ(byInput[i], "enters " + dump(legal[i]));
    }
    EXPECT_EQ(rejected, "fails GameIllegalMoveException: No unique move found. 0");
    EXPECT_EQ(illegal, "fails GameIllegalMoveException: Illegal move!");
    long legalLines = 0;
    for (const std::string& message : handler->messages()) {
        if (message.starts_with("Legal moves found for current position: \nNa3   \nNc3   \nNf3   \n")) {
            ++legalLines;
        }
    }
    // One line for each of the 2 x 20 entries, the rejected text and the illegal move.
    EXPECT_EQ(legalLines, 42);
}
