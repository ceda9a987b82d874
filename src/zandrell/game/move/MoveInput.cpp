/*
 * Stores squares, promotion and engine data unchecked; the setters are independent and may run in
 * any order.
 */
#include "zandrell/game/move/MoveInput.h"

#include <utility>

namespace pelworth::zandrell::game::move {

MoveInput::MoveInput(std::string from, std::string to) : from_(std::move(from)), to_(std::move(to)) {}

MoveInput::MoveInput(std::string from, std::string to, int32_t promotion)
    : MoveInput(std::move(from), std::move(to)) {
    setPromotion(promotion);
}

void MoveInput::setScoreTree(std::vector<MoveInput> scoreTree) {
    scoreTree_ = std::move(scoreTree);
}

// While the depth is still -1, MoveTools::alterMove drops the whole continuation.
void MoveInput::setScoreDepth(int32_t scoreDepth) {
    scoreDepth_ = scoreDepth;
}

void MoveInput::setScore(int32_t score) {
    score_ = score;
    // A real score can also be -1, so only this flag tells them apart.
    scored_ = true;
}

void MoveInput::setPromotion(int32_t promotion) {
    promotion_ = promotion;
}

} // namespace pelworth::zandrell::game::move
