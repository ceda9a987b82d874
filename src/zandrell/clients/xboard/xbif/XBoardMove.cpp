/*
 * Translates between coordinate move text and the game model's moves, leaving legality to the
 * game.
 */
#include "zandrell/clients/xboard/xbif/XBoardMove.h"

#include <exception>

#include "zandrell/clients/xboard/xbif/XBoardMoveParsingException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/BoardTools.h"

namespace pelworth::zandrell::clients::xboard::xbif {

using game::board::BoardTools;
using game::move::Move;
using game::move::MoveInput;

// "e7e8q" splits into "e7", "e8" and the piece code for "q"; with four characters promotion stays
// 0.
MoveInput XBoardMove::xBoard2Zand(const std::string& text) {
    if (text.size() < 4) {
        throw XBoardMoveParsingException("Move text too short");
    }
    int32_t promotion = 0;
    if (text.size() > 4) {
        try {
            promotion = BoardTools::getPieceCodeByDescription(text.substr(4));
        } catch (const std::exception& e) {
            throw XBoardMoveParsingException(e.what());
        }
    }
    return MoveInput(text.substr(0, 2), text.substr(2, 2), promotion);
}

std::string XBoardMove::zand2XBoard(const Move& move) {
    // Castling is tested before the squares are used, otherwise it would be written as a plain
    // king's move.
    if (move.isCastlingShort()) {
        return "O-O";
    }
    if (move.isCastlingLong()) {
        return "O-O-O";
    }
    std::string text = move.getFrom() + move.getTo();
    // A zero character means no promotion, so nothing is appended.
    if (const char letter = game::board::pieceLetter(move.getPromotion())) {
        text += letter;
    }
    return text;
}

} // namespace pelworth::zandrell::clients::xboard::xbif
