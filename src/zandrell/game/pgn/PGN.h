#pragma once
// PGN: writes the game of a game controller as PGN text and reads PGN text back into game
// controllers, one per game. Static functions only; they keep no state and may run on any thread.
//
// Written: the tag pairs Site "?", Date (the controller's event date, else today as yyyy.MM.dd),
// Round "-", White, Black (the players' names) and Result, then SetUp "1" and FEN when the game did
// not begin in the standard starting position; an empty line; the moves as SAN with move numbers
// ("1.e4 e5 2.Nf3 "), counted from the first position's full-move number, a first move by Black
// numbered with "..." ("2... Qg5 3.Nxg5 "), a line broken before the token that would pass 78
// characters; the result token ("*", "1-0", "0-1", "1/2-1/2") without a line end after it. Inside
// tag values '"' and '\' are written as \" and \\.
//
// Read: tag pairs (Event, Site, Date, Round, White, Black, FEN; letter case counts; others are
// skipped) and plain movetext: move numbers and result tokens are dropped and every other token is
// entered as SAN. A tag line after movetext begins the next game. Comments, variations and
// annotation glyphs are not understood: they end the read with the SAN reader's error. Every read
// game has two human players named by its tags. A text of many games is played on several threads
// at once; the games returned, and the failure raised, are those of a reading from the top.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "zandrell/game/GameController.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameState.h"

namespace pelworth::zandrell::game::pgn {

class PGN {
public:
    PGN() = delete;

    // Reader states: in the tag pair section, in the movetext.
    static constexpr int STATE_HEADER = 1;
    static constexpr int STATE_MOVES = 2;

    // Longest movetext line the writer writes (its line end not counted).
    static constexpr std::size_t MAX_LINE_LENGTH = 78;

    // The FEN record of the standard starting position.
    static constexpr const char* STANDARD_START_FEN =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    // The PGN text of the controller's game. Holds the controller's lock while it reads the record.
    // Throws PlayerException when a player's name cannot be had (an engine player without engine).
    static std::string exportPGN(const GameController& controller);
    // Writes that text to the file, created or replaced. The text is made first and written through
    // a temporary file beside it (PelTools::replaceFileContent), so a failure at any step leaves the
    // file as it was. A write failure throws PGNException "IO Exception" carrying the IOException.
    static void exportPGN(const GameController& controller, const std::filesystem::path& file);

    // Every game read from the lines of the stream, in order. A failing stream throws PGNException
    // "IO Error"; unreadable text throws (see the header comment); in both cases no game is returned.
    static std::vector<std::unique_ptr<GameController>> importPGN(std::istream& lines);
    // The games of a file. A file that cannot be opened throws PGNException "File not found: <path>".
    static std::vector<std::unique_ptr<GameController>> importPGN(const std::filesystem::path& file);
    // The games of a text.
    static std::vector<std::unique_ptr<GameController>> importPGN(const std::string& text);
    static std::vector<std::unique_ptr<GameController>> importPGN(const char* text) {
        return importPGN(std::string(text));
    }

    // The first game of a text; PGNException "No game found in PGN text" when it holds none.
    static std::unique_ptr<GameController> importFirstPGN(const std::string& text);
    static std::unique_ptr<GameController> importFirstPGN(const char* text) {
        return importFirstPGN(std::string(text));
    }
    // The first game of a file; PGNException "No game found in file: <path>" when it holds none.
    static std::unique_ptr<GameController> importFirstPGN(const std::filesystem::path& file);

    // The result token of a state: open (0, 1) "*", 10 "1-0", 11 "0-1", any other "1/2-1/2".
    static std::string getPGNState(const game::GameState& state);
    // The FEN record of the game's current position (the same text as Game::getFEN).
    static std::string exportFEN(const game::Game& game);

    // A tag pair line without its line end: [Name "value"], '"' and '\' in the value escaped.
    static std::string tagLine(const std::string& name, const std::string& value);
};

} // namespace pelworth::zandrell::game::pgn
