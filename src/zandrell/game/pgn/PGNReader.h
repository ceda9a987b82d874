#pragma once
// PGNReader: turns PGN text into plain values, one PGNGame per game. Static functions only; they
// keep no state, may run on any thread, and know nothing of game controllers.
//
// Read: tag pairs (Event, Site, Date, Round, White, Black, FEN; letter case counts; others are
// skipped) and plain movetext: move numbers and result tokens are dropped and every other token is
// played as SAN on the game's record, from the FEN tag's position or the standard start. A tag line
// after movetext begins the next game. A line ends in LF, CR LF or a lone CR. Comments, variations
// and annotation glyphs are not understood: they end the read with the SAN reader's error, its text
// followed by where the move stands: (game 3, line 172: "Qxf"), games counted from 1. Running out
// of memory is PGNException "Out of memory while reading game <n>" with the std::bad_alloc as its
// cause, never a fault of the text. A text of many games is played on several threads at once; the
// games returned, and the failure raised, are those of a reading from the top.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "zandrell/game/pgn/PGNGame.h"

namespace pelworth::zandrell::game::pgn {

class PGNReader {
public:
    PGNReader() = delete;

    // Reader states: in the tag pair section, in the movetext.
    static constexpr int STATE_HEADER = 1;
    static constexpr int STATE_MOVES = 2;

    // Every game of a text, in order. Unreadable text throws (see the header comment): a malformed
    // tag pair line or a bad FEN tag PGNException, a move the record refuses the SAN reader's or the
    // record's own error; no game is returned then.
    static std::vector<PGNGame> readText(std::string_view text);

    // Reads the games of a text as readText does, handing each to take with its place in the file
    // (from 0) on the thread that played it, so that a caller turns the games into its own kind
    // while the others are still played: several calls of take may run at once, each with a place
    // of its own. begin comes first, once, with the number of games. The read fails as readText
    // does, or with a failure of take; nothing take received counts then.
    using Begin = std::function<void(std::size_t games)>;
    using Take = std::function<void(std::size_t index, PGNGame game)>;
    static void readText(std::string_view text, const Begin& begin, const Take& take);

    // The games of a file, read as readText reads its text, but block by block: the file is read
    // blockSize bytes at a time, cut into games as it comes, and the games complete so far are
    // played (several at once, handed to take as above) before the next block is read; then their
    // text goes. So the memory the read needs is the block, the games being played and the text of
    // the game not yet complete, whatever the size of the file. The games and the failure (the
    // first failing game in the file, its number and line numbers counted in the whole file) are
    // those of readText over the whole text, and as there nothing take received counts when the
    // read fails. Gives the number of games. The file is opened as readAll opens it: one that cannot be
    // opened or read throws PGNException "File not found: <path>", its cause the IOException.
    static constexpr std::size_t BLOCK_SIZE = std::size_t{4} << 20;
    static std::size_t readFile(const std::filesystem::path& file, const Take& take,
                                std::size_t blockSize = BLOCK_SIZE);

    // The whole text of a stream, every line ended by a line feed. A failing stream throws
    // PGNException "IO Error".
    static std::string readAll(std::istream& lines);
    // The whole text of a file (PelTools::readRegularFile: a named pipe or a device is refused
    // without waiting). A file that cannot be read throws PGNException "File not found: <path>",
    // its cause the IOException with the system's reason.
    static std::string readAll(const std::filesystem::path& file);
};

} // namespace pelworth::zandrell::game::pgn
