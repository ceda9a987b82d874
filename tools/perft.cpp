// perft: counts the leaf positions of the rules side's legal move tree below a FEN position.
//   perft FEN DEPTH             the node count on the first line, then the time and nodes per second
//   perft --divide FEN DEPTH    the count below each root move, in move-list order, then the total
//   perft --engine FEN DEPTH    the same count on the engine's own board and move generator
// The flag may stand anywhere among the arguments (perft FEN DEPTH --engine works too). A wrong
// argument, a FEN that the game refuses included, prints the problem and the usage and ends with
// status 2.

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "lib/exceptions/BaseException.h"
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/engines/zandrell/board/ZandrellSearchBoard.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/game/Game.h"

namespace {

using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::pieceLetter;
using pelworth::zandrell::game::chess::Chess;
using pelworth::zandrell::game::game::Game;

int usage(const std::string& problem) {
    std::cerr << "perft: " << problem << "\n"
              << "usage: perft [--divide | --engine] FEN DEPTH\n"
              << "  FEN       a position in FEN (placement, side to move, castling, en passant; the move\n"
              << "            counters may be left out), quoted as one argument; refused as the game\n"
              << "            refuses it\n"
              << "  DEPTH     a number of half-moves from 0 to 20\n"
              << "  --divide  the count below each root move, then the total\n"
              << "  --engine  the count on the engine's own board and move generator\n"
              << "  The flag may come before, between or after FEN and DEPTH.\n";
    return 2;
}

// A board together with the side to move: -1 for White, 1 for Black.
struct Position {
    Board board;
    int color = -1;
};

// The position as the game reads it, refused with the game's own text (GameException "Invalid
// FEN: ...") where the game refuses it.
Position readFen(const std::string& fen) {
    const Game game(fen);
    return Position{game.getCurrentBoard(), game.getCurrentColorToMove()};
}

} // namespace

int main(int argc, char** argv) {
    // Flags anywhere; every other argument is the FEN or the depth, in that order. No FEN starts
    // with "--", so anything else that does is a mistyped flag.
    std::vector<std::string> args;
    bool divide = false;
    bool engine = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--divide") {
            divide = true;
        } else if (arg == "--engine") {
            engine = true;
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option: " + arg);
        } else {
            args.push_back(arg);
        }
    }
    if (divide && engine) {
        return usage("--divide and --engine cannot be combined");
    }
    if (args.size() != 2) {
        return usage("expected a FEN and a depth");
    }
    int depth = 0;
    try {
        std::size_t used = 0;
        depth = std::stoi(args[1], &used);
        if (used != args[1].size() || depth < 0 || depth > 20) {
            return usage("bad depth: " + args[1]);
        }
    } catch (const std::exception&) {
        return usage("bad depth: " + args[1]);
    }
    Position position;
    try {
        position = readFen(args[0]);
    } catch (const pelworth::lib::exceptions::BaseException& e) {
        return usage(e.what());
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        uint64_t nodes = 0;
        if (divide && depth > 0) {
            for (const auto& move : Chess::getLegalMoves(position.board, position.color)) {
                Board next = position.board;
                next.applyMove(move);
                const uint64_t below = Chess::perft(next, -position.color, depth - 1);
                std::string name = move.getFrom() + move.getTo();
                if (move.isPromotion()) {
                    name += pieceLetter(move.getPromotion());
                }
                std::cout << name << ": " << below << "\n";
                nodes += below;
            }
            std::cout << "\n";
        } else if (engine) {
            using pelworth::zandrell::engines::zandrell::board::ZandrellBoard;
            using pelworth::zandrell::engines::zandrell::board::ZandrellSearchBoard;
            const int owner = position.color == -1 ? Board::OWNER_WHITE : Board::OWNER_BLACK;
            ZandrellSearchBoard board(ZandrellBoard(position.board).getBoard(), owner);
            nodes = depth == 0 ? 1 : board.perft(depth, owner);
        } else {
            nodes = Chess::perft(position.board, position.color, depth);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << nodes << "\n";
        std::cout << "time " << static_cast<int64_t>(seconds * 1000) << " ms, "
                  << static_cast<uint64_t>(seconds > 0 ? nodes / seconds : 0) << " nodes per second\n";
        return 0;
    } catch (const pelworth::lib::exceptions::BaseException& e) {
        std::cerr << "perft: " << e.toString() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "perft: " << e.what() << "\n";
        return 1;
    }
}
