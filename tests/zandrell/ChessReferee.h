#pragma once
// An independent judge of a game between a test and a program under test: Debian's stockfish run as
// a child process. Given the moves from the start position (coordinate text as UCI writes it) it
// lists the legal moves, tells whether the side to move is in check and gives the FEN; it can also
// pick a strong move or the weakest move of a position, for the test's own side.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "zandrell/ChildProcess.h"

namespace pelworth::tests {

class ChessReferee {
public:
    // Where Debian installs the referee.
    static const std::filesystem::path& stockfishPath();
    // True when the referee program is installed.
    static bool available();

    // Starts stockfish and waits for it to be ready. Throws std::runtime_error when it does not answer.
    ChessReferee();

    // What the referee knows of one position.
    struct Position {
        std::set<std::string> legalMoves;
        std::string fen;
        bool inCheck = false;
        bool whiteToMove = true;
        // The FEN's piece placement and side fields: the position as the repetition rule compares it.
        std::string placementAndSide() const;
        // The FEN's half-move clock.
        int halfMoveClock() const;
    };
    // The position after the moves from the start position.
    Position position(const std::vector<std::string>& moves);

    // The move stockfish chooses at the given depth.
    std::string bestMove(const std::vector<std::string>& moves, int depth);
    // The move stockfish rates worst at a shallow depth (the one that loses most, walking into mate
    // when it can).
    std::string worstMove(const std::vector<std::string>& moves);

    // The castling words of the xboard move text as the king's move for the side to move
    // ("O-O" for White is "e1g1"); any other text is returned as it is.
    static std::string toCoordinate(const std::string& moveText, bool whiteToMove);

private:
    void send(const std::string& line);
    std::string readUntil(const std::string& prefix);
    std::string positionCommand(const std::vector<std::string>& moves) const;

    ChildProcess process_;
};

} // namespace pelworth::tests
