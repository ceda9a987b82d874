#include "zandrell/game/move/MoveTools.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <utility>

#include "lib/util/PelTools.h"
#include "zandrell/game/board/BoardTools.h"
#include "zandrell/game/board/ChessTypes.h"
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
    if (const int32_t piece = board::pieceOfLetter(letter)) {
        return piece;
    }
    throw MoveException("Unknown piece description");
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

bool isCastlingShort(int32_t piece, int from, int to) {
    return piece == Board::PIECE_KING && ((from == 25 && to == 27) || (from == 95 && to == 97));
}

bool isCastlingLong(int32_t piece, int from, int to) {
    return piece == Board::PIECE_KING && ((from == 25 && to == 23) || (from == 95 && to == 93));
}

// A SAN text as read: a castling of either kind, or the moving piece, the target square name, the
// disambiguation hint and the promotion piece (0: not compared).
struct SanQuery {
    bool castling = false;
    bool longCastling = false;
    int32_t piece = Board::PIECE_PAWN;
    std::string target;
    std::string hint;
    int32_t promotion = 0;

    // True when a non-castling move with these properties is a candidate for the text.
    bool fits(int32_t movingPiece, const std::string& from, const std::string& to,
              int32_t movePromotion) const {
        return movingPiece == piece && PelTools::equalsIgnoreCase(to, target) && fitsHint(from, hint) &&
               (promotion == 0 || movePromotion == promotion);
    }
};

// Reads a SAN text without looking at any move; throws MoveException for a text that is not SAN.
SanQuery readSan(const std::string& san) {
    if (san.size() > MoveTools::MAX_SAN_LENGTH) {
        throw MoveException("Move text too long: " + san.substr(0, MoveTools::MAX_SAN_LENGTH) + "...");
    }
    for (const char c : san) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code >= 0x7F) {
            throw MoveException("Unknown character in move text: " + san);
        }
    }

    SanQuery query;
    if (san.starts_with("O-O-O") || san.starts_with("O-O")) {
        query.castling = true;
        query.longCastling = san.starts_with("O-O-O");
        return query;
    }

    std::string text = san;
    if (!text.empty() && (text.back() == '+' || text.back() == '#')) {
        text.pop_back();
    }
    if (text.size() >= 2 && text[text.size() - 2] == '=') {
        query.promotion = pieceByLetter(text.back());
        text.resize(text.size() - 2);
    }
    if (text.size() < 2) {
        throw MoveException("Move text too short: " + san);
    }
    query.target = text.substr(text.size() - 2);
    std::string prefix = text.substr(0, text.size() - 2);
    if (!prefix.empty() && prefix.back() == 'x') {
        prefix.pop_back();
        if (prefix.empty()) {
            throw MoveException("No piece or file before the capture mark: " + san);
        }
    }

    query.hint = prefix;
    if (!prefix.empty() && prefix[0] >= 'A' && prefix[0] <= 'Z') {
        query.piece = pieceByLetter(prefix[0]);
        query.hint = prefix.substr(1);
    }
    return query;
}

// True when a legal move with these square names and promotion is the move asked for: the same
// from- and to-square names in any letter case and the same promotion code.
bool sameMove(const std::string& from, const std::string& to, int32_t promotion, const MoveInput& asked) {
    return PelTools::equalsIgnoreCase(from, asked.getFrom()) &&
           PelTools::equalsIgnoreCase(to, asked.getTo()) && promotion == asked.getPromotion();
}

// True when annotating some legal move of the list could throw: the annotation looks up the other
// side's king after the move, which fails when that side has no king or several, or when a move
// removes it (only on boards that no game reaches). The callers then annotate every legal move,
// so that they fail as that does.
bool annotationMayFail(const Board& board, int color, const MoveList& legal) {
    const int32_t owner = Chess::convertColor(color);
    int king = 0;
    try {
        king = ChessPiece::getSingleKingField(board, Board::invertOwner(owner));
    } catch (const std::exception&) {
        return true;
    }
    const Board::BoardArray& squares = board.getBoardArray();
    const int enPassant = squares[Board::IDX_ENPASSANT_FIELD];
    const bool white = owner == Board::OWNER_WHITE;
    for (const chess::CompactMove& m : legal) {
        const int32_t piece = board.getPieceCode(m.from);
        if (m.to == king ||
            (piece == Board::PIECE_PAWN && m.to == enPassant && m.to + (white ? -10 : 10) == king)) {
            return true;
        }
        if (isCastlingShort(piece, m.from, m.to) || isCastlingLong(piece, m.from, m.to)) {
            // The rook's squares before and after the castling.
            const int rooks[] = {white ? 28 : 98, white ? 21 : 91, white ? 26 : 96, white ? 24 : 94};
            for (const int square : rooks) {
                if (square == king) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The annotated move of one legal move of the list, as alterMoves gives it.
Move annotateLegal(const chess::CompactMove& m, const Board& board, int color, const MoveList& legal) {
    Move annotated =
        annotate(MoveInput(BoardTools::fieldToCoord(m.from), BoardTools::fieldToCoord(m.to), m.promotion),
                 board, color);
    annotated.setSanDescription(sanWith(annotated, board, legal));
    return annotated;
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
    const SanQuery query = readSan(san);
    const Move* found = nullptr;
    int candidates = 0;
    for (const Move& move : moves) {
        if (query.castling) {
            if (query.longCastling ? move.isCastlingLong() : move.isCastlingShort()) {
                return move;
            }
        } else if (query.fits(move.getStartingPiece(), move.getFrom(), move.getTo(), move.getPromotion())) {
            found = &move;
            ++candidates;
        }
    }
    if (query.castling) {
        throw GameIllegalMoveException("Castling move not found");
    }
    if (candidates != 1) {
        throw GameIllegalMoveException("No unique move found. " + std::to_string(candidates));
    }
    return *found;
}

Move MoveTools::findSanMove(const std::string& san, const Board& board, int color) {
    MoveList legal;
    Chess::generateLegalMoves(board, Chess::convertColor(color), legal);
    if (annotationMayFail(board, color, legal)) {
        return alterCheckSanMove(san, alterMoves(Chess::getLegalMoves(board, color), board, color));
    }
    const SanQuery query = readSan(san);
    const chess::CompactMove* found = nullptr;
    int candidates = 0;
    for (const chess::CompactMove& m : legal) {
        const int32_t piece = board.getPieceCode(m.from);
        if (query.castling) {
            if (query.longCastling ? isCastlingLong(piece, m.from, m.to)
                                   : isCastlingShort(piece, m.from, m.to)) {
                return annotateLegal(m, board, color, legal);
            }
        } else if (query.fits(piece, BoardTools::fieldToCoord(m.from), BoardTools::fieldToCoord(m.to),
                              m.promotion)) {
            found = &m;
            ++candidates;
        }
    }
    if (query.castling) {
        throw GameIllegalMoveException("Castling move not found");
    }
    if (candidates != 1) {
        throw GameIllegalMoveException("No unique move found. " + std::to_string(candidates));
    }
    return annotateLegal(*found, board, color, legal);
}

std::optional<Move> MoveTools::findLegalMove(const MoveInput& move, const Board& board, int color) {
    MoveList legal;
    Chess::generateLegalMoves(board, Chess::convertColor(color), legal);
    if (annotationMayFail(board, color, legal)) {
        for (Move& candidate : alterMoves(Chess::getLegalMoves(board, color), board, color)) {
            if (sameMove(candidate.getFrom(), candidate.getTo(), candidate.getPromotion(), move)) {
                return std::move(candidate);
            }
        }
        return std::nullopt;
    }
    for (const chess::CompactMove& m : legal) {
        if (sameMove(BoardTools::fieldToCoord(m.from), BoardTools::fieldToCoord(m.to), m.promotion, move)) {
            return annotateLegal(m, board, color, legal);
        }
    }
    return std::nullopt;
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

std::string MoveTools::getCoordinateText(const MoveInput& move) {
    std::string text = move.getFrom() + move.getTo();
    if (const char letter = board::pieceLetter(move.getPromotion()); letter != '\0') {
        text += letter;
    }
    return text;
}

} // namespace pelworth::zandrell::game::move
