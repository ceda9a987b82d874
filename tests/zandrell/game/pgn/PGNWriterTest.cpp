// The PGN writer: tag section, result tokens, movetext layout and wrapping, set-up positions,
// escaped tag values and writing files.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/pgn/PGNException.h"
#include "zandrell/game/pgn/PGNTags.h"
#include "zandrell/game/pgn/PGNWriter.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerException.h"
#include "zandrell/game/player/PlayerHuman.h"
#include "zandrell/game/player/PlayerTools.h"

namespace pelworth::zandrell::game::pgn {
namespace {

using pelworth::tests::readAll;
using player::PlayerHuman;
using testsupport::playSan;

std::shared_ptr<PlayerHuman> human(const std::string& name) {
    return std::make_shared<PlayerHuman>(name);
}

// Today's local date as yyyy.MM.dd, from the system clock's calendar fields.
std::string todayText() {
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted before printing: January
    // 2024 is held as 124 and 0 and comes out as "2024.01.". localtime_r fills the caller's struct
    // instead of a shared one.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// getline drops the line feed, keeps an empty line as "" and a blank at a line's end, and adds no
// extra entry for a line feed at the very end. With the six tags of a standard start, index 1 is
// therefore Date, 3 White, 4 Black, 5 Result, 6 the empty line and 7 the first row of moves.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

// The movetext: everything after the first empty line.
std::string movetext(const std::string& pgn) {
    // The 2 skips both line feeds, so the result starts with the first move or the result token. A
    // text without an empty line gives "", which cannot equal an expected movetext here.
    const auto blank = pgn.find("\n\n");
    return blank == std::string::npos ? std::string() : pgn.substr(blank + 2);
}

TEST(PGNWriter, OpenGameIsWrittenTagByTagThenTheMoves) {
    GameController controller(human("A"), human("B"));
    controller.setEventDate("2008.01.02");
    controller.setEventName("Never written");
    controller.setEventSite("Nor this");
    playSan(controller, {"e4", "e5", "Nf3"});

    // Of the three event values set above only the date reaches the text: there is no Event tag,
    // and Site stays "?". The text ends with the result token, without a line feed after it.
    EXPECT_EQ(PGN::exportPGN(controller), "[Site \"?\"]\n"
                                          "[Date \"2008.01.02\"]\n"
                                          "[Round \"-\"]\n"
                                          "[White \"A\"]\n"
                                          "[Black \"B\"]\n"
                                          "[Result \"*\"]\n"
                                          "\n"
                                          "1.e4 e5 2.Nf3 *");
    EXPECT_EQ(controller.getPGN(), PGN::exportPGN(controller));
}

TEST(PGNWriter, DateTagIsTodayWithoutAnEventDate) {
    // A missing date and an empty one are separate values of the optional, and both have to fall
    // back to today.
    for (const std::optional<std::string>& date :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        GameController controller;
        controller.setEventDate(date);
        // Today's date is taken before and after the export, and either is accepted, so the test
        // does not fail when midnight passes between the calls.
        const std::string before = todayText();
        const std::string text = PGN::exportPGN(controller);
        const std::string after = todayText();
        const std::string line = lines(text).at(1);
        EXPECT_TRUE(line == "[Date \"" + before + "\"]" || line == "[Date \"" + after + "\"]") << line;
    }
}

// The values' writer: the date given in place of today's stands where the tags have none (or an
// empty one); a date of the tags wins over it.
TEST(PGNWriter, UndatedGamesTakeTheGivenDate) {
    // The record is built straight from a board, without a controller, and the tags below get
    // nothing but a date, so the names "Undef White" and "Undef Black" come from the writer's side
    // and not from a player.
    const game::Game record(board::Board(), game::Game::COLOR_WHITE);
    struct Case {
        std::optional<std::string> date;
        const char* written;
    };
    const Case cases[] = {{std::nullopt, "2031.02.03"}, {"", "2031.02.03"}, {"1999.12.31", "1999.12.31"}};
    for (const Case& c : cases) {
        PGNTags tags;
        tags.date = c.date;
        EXPECT_EQ(PGNWriter::write(tags, record, "2031.02.03"), std::string("[Site \"?\"]\n"
                                                                            "[Date \"") +
                                                                    c.written +
                                                                    "\"]\n"
                                                                    "[Round \"-\"]\n"
                                                                    "[White \"Undef White\"]\n"
                                                                    "[Black \"Undef Black\"]\n"
                                                                    "[Result \"*\"]\n"
                                                                    "\n"
                                                                    "*");
    }
}

TEST(PGNWriter, GameWithoutMovesHasTheResultAloneAfterTheEmptyLine) {
    GameController controller;
    controller.setEventDate("2009.11.30");
    const std::string text = PGN::exportPGN(controller);
    // The last three characters cover the end of the tag section and the whole movetext: were
    // there a move number or a blank before the result, the "*" would not follow the empty line
    // directly.
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n*");
    EXPECT_EQ(lines(text).at(3), "[White \"Undef White\"]");
    EXPECT_EQ(lines(text).at(4), "[Black \"Undef Black\"]");
}

// One game to play out and the token it must end with. The token is checked in two places, the
// Result tag and the end of the movetext, which have to agree.
struct ResultCase {
    const char* name;
    const char* fen; // empty: the standard start
    std::vector<std::string> moves;
    const char* token;
};

TEST(PGNWriter, ResultTokenFollowsTheGameState) {
    // A check leaves the game open. In the stalemate the queen on c7 covers a7, b7 and b8 but not
    // a8, so the king is not attacked and has no move. In the repetition the position after Nf3
    // Nf6 stands on the board after half-moves 2, 6 and 10, the third time with the last move
    // entered.
    const std::vector<ResultCase> cases = {
        {"open", "", {"e4", "e5"}, "*"},
        {"check", "", {"e4", "f5", "Qh5+"}, "*"},
        {"black mates", "", {"f3", "e5", "g4", "Qh4#"}, "0-1"},
        {"white mates", "", {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"}, "1-0"},
        {"stalemate", "k7/8/1Q6/8/8/8/8/7K w - - 0 1", {"Qc7"}, "1/2-1/2"},
        {"repetition", "", {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6"}, "1/2-1/2"},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both branches make a new controller, so the chosen one is built directly in the
        // variable, with no copy or move of a controller.
        GameController controller = std::string(c.fen).empty()
                                        ? GameController(human("W"), human("B"))
                                        : GameController(human("W"), human("B"), std::string(c.fen));
        for (const std::string& san : c.moves) {
            controller.enterNextMove(san);
        }
        const std::string text = PGN::exportPGN(controller);
        EXPECT_EQ(lines(text).at(5), std::string("[Result \"") + c.token + "\"]");
        // The leading blank makes sure that the token stands apart from the last move, as in
        // "Qxf7# 1-0". These games are short enough for one row, so no line break can come before
        // the result.
        const std::string tail = std::string(" ") + c.token;
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    }
}

// Lines of movetext hold at most 78 characters: a token that would pass 78 begins the next line
// (a line of exactly 78 stays whole), a line begins with a Black move without a number where the
// break falls there.
TEST(PGNWriter, LongMovetextBreaksBeforeTheTokenThatWouldPass78) {
    struct Case {
        const char* name;
        std::vector<std::string> moves;
        std::string movetext;
    };
    // The blank after a token counts towards the 78. The Immortal Game's first row is 78 long with
    // its closing blank. In the Opera Game the first row is 76 long after "8.Nc3 "; "c6" alone
    // would reach 78, but "c6 " makes 79 and so moves to the next row.
    const Case cases[] = {
        {"Immortal Game, a first line of exactly 78",
         {"e4", "e5",    "f4",  "exf4", "Bc4",   "Qh4+", "Kf1",  "b5",   "Bxb5", "Nf6",  "Nf3", "Qh6",
          "d3", "Nh5",   "Nh4", "Qg5",  "Nf5",   "c6",   "g4",   "Nf6",  "Rg1",  "cxb5", "h4",  "Qg6",
          "h5", "Qg5",   "Qf3", "Ng8",  "Bxf4",  "Qf6",  "Nc3",  "Bc5",  "Nd5",  "Qxb2", "Bd6", "Bxg1",
          "e5", "Qxa1+", "Ke2", "Na6",  "Nxg7+", "Kd8",  "Qf6+", "Nxf6", "Be7#"},
         "1.e4 e5 2.f4 exf4 3.Bc4 Qh4+ 4.Kf1 b5 5.Bxb5 Nf6 6.Nf3 Qh6 7.d3 Nh5 8.Nh4 Qg5 \n"
         "9.Nf5 c6 10.g4 Nf6 11.Rg1 cxb5 12.h4 Qg6 13.h5 Qg5 14.Qf3 Ng8 15.Bxf4 Qf6 \n"
         "16.Nc3 Bc5 17.Nd5 Qxb2 18.Bd6 Bxg1 19.e5 Qxa1+ 20.Ke2 Na6 21.Nxg7+ Kd8 \n"
         "22.Qf6+ Nxf6 23.Be7# 1-0"},
        {"Opera Game, a line beginning with Black's move",
         {"e4",    "e5",  "Nf3",  "d6",   "d4",  "Bg4", "dxe5",  "Bxf3", "Qxf3", "dxe5",  "Bc4",
          "Nf6",   "Qb3", "Qe7",  "Nc3",  "c6",  "Bg5", "b5",    "Nxb5", "cxb5", "Bxb5+", "Nbd7",
          "O-O-O", "Rd8", "Rxd7", "Rxd7", "Rd1", "Qe6", "Bxd7+", "Nxd7", "Qb8+", "Nxb8",  "Rd8#"},
         "1.e4 e5 2.Nf3 d6 3.d4 Bg4 4.dxe5 Bxf3 5.Qxf3 dxe5 6.Bc4 Nf6 7.Qb3 Qe7 8.Nc3 \n"
         "c6 9.Bg5 b5 10.Nxb5 cxb5 11.Bxb5+ Nbd7 12.O-O-O Rd8 13.Rxd7 Rxd7 14.Rd1 Qe6 \n"
         "15.Bxd7+ Nxd7 16.Qb8+ Nxb8 17.Rd8# 1-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController controller(human("W"), human("B"));
        controller.setEventDate("1858.11.02");
        for (const std::string& san : c.moves) {
            controller.enterNextMove(san);
        }
        const std::string text = PGN::exportPGN(controller);
        EXPECT_EQ(movetext(text), c.movetext);
        EXPECT_EQ(lines(text).at(5), "[Result \"1-0\"]");
    }
}

// However long the game, no line of movetext passes 78 characters (the last, with the result
// token, neither), every line but the last ends in a blank, and each break was needed: the next
// line's first token (a move or the result) would not have fitted. Random games, many of them
// finished, and a mate whose moves fill the line to 78 so that its result needs a line of its own.
TEST(PGNWriter, EveryBreakOfALongMovetextIsNeeded) {
    std::vector<std::unique_ptr<GameController>> games;
    // The seed is fixed and the generator's number sequence is laid down by the standard, so a
    // failure can be repeated with the same random numbers.
    std::mt19937 random(20240611);
    for (int i = 0; i < 40; ++i) {
        games.push_back(std::make_unique<GameController>());
        testsupport::playRandomGame(*games.back(), random, i == 0 ? 160 : 400);
    }
    // A move takes at least three characters with its blank, so more than 60 of them need over 180
    // and cannot fit one row. Without this guard the checks below could pass on a text that has no
    // break at all.
    ASSERT_GT(games.front()->getGame().getHistoryMoves().size(), 60u);
    games.push_back(std::make_unique<GameController>());
    // White mates with the ninth move. "9.Qh5# " brings the row from 71 to exactly 78 characters,
    // so the three of "1-0" would make 81 and the result goes to a row of its own.
    playSan(*games.back(), {"e4", "Nf6", "Ne2", "Nd5", "Ng3", "b6", "Ke2", "a6", "b3", "g6", "h3", "f5",
                            "Ba3", "g5", "Ke1", "f4", "Qh5"});
    EXPECT_EQ(movetext(PGN::exportPGN(*games.back())),
              "1.e4 Nf6 2.Ne2 Nd5 3.Ng3 b6 4.Ke2 a6 5.b3 g6 6.h3 f5 7.Ba3 g5 8.Ke1 f4 9.Qh5# \n1-0");
    int resultAlone = 0;
    for (const auto& game : games) {
        const std::vector<std::string> rows = lines(movetext(PGN::exportPGN(*game)));
        ASSERT_FALSE(rows.empty());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i]);
            EXPECT_LE(rows[i].size(), 78u);
            // The last row is measured above but leaves here: it ends in the result token without
            // a blank, and there is no next row to compare it with.
            if (i + 1 == rows.size()) {
                break;
            }
            EXPECT_EQ(rows[i].back(), ' ');
            // The first token of the next row is measured with its blank, as the writer counts it.
            // A row without a blank can only be the result standing alone, which has none after
            // it, so its plain length counts: 78 + 3 for the mate above, and 76 + 3 for a row of
            // 76 before "c6 ".
            const std::size_t blank = rows[i + 1].find(' ');
            const std::size_t firstToken = blank == std::string::npos ? rows[i + 1].size() : blank + 1;
            EXPECT_GT(rows[i].size() + firstToken, 78u);
        }
        // A game that fits one row is left out, since a lone "*" of a game without moves has no
        // blank either but was not pushed there by a break.
        resultAlone += rows.size() > 1 && rows.back().find(' ') == std::string::npos ? 1 : 0;
    }
    EXPECT_GE(resultAlone, 1); // the mate at least
}

TEST(PGNWriter, StandardStartHasNoSetUpTags) {
    // The same position reached in two ways, from a default board and from the standard FEN: both
    // must be recognised as the normal start, whichever constructor was used.
    GameController fromBoard(human("W"), human("B"), board::Board(), game::Game::COLOR_WHITE);
    GameController fromFen(human("W"), human("B"), std::string(PGN::STANDARD_START_FEN));
    for (GameController* controller : {&fromBoard, &fromFen}) {
        playSan(*controller, {"d4"});
        const std::string text = PGN::exportPGN(*controller);
        EXPECT_EQ(text.find("SetUp"), std::string::npos);
        EXPECT_EQ(text.find("[FEN"), std::string::npos);
        // Six tags, the empty line and one row of moves make 8; the SetUp and FEN lines would make
        // it 10.
        EXPECT_EQ(lines(text).size(), 8u);
    }
}

TEST(PGNWriter, SetUpPositionWritesSetUpAndTheFirstPositionsFen) {
    const std::string fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    GameController controller(human("W"), human("B"), fen);
    controller.setEventDate("2010.10.10");
    playSan(controller, {"e5", "Nf3", "Nc6"});
    // Three moves have been played, yet the FEN tag still holds the position before them, with
    // Black to move and e3 as the en passant square. A reader replays the moves from there, so the
    // current position in this tag would make them wrong.
    EXPECT_EQ(PGN::exportPGN(controller), "[Site \"?\"]\n"
                                          "[Date \"2010.10.10\"]\n"
                                          "[Round \"-\"]\n"
                                          "[White \"W\"]\n"
                                          "[Black \"B\"]\n"
                                          "[Result \"*\"]\n"
                                          "[SetUp \"1\"]\n"
                                          "[FEN \"" +
                                              fen +
                                              "\"]\n"
                                              "\n"
                                              "1... e5 2.Nf3 Nc6 *");
}

TEST(PGNWriter, CountersOfTheFirstPositionAreKeptInTheFenTag) {
    // The counters 7 and 33 are neither 0 nor 1, so a writer that resets them is noticed. The two
    // king moves would carry them on to 9 and 34, which must not show in the tag either.
    const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 7 33";
    GameController controller(human("W"), human("B"), fen);
    playSan(controller, {"Kd2", "Kd8"});
    const std::string text = PGN::exportPGN(controller);
    EXPECT_NE(text.find("[FEN \"" + fen + "\"]\n"), std::string::npos) << text;
    // The line feed in front shows that 33 begins the movetext row and is not the tail of a longer
    // number.
    EXPECT_NE(text.find("\n33.Kd2 Kd8 *"), std::string::npos) << text;
}

// Numbers count on from the first position's full-move number; a first move by Black is numbered
// "N..."; the form reads back to the same moves and position.
TEST(PGNWriter, MoveNumbersFollowTheFirstPositionsFullMoveNumber) {
    struct Case {
        const char* name;
        std::string fen;
        std::vector<std::string> moves;
        std::string movetext;
    };
    const std::string afterNf3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";
    // The number goes up after Black's move: from move 2 with Black to play, "2... Qg5" is
    // followed by "3.Nxg5 d5", and Black's d5 needs no number of its own. Without a move no number
    // is written, so the last case is "*" alone and not "2... *".
    const Case cases[] = {
        {"Black to move at move 2", afterNf3, {"Qg5", "Nxg5", "d5"}, "2... Qg5 3.Nxg5 d5 *"},
        {"Black alone", afterNf3, {"Nc6"}, "2... Nc6 *"},
        {"White to move at move 33",
         "4k3/8/8/8/8/8/4P3/4K3 w - - 7 33",
         {"Kd2", "Kd8", "e4"},
         "33.Kd2 Kd8 34.e4 *"},
        {"Black to move at move 1",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
         {"c5", "Nf3"},
         "1... c5 2.Nf3 *"},
        {"White to move at move 1", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", {"e4", "Kd7"}, "1.e4 Kd7 *"},
        {"no moves", afterNf3, {}, "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController controller(human("W"), human("B"), c.fen);
        for (const auto& san : c.moves) {
            controller.enterNextMove(san);
        }
        const std::string text = PGN::exportPGN(controller);
        EXPECT_EQ(movetext(text), c.movetext);
        const auto read = PGN::importFirstPGN(text);
        EXPECT_EQ(testsupport::sanMoves(*read), c.moves);
        // The FEN holds the side to move, castling rights, en passant square and both counters, so
        // equal strings show that the start position came back through the FEN tag with its
        // counters and not merely with its pieces.
        EXPECT_EQ(read->getFEN(), controller.getFEN());
    }
}

TEST(PGNWriter, QuotesAndBackslashesInTagValuesAreEscaped) {
    GameController controller(human("Jo \"Kid\" \\o/"), human("\\"));
    controller.setEventDate("2000.01.01");
    const std::vector<std::string> rows = lines(PGN::exportPGN(controller));
    // Read without the C++ escapes, the name Jo "Kid" \o/ gets one backslash before each quote and
    // each backslash. The name made of a single backslash shows the need: written bare, it would
    // escape the closing quote of its tag.
    EXPECT_EQ(rows.at(3), "[White \"Jo \\\"Kid\\\" \\\\o/\"]");
    EXPECT_EQ(rows.at(4), "[Black \"\\\\\"]");
    EXPECT_EQ(PGN::tagLine("Event", "plain"), "[Event \"plain\"]");
}

TEST(PGNWriter, EnginePlayersAreNamedByTheirEngine) {
    auto settings = std::make_shared<engines::EngineSettings>();
    // The engine is chosen by a dotted identifier, but the tag must carry the engine's display
    // name and not that identifier.
    GameController controller(player::PlayerTools::createPlayerEngine(
                                  "pelworth.zandrell.engines.zandrell.ZandrellEngine", settings),
                              human("Human player"));
    const std::vector<std::string> rows = lines(PGN::exportPGN(controller));
    EXPECT_EQ(rows.at(3), "[White \"Zandrell Engine 3\"]");
    EXPECT_EQ(rows.at(4), "[Black \"Human player\"]");
}

TEST(PGNWriter, WritesTheTextToAFileReplacingWhatWasThere) {
    const auto folder = tests::TempHome::makeFolder("pgn-write");
    const auto file = folder / "game.pgn";
    {
        // The old content is far longer than the new game, so a write that did not cut the file
        // would leave x characters behind the result. The block closes the stream, and with that
        // flushes it, before the export begins.
        std::ofstream old(file);
        old << std::string(5000, 'x');
    }
    GameController controller(human("A"), human("B"));
    controller.setEventDate("2008.01.02");
    playSan(controller, {"e4", "c5"});
    PGN::exportPGN(controller, file);
    EXPECT_EQ(readAll(file), PGN::exportPGN(controller));
}

TEST(PGNWriter, UnwritableFileGivesIOException) {
    // Only the outer folder is made; the one that should hold the file is not there, so the file
    // cannot be created.
    const auto file = tests::TempHome::makeFolder("pgn-unwritable") / "missing-folder" / "game.pgn";
    GameController controller;
    try {
        PGN::exportPGN(controller, file);
        FAIL() << "no exception";
    } catch (const PGNException& e) {
        EXPECT_EQ(e.getMessage().value_or(""), "IO Exception");
        // The outer exception's message is general; what went wrong sits in its cause. That is
        // held as an exception pointer, so it has to be thrown again for its type to be seen.
        EXPECT_THROW(std::rethrow_exception(e.getCause()), lib::exceptions::IOException);
    }
}

// A save that fails part-way keeps the game it would have replaced, and leaves no temporary file.
TEST(PGNWriter, WriteThatFailsPartWayLeavesTheFileAsItWas) {
    const auto folder = tests::TempHome::makeFolder("pgn-write-fails");
    const auto file = folder / "game.pgn";
    GameController saved(human("A"), human("B"));
    saved.setEventDate("2008.01.02");
    playSan(saved, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"});
    PGN::exportPGN(saved, file);
    const std::string old = readAll(file);

    GameController longer(human("A"), human("B"));
    longer.setEventDate("2008.01.02");
    playSan(longer, {"d4", "d5", "c4", "e6", "Nc3", "Nf6", "Bg5", "Be7", "e3", "O-O", "Nf3", "h6"});
    // The first save ran without a limit. Here 64 bytes are allowed: Site, Date, Round and White
    // take 55 with their line feeds and Black ends at 67, so the write breaks off inside the tag
    // section, after some bytes could already be written.
    const std::string thrown = tests::writeWithFileSizeLimit(64, [&] { PGN::exportPGN(longer, file); });
    EXPECT_EQ(thrown, "PGNException: IO Exception\nCaused by: IOException: " + file.string() +
                          " (write failed: File too large)\n");
    EXPECT_EQ(readAll(file), old);
    // The complete list of names is compared, so a half-written helper file under whatever name
    // would show up.
    EXPECT_EQ(tests::namesIn(folder), std::set<std::string>{"game.pgn"});
}

TEST(PGNWriter, FailureToMakeTheTextLeavesTheFileAsItWas) {
    const auto file = tests::TempHome::makeFolder("pgn-keep") / "game.pgn";
    {
        std::ofstream old(file);
        old << "previous game";
    }
    // Making a player with an unknown engine succeeds; the failure comes only with the export. It
    // arrives as a PlayerException, not wrapped in a PGNException as write failures are. The file
    // keeps its content only if the text is complete before the file is touched, so that order
    // must stay.
    auto nobody = player::PlayerTools::createPlayerEngine("no.such.Engine",
                                                          std::make_shared<engines::EngineSettings>());
    GameController controller(nobody, human("B"));
    EXPECT_THROW(PGN::exportPGN(controller, file), player::PlayerException);
    EXPECT_EQ(readAll(file), "previous game");
}

TEST(PGNWriter, ResultTokensByState) {
    // The states are given as plain numbers, which ties each token to the number itself:
    // renumbering the states would fail here. Both 0 and 1 count as open, and 20 to 23 all give
    // the draw token.
    const std::vector<std::pair<int, const char*>> cases = {{0, "*"},        {1, "*"},        {10, "1-0"},
                                                            {11, "0-1"},     {20, "1/2-1/2"}, {21, "1/2-1/2"},
                                                            {22, "1/2-1/2"}, {23, "1/2-1/2"}};
    for (const auto& [state, token] : cases) {
        EXPECT_EQ(PGN::getPGNState(game::GameState(state)), token) << state;
    }
}

TEST(PGNWriter, ExportFenIsTheRecordsFen) {
    GameController controller;
    playSan(controller, {"e4"});
    // The en passant square e3 is written after e4 although no black pawn stands where it could
    // capture there.
    EXPECT_EQ(PGN::exportFEN(controller.getGame()),
              "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(PGN::exportFEN(controller.getGame()), controller.getFEN());
}

} // namespace
} // namespace pelworth::zandrell::game::pgn
