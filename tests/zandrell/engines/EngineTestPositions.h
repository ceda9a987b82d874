#pragma once
// Positions for the engine tests: a FEN reader on the rules-side board (placement, castling and
// en-passant fields, as the game record builds a position) and the perft reference table.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/PerftTable.h"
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

// The perft reference table tests/data/perft.tsv.
using pelworth::tests::PerftCase;
using pelworth::tests::perftCases;

} // namespace pelworth::tests::engines
