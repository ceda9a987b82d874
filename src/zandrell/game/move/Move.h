#pragma once
// Move: a legal move with its annotations (moving piece, promotion, castling, capture, check, mate,
// SAN text, engine score data), built from a position by the move converter. Fixed at construction
// except for its SAN text, check and mate flags and score depth. A plain value: copying (or clone)
// copies every field, the continuation included.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelworth::zandrell::game::move {

class Move {
public:
    // Every field but the SAN text, which stays absent until setSanDescription. startingPiece and
    // promotion are piece codes without owner bits (promotion 0: none); score and scoreDepth are -1
    // when the move carries no engine data.
    Move(std::string from, std::string to, int32_t startingPiece, int32_t promotion, bool isScored,
         int32_t score, int32_t scoreDepth, std::vector<Move> scoreTree, bool isCastlingShort,
         bool isCastlingLong, bool isStrikeMove, bool checks, bool mates);

    // An independent copy with the same field values.
    Move clone() const { return *this; }

    void setScoreDepth(int32_t scoreDepth) { scoreDepth_ = scoreDepth; }
    void setSanDescription(std::string sanDescription) { sanDescription_ = std::move(sanDescription); }
    void setMates(bool mates) { mates_ = mates; }
    void setChecks(bool checks) { checks_ = checks; }

    // True when the move gives mate.
    bool mates() const noexcept { return mates_; }
    // True when the move captures (en passant included).
    bool isStrikeMove() const noexcept { return strikeMove_; }
    // True when the score fields are meaningful.
    bool isScored() const noexcept { return scored_; }
    // True when promotion != 0.
    bool isPromotion() const noexcept { return promotion_ != 0; }
    // King-side castling.
    bool isCastlingShort() const noexcept { return castlingShort_; }
    // Queen-side castling.
    bool isCastlingLong() const noexcept { return castlingLong_; }
    // Name of the destination square (lower case when made from a position).
    const std::string& getTo() const noexcept { return to_; }
    // Piece code of the moving piece (no owner bits).
    int32_t getStartingPiece() const noexcept { return startingPiece_; }
    // The expected continuation; empty when there is none.
    const std::vector<Move>& getScoreTree() const noexcept { return scoreTree_; }
    // Depth of the score; -1 when none.
    int32_t getScoreDepth() const noexcept { return scoreDepth_; }
    // Engine score; -1 when none.
    int32_t getScore() const noexcept { return score_; }
    // The move in SAN; absent until setSanDescription.
    const std::optional<std::string>& getSanDescription() const noexcept { return sanDescription_; }
    // Promotion piece code; 0 when none.
    int32_t getPromotion() const noexcept { return promotion_; }
    // Name of the origin square.
    const std::string& getFrom() const noexcept { return from_; }
    // True when the move gives check.
    bool checks() const noexcept { return checks_; }

private:
    std::string from_;
    std::string to_;
    int32_t promotion_;
    int32_t startingPiece_;
    int32_t score_;
    int32_t scoreDepth_;
    std::vector<Move> scoreTree_;
    std::optional<std::string> sanDescription_;
    bool scored_;
    bool castlingShort_;
    bool castlingLong_;
    bool strikeMove_;
    bool checks_;
    bool mates_;
};

} // namespace pelworth::zandrell::game::move
