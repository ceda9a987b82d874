/*
 * Fills new engine moves and translates finished ones for the rules side. The shorter constructors
 * delegate to the five-argument one, with -1 as the en-passant square. convertToMoveInput sends
 * the move and each continuation move through smallConv, then adds score and depth to the outer
 * move alone.
 */
#include "zandrell/engines/zandrell/board/ZandrellMove.h"

#include <string>

#include "zandrell/game/board/BoardTools.h"

namespace pelworth::zandrell::engines::zandrell::board {

using pelworth::zandrell::game::board::BoardTools;
using pelworth::zandrell::game::move::MoveInput;

ZandrellMove::ZandrellMove(int from_, int to_, int startingPiece_, int endingPiece_,
                           int leavingEnPassantField_)
    : from(from_), to(to_), startingPiece(startingPiece_), endingPiece(endingPiece_),
      leavingEnPassantField(leavingEnPassantField_) {}

ZandrellMove::ZandrellMove(int from_, int to_, int startingPiece_, int endingPiece_)
    : ZandrellMove(from_, to_, startingPiece_, endingPiece_, -1) {}

ZandrellMove::ZandrellMove(int from_, int to_, int piece) : ZandrellMove(from_, to_, piece, piece, -1) {}

MoveInput ZandrellMove::convertToMoveInput() const {
    MoveInput result = smallConv(*this);
    result.setScore(score);
    result.setScoreDepth(scoreDepth);
    // The continuation goes one level deep: its moves lose their own scores and any trees they
    // hold.
    if (!scoredMoveTree.empty()) {
        std::vector<MoveInput> tree;
        tree.reserve(scoredMoveTree.size());
        for (const ZandrellMove& m : scoredMoveTree) {
            tree.push_back(smallConv(m));
        }
        result.setScoreTree(std::move(tree));
    }
    return result;
}

// An ascending sort puts the best score first: 50 compared with 20 gives -1.
int ZandrellMove::compareTo(const ZandrellMove* other) const {
    if (other == nullptr) {
        return 1;
    }
    if (score > other->score) {
        return -1;
    }
    return score == other->score ? 0 : 1;
}

namespace {

// The square's name; the file is named (and checked) before the rank.
std::string squareName(int square) {
    std::string name = BoardTools::getRowDescription(square);
    name += BoardTools::getCollumnDescription(square);
    return name;
}

} // namespace

MoveInput ZandrellMove::smallConv(const ZandrellMove& move) {
    // A pawn (512) becoming a queen (32) yields 32; an unchanged piece yields 0.
    const int promotion = move.endingPiece != move.startingPiece ? move.endingPiece : 0;
    // Named in its own statement because C++ leaves argument order open; with two bad squares, the
    // error comes from the origin.
    std::string from = squareName(move.from);
    return MoveInput(std::move(from), squareName(move.to), promotion);
}

} // namespace pelworth::zandrell::engines::zandrell::board
