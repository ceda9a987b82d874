/*
 * Answers each question by comparing the one stored integer with a named code, so a call to
 * setState changes all the answers at once.
 */
#include "zandrell/game/game/GameState.h"

namespace pelworth::zandrell::game::game {

bool GameState::whiteMates() const {
    return state_ == STATE_WHITE_MATES;
}

void GameState::setState(int state) {
    state_ = state;
}

bool GameState::remisByThree() const {
    return state_ == STATE_REMIS_BY_THREE;
}

bool GameState::remisByStaleMate() const {
    return state_ == STATE_REMIS_BY_STALE_MATE;
}

bool GameState::remisByMaterial() const {
    return state_ == STATE_REMIS_BY_MATERIAL;
}

bool GameState::remisByFifty() const {
    return state_ == STATE_REMIS_BY_FIFTY;
}

bool GameState::isCheck() const {
    // One comparison serves both sides only while the two check constants are equal; giving them
    // separate values would also require changing gameOpen.
    return state_ == STATE_WHITE_CHECKS;
}

int GameState::getState() const {
    return state_;
}

bool GameState::gameOpen() const {
    return state_ == STATE_GAME_OPEN || state_ == STATE_WHITE_CHECKS;
}

bool GameState::blackMates() const {
    return state_ == STATE_BLACK_MATES;
}

} // namespace pelworth::zandrell::game::game
