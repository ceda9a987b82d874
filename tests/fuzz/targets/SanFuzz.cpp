// SAN reader on a set of positions: the first byte picks the position, the rest is a line of move
// texts separated by white space, entered one after the other. A text the reader accepts denotes
// a legal move that fits the text (piece, target square, promotion, castling side,
// disambiguation); the game record enters the same move; a refused text is refused by the game
// record too and leaves it unchanged. Every position reached keeps the FEN and SAN round trips.

// g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string, which the messages here use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "fuzz/support/ChessChecks.h"
#include "fuzz/support/FuzzTarget.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/move/MoveException.h"
#include "zandrell/game/move/MoveTools.h"

namespace {

using pelworth::tests::fuzz::fail;
using pelworth::tests::fuzz::printable;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::game::Game;
using pelworth::zandrell::game::game::GameIllegalMoveException;
using pelworth::zandrell::game::move::Move;
using pelworth::zandrell::game::move::MoveException;
using pelworth::zandrell::game::move::MoveTools;

// Positions with castling both ways, en passant, promotions (with and without capture, by both
// sides), pinned pieces and rivals that need a file, a rank or a whole square to tell them apart.
constexpr std::array positions = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/Pp2P3/2N2Q1p/1PPBBPPP/R3K2R b KQkq a3 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "7k/8/8/3Q1Q2/8/3Q1Q2/8/K7 w - - 0 1",
    "1n2k1n1/8/8/1N3N2/8/1N3N2/8/4K3 w - - 0 1",
    "r1b1k2r/1P4P1/8/8/8/8/1p4p1/R1B1K2R w KQkq - 0 1",
    "r1b1k2r/1P4P1/8/8/8/8/1p4p1/R1B1K2R b KQkq - 0 1",
    "4k3/8/8/2R3R1/8/8/2R5/4K3 w - - 0 1",
    "4k3/8/8/8/4q3/8/4R3/4K3 w - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1",
};

constexpr std::size_t MAX_TOKENS = 48;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string> splitTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    for (const char c : text) {
        if (isSpace(c)) {
            if (!current.empty()) {
                tokens.push_back(current);
                current.clear();
            }
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        tokens.push_back(current);
    }
    if (tokens.size() > MAX_TOKENS) {
        tokens.resize(MAX_TOKENS);
    }
    return tokens;
}

int32_t pieceOfLetter(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'k':
        return Board::PIECE_KING;
    case 'q':
        return Board::PIECE_QUEEN;
    case 'r':
        return Board::PIECE_ROOK;
    case 'b':
        return Board::PIECE_BISHOP;
    case 'n':
        return Board::PIECE_KNIGHT;
    case 'p':
        return Board::PIECE_PAWN;
    default:
        return -1;
    }
}

char lowerChar(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The accepted move must be what the text says, read here independently of the reader.
void checkFitsText(const std::string& san, const Move& move) {
    const std::string what = "\"" + printable(san) + "\" accepted as " + move.getFrom() + move.getTo();
    if (san.starts_with("O-O-O")) {
        PEL_FUZZ_CHECK(move.isCastlingLong(), what);
        return;
    }
    if (san.starts_with("O-O")) {
        PEL_FUZZ_CHECK(move.isCastlingShort(), what);
        return;
    }
    std::string text = san;
    if (text.back() == '+' || text.back() == '#') {
        text.pop_back();
    }
    int32_t promotion = 0;
    if (text.size() >= 2 && text[text.size() - 2] == '=') {
        promotion = pieceOfLetter(text.back());
        text.resize(text.size() - 2);
    }
    PEL_FUZZ_CHECK(move.getPromotion() == promotion, what + " (promotion)");
    PEL_FUZZ_CHECK(text.size() >= 2, what);
    const std::string target = {lowerChar(text[text.size() - 2]), lowerChar(text[text.size() - 1])};
    PEL_FUZZ_CHECK(target == move.getTo(), what + " (target square)");
    std::string prefix = text.substr(0, text.size() - 2);
    if (!prefix.empty() && prefix.back() == 'x') {
        prefix.pop_back();
    }
    int32_t piece = Board::PIECE_PAWN;
    if (!prefix.empty() && prefix[0] >= 'A' && prefix[0] <= 'Z') {
        piece = pieceOfLetter(prefix[0]);
        prefix.erase(0, 1);
    }
    PEL_FUZZ_CHECK(move.getStartingPiece() == piece, what + " (moving piece)");
    for (const char c : prefix) {
        const char h = lowerChar(c);
        if (h >= 'a' && h <= 'h') {
            PEL_FUZZ_CHECK(move.getFrom()[0] == h, what + " (file of the disambiguation)");
        } else if (h >= '1' && h <= '8') {
            PEL_FUZZ_CHECK(move.getFrom()[1] == h, what + " (rank of the disambiguation)");
        } else {
            fail(what + ": the disambiguation holds '" + printable(std::string(1, c)) + "'");
        }
    }
}

} // namespace

PEL_FUZZ_TARGET(san) {
    if (size == 0) {
        return;
    }
    Game game(positions[data[0] % positions.size()]);
    const std::vector<std::string> tokens = splitTokens(pelworth::tests::fuzz::asText(data + 1, size - 1));
    bool changed = true;
    for (const std::string& san : tokens) {
        if (changed) {
            pelworth::tests::fuzz::checkFenRoundTrip(game);
            pelworth::tests::fuzz::checkSanRoundTrip(game);
            changed = false;
        }
        const std::string before = game.getFEN();
        const std::vector<Move> legal = game.getCurrentLegalMoves();
        std::optional<Move> accepted;
        try {
            accepted = MoveTools::alterCheckSanMove(san, legal);
        } catch (const GameIllegalMoveException&) {
        } catch (const MoveException&) {
        }
        if (!accepted) {
            try {
                game.enterNextMove(san);
                fail("the game record enters \"" + printable(san) + "\", which the SAN reader refuses");
            } catch (const GameIllegalMoveException&) {
            } catch (const MoveException&) {
            }
            PEL_FUZZ_CHECK(game.getFEN() == before, "a refused move changed the record: " + printable(san));
            continue;
        }
        bool listed = false;
        for (const Move& move : legal) {
            listed = listed || (pelworth::tests::fuzz::sameMove(move, *accepted) &&
                                move.getSanDescription() == accepted->getSanDescription());
        }
        PEL_FUZZ_CHECK(listed,
                       "\"" + printable(san) + "\" accepted as a move that is not legal in " + before);
        checkFitsText(san, *accepted);
        game.enterNextMove(san);
        PEL_FUZZ_CHECK(pelworth::tests::fuzz::sameMove(game.getLastMove(), *accepted),
                       "the game record entered another move for \"" + printable(san) + "\"");
        changed = true;
    }
}
