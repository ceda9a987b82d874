/*
 * Builds the position array from a rules-side board and plays, takes back and generates moves on
 * it. The constructor derives king squares and material by scanning the squares once; after that
 * makeMove adjusts them move by move, and takeBackMove copies the old values back out of the move
 * object. Nested moves must therefore be taken back in reverse order, each with the object that
 * was played. generateLegalMovesList joins the parts: it plays each generated move, asks
 * checkForCheck about the mover's king and takes the move back.
 */
#include "zandrell/engines/zandrell/board/ZandrellBoard.h"

#include "zandrell/engines/zandrell/board/pieces/ZandrellBishop.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellKing.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellKnight.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellPawn.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellPiece.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellQueen.h"
#include "zandrell/engines/zandrell/board/pieces/ZandrellRook.h"

namespace pelworth::zandrell::engines::zandrell::board {

using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::board::EMPTY_SQUARE;
using namespace pelworth::zandrell::engines::zandrell::board::pieces;

namespace {

// The index is not checked, and the cast turns a negative one into a huge one, so the -1 that
// makeMove can leave in the en-passant slot must be tested before it is used as a square.
int& at(ZandrellBoard::Array& board, int index) {
    return board[static_cast<std::size_t>(index)];
}
int at(const ZandrellBoard::Array& board, int index) {
    return board[static_cast<std::size_t>(index)];
}

// Any colour other than White selects the black slot, here and in materialIndex.
int kingIndex(int colour) {
    return colour == Board::OWNER_WHITE ? ZandrellBoard::IDX_WHITE_KING : ZandrellBoard::IDX_BLACK_KING;
}
int materialIndex(int colour) {
    return colour == Board::OWNER_WHITE ? ZandrellBoard::IDX_WHITE_MATERIAL
                                        : ZandrellBoard::IDX_BLACK_MATERIAL;
}

} // namespace

ZandrellBoard::ZandrellBoard(const Board& board) : ZandrellBoard(board.getBoardArray()) {}

ZandrellBoard::ZandrellBoard(const Board::BoardArray& squares) {
    // Fills entries 0 to 120, the en-passant slot included. The two setters read these squares, so
    // the copy has to come first.
    for (std::size_t i = 0; i < squares.size(); ++i) {
        board_[i] = squares[i];
    }
    setKingPositions(board_);
    setMaterial(board_);
}

void ZandrellBoard::setKingPositions(Array& board) {
    at(board, IDX_WHITE_KING) = 0;
    at(board, IDX_BLACK_KING) = 0;
    // The range from a1 (21) to h8 (98) also crosses border entries such as 29 and 30, which
    // isLegal filters out.
    for (int square = 21; square <= 98; ++square) {
        const int code = at(board, square);
        if (ZandrellPiece::isLegal(square) && (code & Board::PIECE_KING) != 0) {
            at(board, (code & Board::OWNER_WHITE) != 0 ? IDX_WHITE_KING : IDX_BLACK_KING) = square;
        }
    }
}

// Tests piece bits only, so it accepts a whole square code as well as a bare piece constant such
// as a move's endingPiece.
int ZandrellBoard::materialValue(int code) noexcept {
    if ((code & Board::PIECE_QUEEN) != 0) {
        return ZandrellQueen::MATERIAL_VALUE;
    }
    if ((code & Board::PIECE_ROOK) != 0) {
        return ZandrellRook::MATERIAL_VALUE;
    }
    if ((code & Board::PIECE_BISHOP) != 0) {
        return ZandrellBishop::MATERIAL_VALUE;
    }
    if ((code & Board::PIECE_KNIGHT) != 0) {
        return ZandrellKnight::MATERIAL_VALUE;
    }
    if ((code & Board::PIECE_PAWN) != 0) {
        return ZandrellPawn::MATERIAL_VALUE;
    }
    return 0;
}

void ZandrellBoard::setMaterial(Array& board) {
    at(board, IDX_WHITE_MATERIAL) = 0;
    at(board, IDX_BLACK_MATERIAL) = 0;
    for (int square = 21; square <= 98; ++square) {
        const int code = at(board, square);
        if (!ZandrellPiece::isLegal(square) || (code & (Board::OWNER_WHITE | Board::OWNER_BLACK)) == 0) {
            continue;
        }
        at(board, (code & Board::OWNER_WHITE) != 0 ? IDX_WHITE_MATERIAL : IDX_BLACK_MATERIAL) +=
            materialValue(code);
    }
}

int ZandrellBoard::getOwner(int code) noexcept {
    if ((code & Board::OWNER_WHITE) != 0) {
        return Board::OWNER_WHITE;
    }
    if ((code & Board::OWNER_BLACK) != 0) {
        return Board::OWNER_BLACK;
    }
    // isEnemyPiece compares this result with 4 or 8, so an empty square never counts as an enemy.
    return Board::EMPTY_FIELD;
}

void ZandrellBoard::makeMove(Array& board, ZandrellMove& move, int colour) {
    // All backups are read before the first write, since the code below overwrites these same
    // entries.
    move.backupFrom = at(board, move.from);
    move.backupTo = at(board, move.to);
    move.backupBlackKing = at(board, IDX_BLACK_KING);
    move.backupWhiteKing = at(board, IDX_WHITE_KING);
    move.backupWhiteMaterial = at(board, IDX_WHITE_MATERIAL);
    move.backupBlackMaterial = at(board, IDX_BLACK_MATERIAL);
    move.backupEpField = at(board, IDX_ENPASSANT_FIELD);
    // The pawn taken en passant stands on neither from nor to, so its square needs a backup of its
    // own.
    if (move.enPassantMove) {
        move.backupEpTakenField = at(board, move.enPassantOpponentTake);
    }
    if (move.castling == ZandrellMove::CASTLING_SHORT) {
        move.backupCastlingRook = at(board, move.castlingRook);
        move.backupCastlingRookTo = at(board, move.castlingRook - 2);
    } else if (move.castling == ZandrellMove::CASTLING_LONG) {
        move.backupCastlingRook = at(board, move.castlingRook);
        move.backupCastlingRookTo = at(board, move.castlingRook + 3);
    }

    // Castling is complete in this branch: material stays as it is and no capture is possible.
    // With the rook on h1 (28) it lands on 26, with the rook on a1 (21) on 24.
    if (move.castling != ZandrellMove::CASTLING_NO) {
        at(board, kingIndex(colour)) = move.to;
        at(board, move.to) = colour + 2066;
        at(board, move.from) = EMPTY_SQUARE;
        const int rookTo =
            move.castling == ZandrellMove::CASTLING_SHORT ? move.castlingRook - 2 : move.castlingRook + 3;
        at(board, rookTo) = at(board, move.castlingRook);
        at(board, move.castlingRook) = EMPTY_SQUARE;
        at(board, IDX_ENPASSANT_FIELD) = -1;
        return;
    }

    const int enemy = invertColor(colour);
    // Must run before the destination is overwritten below, as the captured piece's value is read
    // from there.
    if (isEnemyPiece(at(board, move.to), colour)) {
        at(board, materialIndex(enemy)) -= materialValue(at(board, move.to));
        move.hitmove = true;
    }
    // A promotion swaps the pawn's value for the new piece's: a queen adds 900 - 100 = 800. If the
    // move also captures a rook, the enemy sum has already dropped by 500.
    if (move.endingPiece != move.startingPiece) {
        at(board, materialIndex(colour)) += materialValue(move.endingPiece) - ZandrellPawn::MATERIAL_VALUE;
    }
    // checkForCheck reads the king's square from this slot and does not search the board, so a
    // king move has to update it.
    if (move.startingPiece == Board::PIECE_KING) {
        at(board, kingIndex(colour)) = move.to;
    }
    at(board, move.from) = EMPTY_SQUARE;
    // The code is built anew from colour and endingPiece, so a promoted pawn arrives as its new
    // piece.
    at(board, move.to) = colour + move.endingPiece + 2050;
    // The destination was empty, so the capture test above did not count this pawn. For White
    // going from e5 (65) to d6 (74), the pawn removed is on 64; takeBackMove restores
    // enPassantOpponentTake, which must name that same square.
    if (move.enPassantMove) {
        at(board, colour == Board::OWNER_WHITE ? move.to - 10 : move.to + 10) = EMPTY_SQUARE;
        at(board, materialIndex(enemy)) -= ZandrellPawn::MATERIAL_VALUE;
        move.hitmove = true;
    }
    // Every move replaces the slot, so an en-passant chance lasts for one reply only.
    at(board, IDX_ENPASSANT_FIELD) = move.leavingEnPassantField > 0 ? move.leavingEnPassantField : -1;
}

// Each backup holds a value from before the move, so the order of these writes does not matter.
// The move's hitmove flag is left as makeMove set it.
void ZandrellBoard::takeBackMove(Array& board, const ZandrellMove& move) {
    at(board, move.from) = move.backupFrom;
    at(board, move.to) = move.backupTo;
    at(board, IDX_BLACK_KING) = move.backupBlackKing;
    at(board, IDX_BLACK_MATERIAL) = move.backupBlackMaterial;
    at(board, IDX_WHITE_KING) = move.backupWhiteKing;
    at(board, IDX_WHITE_MATERIAL) = move.backupWhiteMaterial;
    at(board, IDX_ENPASSANT_FIELD) = move.backupEpField;
    if (move.enPassantMove) {
        at(board, move.enPassantOpponentTake) = move.backupEpTakenField;
    }
    if (move.castling == ZandrellMove::CASTLING_SHORT) {
        at(board, move.castlingRook) = move.backupCastlingRook;
        at(board, move.castlingRook - 2) = move.backupCastlingRookTo;
    } else if (move.castling == ZandrellMove::CASTLING_LONG) {
        at(board, move.castlingRook) = move.backupCastlingRook;
        at(board, move.castlingRook + 3) = move.backupCastlingRookTo;
    }
}

bool ZandrellBoard::checkForCheck(const Array& board, int colour) {
    return ZandrellPiece::isKingAttacked(board, at(board, kingIndex(colour)), colour);
}

std::vector<ZandrellMove> ZandrellBoard::generateMoveList(const Array& board, int colour) {
    std::vector<ZandrellMove> moves;
    // Only a starting capacity; the vector grows beyond it when a position has more moves.
    moves.reserve(100);
    for (int square = 21; square <= 98; ++square) {
        const int code = at(board, square);
        // colour serves as a bit mask here, so it must be exactly one owner code.
        if (!ZandrellPiece::isLegal(square) || (code & colour) == 0) {
            continue;
        }
        // The number of moves collected before this piece, which is the index its own first move
        // will get.
        const int count = static_cast<int>(moves.size());
        if ((code & Board::PIECE_KNIGHT) != 0) {
            ZandrellKnight::getMoveList(board, square, colour, count, moves);
        } else if ((code & Board::PIECE_PAWN) != 0) {
            ZandrellPawn::getMoveList(board, square, colour, count, moves);
        } else if ((code & Board::PIECE_KING) != 0) {
            ZandrellKing::getMoveList(board, square, colour, count, moves);
        } else if ((code & Board::PIECE_BISHOP) != 0) {
            ZandrellBishop::getMoveList(board, square, colour, count, moves);
        } else if ((code & Board::PIECE_QUEEN) != 0) {
            ZandrellQueen::getMoveList(board, square, colour, count, moves);
        } else if ((code & Board::PIECE_ROOK) != 0) {
            ZandrellRook::getMoveList(board, square, colour, count, moves);
        }
    }
    return moves;
}

std::vector<ZandrellMove> ZandrellBoard::generateLegalMovesList(Array& board, int colour) {
    std::vector<ZandrellMove> legal;
    // The reference is not const because makeMove writes its backups into the move. With a white
    // king on e1, a white rook on e2 and a black rook on e8, the move Rd2 is played, found to
    // expose the king and dropped.
    for (ZandrellMove& move : generateMoveList(board, colour)) {
        makeMove(board, move, colour);
        const bool attacked = checkForCheck(board, colour);
        // Taken back before the verdict is used, so the board is restored for rejected moves too
        // and the next move starts from the same position.
        takeBackMove(board, move);
        if (!attacked) {
            legal.push_back(std::move(move));
        }
    }
    // An empty list means mate or stalemate; checkForCheck on the unchanged board tells which.
    return legal;
}

} // namespace pelworth::zandrell::engines::zandrell::board
