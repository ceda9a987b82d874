#include "zandrell/game/move/MoveTools.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lib/util/PelTools.h"
#include "zandrell/game/board/BoardTools.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/chess/ChessPiece.h"
#include "zandrell/game/chess/MoveList.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/game/GameTools.h"
#include "zandrell/game/move/MoveException.h"

namespace pelworth::zandrell::game::move {

using board::Board;
using board::BoardTools;
using chess::Chess;
using chess::ChessPiece;
using chess::MoveList;
using game::GameIllegalMoveException;
using game::GameTools;
using pelworth::lib::util::PelTools;

namespace {

constexpr int MAX_MATE_RANGE = 99000;
constexpr int MAX_RANGE = 99999;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The check mark of a move: "#" for mate, else "+" for check, else nothing.
std::string checkMark(const Move& move) {
    if (move.mates()) {
        return "#";
    }
    return move.checks() ? "+" : "";
}

// The piece code of a piece or promotion letter in either case.
int32_t pieceByLetter(char letter) {
    switch (lower(letter)) {
    case 'k':
        return Board::PIECE_KING;
    case 'q':
        return Board::PIECE_QUEEN;
    case 'n':
        return Board::PIECE_KNIGHT;
    case 'b':
        return Board::PIECE_BISHOP;
    case 'r':
        return Board::PIECE_ROOK;
    case 'p':
        return Board::PIECE_PAWN;
    default:
        throw MoveException("Unknown piece description");
    }
}

// True when a from-square name fits the disambiguation hint of a SAN text.
bool fitsHint(const std::string& from, const std::string& hint) {
    if (hint.empty()) {
        return true;
    }
    if (hint.size() == 2) {
        return PelTools::equalsIgnoreCase(from, hint);
    }
    if (isDigit(hint[0])) {
        return from.size() >= hint.size() && from.compare(from.size() - hint.size(), hint.size(), hint) == 0;
    }
    if (isLetter(hint[0])) {
        return from.compare(0, hint.size(), hint) == 0;
    }
    return false;
}

// The lower-case name of a playing square index ("e2").
std::string squareName(int square) {
    return {static_cast<char>('a' + square % 10 - 1), static_cast<char>('0' + square / 10 - 1)};
}

// The SAN text of a move that is not a castling, against the legal moves of the mover.
std::string sanOf(const Move& move, const Board& board, const MoveList& legal) {
    const int from = BoardTools::coordToField(move.getFrom());
    const int to = BoardTools::coordToField(move.getTo());
    const int32_t piece = move.getStartingPiece();
    const std::string fromName = squareName(from);

    bool sameFile = false;
    bool sameRank = false;
    bool anyRival = false;
    for (const chess::CompactMove& rival : legal) {
        if (rival.from == from || rival.to != to || board.getPieceCode(rival.from) != piece) {
            continue;
        }
        anyRival = true;
        sameFile = sameFile || rival.from % 10 == from % 10;
        sameRank = sameRank || rival.from / 10 == from / 10;
    }

    std::string san;
    const bool pawn = piece == Board::PIECE_PAWN;
    if (!pawn) {
        san += BoardTools::getPieceDescriptionByPiceCode(piece);
    }
    if (sameFile && sameRank) {
        san += fromName;
    } else if (sameFile) {
        san += fromName[1];
    } else if (sameRank || (pawn ? move.isStrikeMove() : anyRival)) {
        san += fromName[0];
    }
    if (move.isStrikeMove()) {
        san += 'x';
    }
    san += squareName(to);
    if (move.getPromotion() != 0) {
        san += '=';
        san += BoardTools::getPieceDescriptionByPiceCode(move.getPromotion());
    }
    return san + checkMark(move);
}

std::string castlingSan(const Move& move) {
    return (move.isCastlingLong() ? "O-O-O" : "O-O") + checkMark(move);
}

// alterMove without the SAN text, which the callers add with the legal moves they hold.
Move annotate(const MoveInput& input, const Board& board, int color) {
    const int other = GameTools::switchColor(color);
    const int from = BoardTools::coordToField(input.getFrom());
    const int to = BoardTools::coordToField(input.getTo());
    const int32_t piece = board.getPieceCode(from);

    const bool king = piece == Board::PIECE_KING;
    const bool castlingShort = king && ((from == 25 && to == 27) || (from == 95 && to == 97));
    const bool castlingLong = king && ((from == 25 && to == 23) || (from == 95 && to == 93));

    // The continuation is a line of play from this same position, the mover playing its first
    // entry; entries at or beyond the score depth are left out.
    std::vector<Move> tree;
    const std::vector<MoveInput>& inputTree = input.getScoreTree();
    if (!inputTree.empty()) {
        Board line = board;
        int lineColor = color;
        for (std::size_t i = 0; i < inputTree.size(); ++i) {
            if (static_cast<int64_t>(i) >= input.getScoreDepth()) {
                continue;
            }
            Move entry = MoveTools::alterMove(inputTree[i], line, lineColor);
            line.applyMove(entry);
            tree.push_back(std::move(entry));
            lineColor = GameTools::switchColor(lineColor);
        }
    }

    const bool strike = !board.isEmptyField(to) || (piece == Board::PIECE_PAWN &&
                                                    to == board.getBoardArray()[Board::IDX_ENPASSANT_FIELD]);

    Board after = board;
    after.applyMove(input);
    const bool checks = ChessPiece::isKingAttacked(after, Chess::convertColor(other));
    // A mate needs a check: the legal moves of the other side are looked at only then.
    const bool mates = checks && Chess::isMate(after, other);

    return Move(input.getFrom(), input.getTo(), piece, input.getPromotion(), input.isScored(),
                input.getScore(), input.getScoreDepth(), std::move(tree), castlingShort, castlingLong, strike,
                checks, mates);
}

// The SAN text of an annotated move with the legal moves of the mover at hand.
std::string sanWith(const Move& move, const Board& board, const MoveList& legal) {
    if (move.isCastlingLong() || move.isCastlingShort()) {
        return castlingSan(move);
    }
    return sanOf(move, board, legal);
}

} // namespace

Move MoveTools::alterMove(const MoveInput& move, const Board& board, int color) {
    Move annotated = annotate(move, board, color);
    annotated.setSanDescription(getSanDescription(annotated, board, color));
    return annotated;
}

std::vector<Move> MoveTools::alterMoves(const std::vector<MoveInput>& moves, const Board& board, int color) {
    // One list of the mover's legal moves serves the disambiguation of every element.
    MoveList legal;
    Chess::generateLegalMoves(board, Chess::convertColor(color), legal);
    std::vector<Move> result;
    result.reserve(moves.size());
    for (const MoveInput& input : moves) {
        Move annotated = annotate(input, board, color);
        annotated.setSanDescription(sanWith(annotated, board, legal));
        result.push_back(std::move(annotated));
    }
    return result;
}

std::string MoveTools::getSanDescription(const Move& move, const Board& board, int color) {
    if (move.isCastlingLong() || move.isCastlingShort()) {
        return castlingSan(move);
    }
    MoveList legal;
    Chess::generateLegalMoves(board, Chess::convertColor(color), legal);
    return sanOf(move, board, legal);
}

Move MoveTools::alterCheckSanMove(const std::string& san, const std::vector<Move>& moves) {
    if (san.size() > MAX_SAN_LENGTH) {
        throw MoveException("Move text too long: " + san.substr(0, MAX_SAN_LENGTH) + "...");
    }
    for (const char c : san) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code >= 0x7F) {
            throw MoveException("Unknown character in move text: " + san);
        }
    }

    if (san.starts_with("O-O-O") || san.starts_with("O-O")) {
        const bool longCastling = san.starts_with("O-O-O");
        for (const Move& move : moves) {
            if (longCastling ? move.isCastlingLong() : move.isCastlingShort()) {
                return move;
            }
        }
        throw GameIllegalMoveException("Castling move not found");
    }

    std::string text = san;
    if (!text.empty() && (text.back() == '+' || text.back() == '#')) {
        text.pop_back();
    }
    int32_t promotion = 0;
    if (text.size() >= 2 && text[text.size() - 2] == '=') {
        promotion = pieceByLetter(text.back());
        text.resize(text.size() - 2);
    }
    if (text.size() < 2) {
        throw MoveException("Move text too short: " + san);
    }
    const std::string target = text.substr(text.size() - 2);
    std::string prefix = text.substr(0, text.size() - 2);
    if (!prefix.empty() && prefix.back() == 'x') {
        prefix.pop_back();
        if (prefix.empty()) {
            throw MoveException("No piece or file before the capture mark: " + san);
        }
    }

    int32_t piece = Board::PIECE_PAWN;
    std::string hint = prefix;
    if (!prefix.empty() && prefix[0] >= 'A' && prefix[0] <= 'Z') {
        piece = pieceByLetter(prefix[0]);
        hint = prefix.substr(1);
    }

    const Move* found = nullptr;
    int candidates = 0;
    for (const Move& move : moves) {
        if (move.getStartingPiece() == piece && PelTools::equalsIgnoreCase(move.getTo(), target) &&
            fitsHint(move.getFrom(), hint) && (promotion == 0 || move.getPromotion() == promotion)) {
            found = &move;
            ++candidates;
        }
    }
    if (candidates != 1) {
        throw GameIllegalMoveException("No unique move found. " + std::to_string(candidates));
    }
    return *found;
}

std::string MoveTools::getMoveDump(const Move& move) {
    std::string line = PelTools::rPad(move.getSanDescription().value_or(""), 6);
    if (!move.isScored()) {
        return line;
    }
    const int score = move.getScore();
    if (score > -MAX_MATE_RANGE && score < MAX_MATE_RANGE) {
        return line + "Score: " + std::to_string(score);
    }
    const int distance = score > 0 ? MAX_RANGE - score : score + MAX_RANGE;
    if (distance > 1) {
        return line + "Mate in " + std::to_string(distance);
    }
    return line + "Mates";
}

std::string MoveTools::getMoveTreeDump(const Move& move) {
    std::string text;
    const std::vector<Move>& tree = move.getScoreTree();
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += getMoveDump(tree[i]);
    }
    return text;
}

std::string MoveTools::getMovesDump(const std::vector<Move>& moves) {
    std::string text = "\n";
    for (const Move& move : moves) {
        text += getMoveDump(move);
        text += '\n';
    }
    return text;
}

} // namespace pelworth::zandrell::game::move
