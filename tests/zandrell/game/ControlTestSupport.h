#pragma once
// Helpers of the game control and PGN tests: playing SAN lists, reading a record back as SAN, and
// seeded random games for round trips.

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "zandrell/game/GameController.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::game::testsupport {

// Enters each SAN text in turn.
inline void playSan(GameController& controller, std::initializer_list<const char*> moves) {
    for (const char* san : moves) {
        controller.enterNextMove(std::string(san));
    }
}

// The SAN texts of the record's moves, oldest first.
inline std::vector<std::string> sanMoves(const GameController& controller) {
    std::vector<std::string> moves;
    for (const move::Move& move : controller.getGame().getHistoryMoves()) {
        moves.push_back(move.getSanDescription().value_or("?"));
    }
    return moves;
}

// Plays random legal moves until the game has ended or maxPlies were played.
inline void playRandomGame(GameController& controller, std::mt19937& random, int maxPlies) {
    for (int ply = 0; ply < maxPlies && controller.getCurrentGameState().gameOpen(); ++ply) {
        const std::vector<move::Move> legal = controller.getCurrentLegalMoves();
        const move::Move& pick =
            legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
        controller.enterNextMove(move::MoveInput(pick.getFrom(), pick.getTo(), pick.getPromotion()));
    }
}

} // namespace pelworth::zandrell::game::testsupport
