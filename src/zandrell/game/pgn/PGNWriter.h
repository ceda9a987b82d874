#pragma once
// PGNWriter: turns a game's values (its tags and its record) into PGN text. Static functions only;
// they keep no state, may run on any thread, and know nothing of game controllers.
//
// Written: the tag pairs Site "?", Date (the date tag, else today as yyyy.MM.dd), Round "-", White,
// Black and Result, then SetUp "1" and FEN when the record did not begin in the standard starting
// position; an empty line; the moves as SAN with move numbers ("1.e4 e5 2.Nf3 "), counted from the
// first position's full-move number, a first move by Black numbered with "..." ("2... Qg5 3.Nxg5 "),
// a line broken before the token that would pass 78 characters; the result token ("*", "1-0",
// "0-1", "1/2-1/2", broken onto a line of its own as any token would be) without a line end after
// it. Inside tag values '"' and '\' are written as \"
// and \\.

#include <cstddef>
#include <string>

#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameState.h"
#include "zandrell/game/pgn/PGNGame.h"
#include "zandrell/game/pgn/PGNTags.h"

namespace pelworth::zandrell::game::pgn {

class PGNWriter {
public:
    PGNWriter() = delete;

    // Longest movetext line written (its line end not counted).
    static constexpr std::size_t MAX_LINE_LENGTH = 78;

    // The FEN record of the standard starting position.
    static constexpr const char* STANDARD_START_FEN =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    // The PGN text of a record with the given tags; the Date tag is today's local date when the
    // tags have no date or an empty one. Throws GameException for a move of the record without SAN
    // text.
    static std::string write(const PGNTags& tags, const game::Game& record);
    // The same, with undatedDate written in the Date tag in place of today's date.
    static std::string write(const PGNTags& tags, const game::Game& record, const std::string& undatedDate);
    static std::string write(const PGNGame& game) { return write(game.tags, game.record); }

    // Today's local date as yyyy.MM.dd.
    static std::string today();

    // The result token of a state: open (0, 1) "*", 10 "1-0", 11 "0-1", any other "1/2-1/2".
    static std::string resultToken(const game::GameState& state);

    // A tag pair line without its line end: [Name "value"], '"' and '\' in the value escaped.
    static std::string tagLine(const std::string& name, const std::string& value);
};

} // namespace pelworth::zandrell::game::pgn
