#pragma once
// XBoardMove: conversion between the protocol's coordinate move text ("e2e4", "e7e8q") and the game
// model's moves. Pure functions, no state.

#include <string>

#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::zandrell::clients::xboard::xbif {

class XBoardMove {
public:
    XBoardMove() = delete;

    // Reads a move text: characters 1-2 the from-square, 3-4 the to-square, anything after them the
    // promotion piece (K, Q, N, B, R or P in either case). The squares are not checked here; castling
    // arrives as the king's move (e1g1). Throws XBoardMoveParsingException for a text shorter than
    // four characters and for an unknown promotion text ("Unknown piece description").
    static game::move::MoveInput xBoard2Zand(const std::string& text);

    // Writes a move: "O-O" or "O-O-O" for castling, else the two square names and, for a promotion,
    // the piece letter in lower case ("e7e8q").
    static std::string zand2XBoard(const game::move::Move& move);
};

} // namespace pelworth::zandrell::clients::xboard::xbif
