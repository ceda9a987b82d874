#pragma once
// Positions for the engine tests: a FEN reader on the rules-side board (placement, castling and
// en-passant fields, as the game record builds a position) and the perft reference table.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "zandrell/engines/zandrell/board/ZandrellBoard.h"
#include "zandrell/game/board/Board.h"

namespace pelworth::tests::engines {

struct FenPosition {
    zandrell::game::board::Board board;
    int color = -1; // rules-side colour: -1 White, 1 Black
    int owner() const { return color == -1 ? 4 : 8; }
    zandrell::engines::zandrell::board::ZandrellBoard::Array engineArray() const {
        return zandrell::engines::zandrell::board::ZandrellBoard(board).getBoard();
    }
};

inline FenPosition readFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling = "-", enPassant = "-";
    in >> placement >> side >> castling >> enPassant;
    if (side != "w" && side != "b") {
        throw std::invalid_argument("bad FEN: " + fen);
    }
    FenPosition position{zandrell::game::board::Board(placement), side == "w" ? -1 : 1};
    position.board.setFenCastlings(castling);
    position.board.setFenEpField(enPassant, position.color);
    return position;
}

struct PerftCase {
    std::string name;
    std::string fen;
    std::vector<uint64_t> nodes; // nodes[d - 1] = leaf count at depth d
};

// The reference table tests/data/perft.tsv.
inline std::vector<PerftCase> perftCases() {
    std::ifstream in(std::string(PEL_TEST_DATA_DIR) + "/perft.tsv");
    std::vector<PerftCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        PerftCase c;
        std::getline(fields, c.name, '\t');
        std::getline(fields, c.fen, '\t');
        std::string count;
        while (std::getline(fields, count, '\t')) {
            c.nodes.push_back(std::stoull(count));
        }
        cases.push_back(c);
    }
    return cases;
}

} // namespace pelworth::tests::engines
