#pragma once
// PGN: writes the game of a game controller as PGN text and reads PGN text back into game
// controllers, one per game. Static functions only; they keep no state and may run on any thread.
// The text itself is made by PGNWriter and read by PGNReader (see there for what is written and
// read); these functions carry it between the texts and the controllers. Every read game has two
// human players named by its tags and its Event, Site, Date and Round tags as event tags.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "zandrell/game/GameController.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/pgn/PGNGame.h"
#include "zandrell/game/pgn/PGNReader.h"
#include "zandrell/game/pgn/PGNWriter.h"

namespace pelworth::zandrell::game::pgn {

class PGN {
public:
    PGN() = delete;

    // Reader states: in the tag pair section, in the movetext.
    static constexpr int STATE_HEADER = PGNReader::STATE_HEADER;
    static constexpr int STATE_MOVES = PGNReader::STATE_MOVES;

    // Longest movetext line the writer writes (its line end not counted).
    static constexpr std::size_t MAX_LINE_LENGTH = PGNWriter::MAX_LINE_LENGTH;

    // The FEN record of the standard starting position.
    static constexpr const char* STANDARD_START_FEN = PGNWriter::STANDARD_START_FEN;

    // The PGN text of the controller's game (GameController::getPGN). Holds the controller's lock
    // while it reads the record. Throws PlayerException when a player's name cannot be had (an
    // engine player without engine).
    static std::string exportPGN(const GameController& controller);
    // Writes that text to the file, created or replaced. The text is made first and written through
    // a temporary file beside it (PelTools::replaceFileContent), so a failure at any step leaves the
    // file as it was. A write failure throws PGNException "IO Exception" carrying the IOException.
    static void exportPGN(const GameController& controller, const std::filesystem::path& file);

    // Every game read from the lines of the stream, in order. A failing stream throws PGNException
    // "IO Error"; unreadable text throws (PGNReader); in both cases no game is returned.
    static std::vector<std::unique_ptr<GameController>> importPGN(std::istream& lines);
    // The games of a file. A file that cannot be opened throws PGNException "File not found: <path>".
    static std::vector<std::unique_ptr<GameController>> importPGN(const std::filesystem::path& file);
    // The games of a text.
    static std::vector<std::unique_ptr<GameController>> importPGN(const std::string& text);
    static std::vector<std::unique_ptr<GameController>> importPGN(const char* text) {
        return importPGN(std::string(text));
    }

    // The first game of a text; PGNException "No game found in PGN text" when it holds none. Every
    // game is read and checked as importPGN does, and the read fails as that one would, but only
    // the first is kept: the memory needed is that of the games being played at a time, not that
    // of every game.
    static std::unique_ptr<GameController> importFirstPGN(const std::string& text);
    static std::unique_ptr<GameController> importFirstPGN(const char* text) {
        return importFirstPGN(std::string(text));
    }
    // The first game of a file, read as above, block by block (PGNReader::readFile): the memory
    // needed is not that of the file's text either, but a block and the longest game's text.
    // PGNException "No game found in file: <path>" when it holds none.
    static std::unique_ptr<GameController> importFirstPGN(const std::filesystem::path& file);

    // A controller of a read game: human players named by its White and Black tags, its record,
    // its Event, Site, Date and Round tags as event tags.
    static std::unique_ptr<GameController> toGameController(PGNGame game);

    // The result token of a state: open (0, 1) "*", 10 "1-0", 11 "0-1", any other "1/2-1/2".
    static std::string getPGNState(const game::GameState& state);
    // The FEN record of the game's current position (the same text as Game::getFEN).
    static std::string exportFEN(const game::Game& game);

    // A tag pair line without its line end: [Name "value"], '"' and '\' in the value escaped.
    static std::string tagLine(const std::string& name, const std::string& value);
};

} // namespace pelworth::zandrell::game::pgn
