#pragma once
// XBoardProtocol: the pure text side of the xboard protocol: which command a line is (by the text it
// starts with, tested in a fixed order), the numbers of the time commands "level", "sd" and "st",
// and the game-end table (log text and result line per game state). Static functions, no state.

#include <optional>
#include <string>
#include <string_view>

namespace pelworth::zandrell::clients::xboard::xbif {

class XBoardProtocol {
public:
    XBoardProtocol() = delete;

    // What a line asks for. Ignored covers every command that is accepted and does nothing.
    enum class Command { Quit, Ignored, New, Level, Sd, St, Go, Move };

    // The command of a line: the first of these beginnings that the line starts with decides:
    // "quit"; "xboard", "protover", "accepted"; "new"; "random"; "level"; "sd"; "st"; "time", "otim",
    // "hard", "white", "black", "force", "result", "post", "nopost", "easy", "edit", "#",
    // "computer"; "go". Any other line (the empty line included) is a move.
    static Command recognise(std::string_view line);

    // The numbers of a "level MPS BASE INC" line: MPS moves in BASE (see getSeconds), INC seconds
    // more after each move. MPS 0 puts the whole game in BASE.
    struct Level {
        int moves;
        int seconds;
        double increment = 0;
    };
    // Splits the line at white space (blank, tab, line feed, carriage return, form feed), skips the
    // command word and reads MPS, BASE and INC. Throws NumberFormatException for a missing word, a
    // malformed or out-of-range MPS or BASE, or a negative count or time. INC is a decimal number of
    // seconds ("12", "0.5"); only a whole-game time uses it, and one that is not a number of zero
    // or more reads as 0.
    static Level parseLevel(std::string_view line);
    // The depth of an "sd D" line, as given: the engine searches a depth below 1 as depth 1. Throws
    // NumberFormatException when D is missing or malformed.
    static int parseSd(std::string_view line);
    // The seconds per move of an "st S" line, as given: with zero or less the engine stops after its
    // first depth. Throws NumberFormatException when S is missing or malformed.
    static int parseSt(std::string_view line);

    // Seconds of a time text: "M" is M minutes, "M:S" M minutes and S seconds (the minutes are all
    // before the first colon, the seconds all after it); an empty part counts as 0. "5" gives 300,
    // "0:30" 30, "10:30" 630. Throws NumberFormatException for a part that is not a decimal integer
    // or a total outside the int range.
    static int getSeconds(std::string_view text);

    // A decimal integer as the platform reads one: an optional sign, then one or more digits, within
    // the signed 32-bit range. Throws NumberFormatException otherwise.
    static int parseInt(std::string_view text);

    // One row of the game-end table.
    struct GameEnd {
        std::string_view logText;
        std::string_view resultText;
    };
    // The row for a game state code, tested in the order white mates, black mates, material, fifty
    // moves, repetition, stalemate; absent for an open game or any other code.
    static std::optional<GameEnd> gameEnd(int state);
};

} // namespace pelworth::zandrell::clients::xboard::xbif
