#pragma once
// MoveInput: a raw move as a front-end, a move generator or the engine produces it: the two square
// names as given ("e2", never tested here), the promotion piece code (0 none) and optional engine
// data (score, score depth, expected continuation). A plain value: copying copies everything.

#include <cstdint>
#include <string>
#include <vector>

namespace pelworth::zandrell::game::move {

class MoveInput {
public:
    // A move from one named square to another without promotion; score and depth -1, not scored,
    // no continuation.
    MoveInput(std::string from, std::string to);
    // The same with a promotion piece code (Board::PIECE_QUEEN ...; 0 means none).
    MoveInput(std::string from, std::string to, int32_t promotion);

    // Replaces the expected continuation (empty: none).
    void setScoreTree(std::vector<MoveInput> scoreTree);
    // The search depth that produced the score.
    void setScoreDepth(int32_t scoreDepth);
    // Stores the engine score and marks the move as scored.
    void setScore(int32_t score);
    // Replaces the promotion piece code (0: none).
    void setPromotion(int32_t promotion);

    // True once setScore has been called.
    bool isScored() const noexcept { return scored_; }
    // True when a promotion piece is set (promotion != 0).
    bool isPromotion() const noexcept { return promotion_ != 0; }
    // Name of the destination square, as given.
    const std::string& getTo() const noexcept { return to_; }
    // The expected continuation; empty when there is none.
    const std::vector<MoveInput>& getScoreTree() const noexcept { return scoreTree_; }
    // Depth of the score; -1 when not scored.
    int32_t getScoreDepth() const noexcept { return scoreDepth_; }
    // Engine score in material units (pawn 100); -1 when not scored.
    int32_t getScore() const noexcept { return score_; }
    // Promotion piece code; 0 when none.
    int32_t getPromotion() const noexcept { return promotion_; }
    // Name of the origin square, as given.
    const std::string& getFrom() const noexcept { return from_; }

private:
    std::string from_;
    std::string to_;
    int32_t promotion_ = 0;
    int32_t score_ = -1;
    int32_t scoreDepth_ = -1;
    std::vector<MoveInput> scoreTree_;
    bool scored_ = false;
};

} // namespace pelworth::zandrell::game::move
