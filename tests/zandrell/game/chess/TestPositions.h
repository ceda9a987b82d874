#pragma once
// Test helpers for the rules tests: a board from the first four FEN fields, and move lists as
// coordinate texts ("e2e4", "e7e8q").

#include <sstream>
#include <string>
#include <vector>

#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::testing {

struct Position {
    game::board::Board board;
    int color; // -1 White, 1 Black
};

// Placement, side to move, castling and en passant (the last two may be left out).
inline Position positionFromFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling = "-", enPassant = "-";
    in >> placement >> side >> castling >> enPassant;
    Position position{game::board::Board(placement), side == "b" ? 1 : -1};
    position.board.setFenCastlings(castling);
    position.board.setFenEpField(enPassant, position.color);
    return position;
}

inline std::string moveText(const game::move::MoveInput& move) {
    std::string text = move.getFrom() + move.getTo();
    switch (move.getPromotion()) {
    case game::board::Board::PIECE_KNIGHT:
        text += 'n';
        break;
    case game::board::Board::PIECE_QUEEN:
        text += 'q';
        break;
    case game::board::Board::PIECE_ROOK:
        text += 'r';
        break;
    case game::board::Board::PIECE_BISHOP:
        text += 'b';
        break;
    default:
        break;
    }
    return text;
}

inline std::vector<std::string> moveTexts(const std::vector<game::move::MoveInput>& moves) {
    std::vector<std::string> texts;
    for (const auto& move : moves) {
        texts.push_back(moveText(move));
    }
    return texts;
}

// "a b c" -> {"a", "b", "c"}
inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;) {
        result.push_back(word);
    }
    return result;
}

} // namespace pelworth::zandrell::testing
