// The PGN reader: tag pairs, movetext forms, several games, set-up positions, escaped values,
// malformed input and files; round trips of the writer's own output.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/logging/Level.h"
#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"
#include "support/TempHome.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/pgn/PGNException.h"
#include "zandrell/game/pgn/PGNGame.h"
#include "zandrell/game/pgn/PGNReader.h"
#include "zandrell/game/pgn/PGNWriter.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game::pgn {
namespace {

using testsupport::playSan;
using testsupport::sanMoves;
using Games = std::vector<std::unique_ptr<GameController>>;
using Sans = std::vector<std::string>;

const std::filesystem::path DATA = std::filesystem::path(PEL_TEST_DATA_DIR) / "pgn";

std::shared_ptr<player::PlayerHuman> human(const std::string& name) {
    return std::make_shared<player::PlayerHuman>(name);
}

std::string whiteName(const GameController& game) {
    return game.getPlayerWhite()->getPlayerName();
}

std::string blackName(const GameController& game) {
    return game.getPlayerBlack()->getPlayerName();
}

// The exception's own message without its cause; an absent message reads as an empty string, so a
// comparison fails instead of throwing.
std::string messageOf(const lib::exceptions::BaseException& e) {
    return e.getMessage().value_or("");
}

TEST(PGNReader, WriterOutputReadsBackToTheSameGame) {
    GameController written(human("Anna"), human("Bert"));
    written.setEventDate("2008.01.02");
    playSan(written, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7"});
    const auto read = PGN::importFirstPGN(PGN::exportPGN(written));
    EXPECT_EQ(sanMoves(*read), sanMoves(written));
    EXPECT_EQ(read->getEventDate(), "2008.01.02");
    // Site and round were never set. The writer puts "?" and "-" in their place, so they come back
    // as values, while an unset event name gets no tag and stays absent.
    EXPECT_EQ(read->getEventSite(), "?");
    EXPECT_EQ(read->getEventRound(), "-");
    EXPECT_FALSE(read->getEventName());
    EXPECT_EQ(whiteName(*read), "Anna");
    EXPECT_EQ(blackName(*read), "Bert");
    EXPECT_NE(dynamic_cast<player::PlayerHuman*>(read->getPlayerWhite().get()), nullptr);
    // Comparing a second export with the first covers everything the writer puts out, also what
    // the checks above do not name.
    EXPECT_EQ(PGN::exportPGN(*read), PGN::exportPGN(written));
}

// The reader's values: the tags it keeps (absent ones absent, players "Undef" when untagged), the
// record from the FEN tag or the standard start with the moves played; the controllers read from
// the same text hold the same.
TEST(PGNReader, GamesReadAsValues) {
    // The two games complement each other: each lacks tags the other has, the first has a tag that
    // is not kept (Annotator), and the second starts from a FEN with Black to move at move 20.
    const std::string text = "[Event \"Club\"]\n[White \"A\"]\n[Date \"2001.01.01\"]\n[Annotator \"x\"]\n\n"
                             "1.e4 e5 2.Nf3 *\n\n"
                             "[Black \"B\"]\n[Round \"4\"]\n[Site \"There\"]\n"
                             "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 20\"]\n\n20... Kd7 21.e4 *\n";
    const std::vector<PGNGame> games = PGNReader::readText(text);
    ASSERT_EQ(games.size(), 2u);
    const PGNTags& first = games[0].tags;
    EXPECT_EQ(first.event, "Club");
    EXPECT_EQ(first.site, std::nullopt);
    EXPECT_EQ(first.date, "2001.01.01");
    EXPECT_EQ(first.round, std::nullopt);
    EXPECT_EQ(first.white, "A");
    EXPECT_EQ(first.black, "Undef Black");
    EXPECT_EQ(games[0].record.getHistoryBoards().front(), board::Board());
    // Three plies, e4, e5 and Nf3: neither the move numbers nor the closing "*" count as moves.
    EXPECT_EQ(games[0].record.getHistoryMoves().size(), 3u);
    // The counters at the end follow from the moves: Nf3 is the one ply since a pawn moved, and
    // the move number stays 2 until Black has answered.
    EXPECT_EQ(games[0].record.getFEN(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    const PGNTags& second = games[1].tags;
    EXPECT_EQ(second.event, std::nullopt);
    EXPECT_EQ(second.site, "There");
    EXPECT_EQ(second.round, "4");
    EXPECT_EQ(second.white, "Undef White");
    EXPECT_EQ(second.black, "B");
    // The tag starts at clock 3, move 20. Kd7 makes that 4 and, being Black's move, 21; then e4
    // sets the clock back to 0, leaves e3 as the en passant square and keeps 21.
    EXPECT_EQ(games[1].record.getFEN(), "8/3k4/8/8/4P3/8/8/4K3 b - e3 0 21");

    const Games controllers = PGN::importPGN(text);
    ASSERT_EQ(controllers.size(), 2u);
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whiteName(*controllers[i]), games[i].tags.white);
        EXPECT_EQ(blackName(*controllers[i]), games[i].tags.black);
        EXPECT_EQ(controllers[i]->getEventName(), games[i].tags.event);
        EXPECT_EQ(controllers[i]->getEventSite(), games[i].tags.site);
        EXPECT_EQ(controllers[i]->getEventDate(), games[i].tags.date);
        EXPECT_EQ(controllers[i]->getEventRound(), games[i].tags.round);
        // The same text has to come out by both ways: from the controller through exportPGN and
        // from the plain value through the writer.
        EXPECT_EQ(PGN::exportPGN(*controllers[i]), PGNWriter::write(games[i]));
        EXPECT_EQ(controllers[i]->getFEN(), games[i].record.getFEN());
    }
}

// With fine logging on, every move read logs the game's PGN and FEN texts as a move entered into a
// game controller with the same players and date does.
TEST(PGNReader, FineLogOfTheMovesReadIsThatOfTheirGame) {
    // Loggers are looked up by name and shared in the process, so the handler and the level set
    // here also act on other tests until they are taken off again below.
    auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.game.GameController");
    auto recorder = std::make_shared<tests::LogRecorder>();
    log.addHandler(recorder);
    log.setLevel(lib::logging::Level::FINE);
    PGN::importPGN("[White \"A\"]\n[Black \"B\"]\n[Date \"2001.01.01\"]\n\n1.e4 e5 *\n");
    const std::vector<std::string> read = recorder->messages(lib::logging::Level::FINE);
    // Emptied between the two runs, so that the second list holds the messages of the entered game
    // alone.
    recorder->clear();
    GameController entered(human("A"), human("B"));
    entered.setEventDate("2001.01.01");
    playSan(entered, {"e4", "e5"});
    const std::vector<std::string> played = recorder->messages(lib::logging::Level::FINE);
    // The logger is put back before the first assertion, because a failing ASSERT returns from the
    // test and would leave it changed for the tests after it.
    log.setLevel(std::nullopt);
    log.removeHandler(recorder);
    // Two messages for each ply, first PGN and then FEN: 0 and 1 belong to e4, 2 and 3 to e5.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read, played);
    // The date already stands in the text logged during the moves, so the tags must be in place
    // before the first move is played.
    EXPECT_EQ(read[2].rfind("PGN: \n[Site \"?\"]\n[Date \"2001.01.01\"]", 0), 0u) << read[2];
    // The en passant square e6 is named after the double step although no white pawn stands where
    // it could capture there.
    EXPECT_EQ(read[3], "FEN: rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
}

TEST(PGNReader, DrawnAndWonGamesReadBack) {
    // In the first list the starting position stands for the third time after the eighth ply, and
    // two more moves follow: a repetition must not stop the reading. The second list ends in mate
    // by Black.
    const std::vector<Sans> games = {
        {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6"},
        {"f3", "e5", "g4", "Qh4#"},
    };
    for (const Sans& moves : games) {
        GameController written;
        for (const std::string& san : moves) {
            written.enterNextMove(san);
        }
        const auto read = PGN::importFirstPGN(PGN::exportPGN(written));
        EXPECT_EQ(sanMoves(*read), moves);
        // The written game is the measure here, so the test itself does not fix which state the
        // repeated position has.
        EXPECT_EQ(read->getCurrentGameState().getState(), written.getCurrentGameState().getState());
    }
}

// The seed is fixed, so a failure comes back with the same games on the next run.
TEST(PGNReader, ManyGamesOfTheWritersOwnOutputReadBackInOrder) {
    std::mt19937 random(7);
    Games written;
    std::string text;
    for (int i = 0; i < 12; ++i) {
        auto game = std::make_unique<GameController>(human("White " + std::to_string(i)),
                                                     human("Black " + std::to_string(i)));
        // Days 10 to 21: always two digits, and different for each game, so a swapped pair shows
        // in the dates as well as in the names.
        game->setEventDate("2020.01." + std::to_string(10 + i));
        // The cap rises from 30 plies for the first game to 129 for the last. With games of
        // unequal length, handing them back in the order they are finished rather than the order
        // of the text would show.
        testsupport::playRandomGame(*game, random, 30 + 9 * i);
        text += PGN::exportPGN(*game) + "\n\n";
        written.push_back(std::move(game));
    }
    const auto file = tests::TempHome::makeFolder("pgn-many") / "games.pgn";
    {
        // The inner block closes the stream, so the whole text is in the file before it is
        // imported.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    // The elements of a braced list are const and the games in them cannot be copied, so each
    // result is bound by reference; the list lives as long as the loop.
    for (const Games& read : {PGN::importPGN(text), PGN::importPGN(file)}) {
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sanMoves(*read[i]), sanMoves(*written[i]));
            EXPECT_EQ(read[i]->getEventDate(), written[i]->getEventDate());
            EXPECT_EQ(whiteName(*read[i]), whiteName(*written[i]));
            EXPECT_EQ(read[i]->getFEN(), written[i]->getFEN());
        }
    }
}

TEST(PGNReader, SetUpPositionReadsBackIntoTheStartingPosition) {
    // The positions cover Black moving first, a move number far from 1, castling rights left on
    // one wing for each side, and an en passant square for either colour.
    for (const std::string fen :
         {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 40", "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 5 12",
          "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}) {
        SCOPED_TRACE(fen);
        GameController written(human("W"), human("B"), fen);
        // Made anew for each position, so the random numbers for one do not depend on how many
        // another used.
        std::mt19937 random(11);
        testsupport::playRandomGame(written, random, 30);
        const auto read = PGN::importFirstPGN(PGN::exportPGN(written));
        EXPECT_EQ(read->getGame().getHistoryBoards().front(), written.getGame().getHistoryBoards().front());
        // The side to move is checked on its own, in addition to the comparison of the starting
        // boards.
        EXPECT_EQ(read->getGame().getInitialColorToMove(), written.getGame().getInitialColorToMove());
        EXPECT_EQ(sanMoves(*read), sanMoves(written));
        EXPECT_EQ(read->getFEN(), written.getFEN());
        EXPECT_EQ(PGN::exportPGN(*read), PGN::exportPGN(written));
    }
}

TEST(PGNReader, SetUpFixtureStartsFromItsFen) {
    const auto read = PGN::importFirstPGN(DATA / "setup-position.pgn");
    EXPECT_EQ(sanMoves(*read), (Sans{"Kd7", "e4", "Ke6", "Kf2"}));
    // Black moves first and has moved twice, so move 42 means that the set-up began at move 40.
    // The clock is 2 because Ke6 and Kf2 came after the pawn move e4.
    EXPECT_EQ(read->getFEN(), "8/8/4k3/8/4P3/8/5K2/8 b - - 2 42");
}

TEST(PGNReader, BadFenTagIsAPGNException) {
    try {
        // The board part has four ranks instead of eight, so the tag pair itself is well formed
        // and the failure comes from its value.
        PGN::importPGN("[FEN \"8/8/8/8 w - - 0 1\"]\n\n1.e4 *\n");
        // FAIL records the failure and returns from the test, so it is reached only when the
        // import threw nothing.
        FAIL() << "read";
    } catch (const PGNException& e) {
        EXPECT_EQ(messageOf(e), "Unreadable FEN tag in line 1: 8/8/8/8 w - - 0 1");
        // The error that the position text gave is kept beneath the reader's own message.
        EXPECT_TRUE(e.getCause());
    }
}

TEST(PGNReader, TwoGamesInFileOrder) {
    const Games games = PGN::importPGN(DATA / "two-games.pgn");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(sanMoves(*games[0]), (Sans{"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"}));
    EXPECT_EQ(sanMoves(*games[1]), (Sans{"d4", "d5", "c4"}));
    EXPECT_EQ(games[0]->getEventName(), "Club championship");
    EXPECT_EQ(games[0]->getEventSite(), "Pelworth");
    EXPECT_EQ(games[0]->getEventRound(), "3");
    EXPECT_EQ(games[1]->getEventDate(), "2008.01.03");
    EXPECT_EQ(whiteName(*games[1]), "Bert");
    EXPECT_TRUE(games[0]->getCurrentGameState().whiteMates());
}

TEST(PGNReader, MovetextFormsReadTheSameMoves) {
    const Sans expected = {"e4", "e5", "Nf3", "Nf6"};
    // Between them the forms have numbers joined to the move or apart from it, a number repeated
    // before Black's move, tabs and runs of blanks, an empty line inside the movetext, and each
    // kind of result or none. The results disagree about the same position, and the moves still
    // read alike.
    const std::vector<std::string> movetexts = {
        "1.e4 e5 2.Nf3 Nf6 *",
        "1. e4 e5 2. Nf3 Nf6",
        "1.e4 1...e5 2.Nf3 2...Nf6 1/2-1/2",
        "1.e4 e5\n2.Nf3\n\n2... Nf6 0-1",
        "  1.e4\te5   2.Nf3  Nf6  1-0  ",
    };
    for (const std::string& movetext : movetexts) {
        SCOPED_TRACE(movetext);
        const auto game = PGN::importFirstPGN("[White \"A\"]\n[Black \"B\"]\n\n" + movetext + "\n");
        EXPECT_EQ(sanMoves(*game), expected);
    }
}

// A line ends in a line feed, in a carriage return and line feed (Windows), or in a carriage
// return alone (older Mac files), in a text and in a file; the line numbers of errors count them.
TEST(PGNReader, LineEndsOfEveryKindAreRead) {
    const std::string text = "[White \"A\"]\n[Black \"B\"]\n\n1.e4 e5 *\n\n[White \"C\"]\n\n1.d4 *\n\n"
                             "[White \"E\"]\n\n1.c4 c5\n2.Nc3 *\n";
    const auto folder = tests::TempHome::makeFolder("pgn-line-ends");
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CR LF");
        std::string ended;
        for (char c : text) {
            // Each line feed is replaced by the line end under test; the other branch makes a
            // string of one character because both must have the same type.
            ended += c == '\n' ? end : std::string(1, c);
        }
        const auto file = folder / "ended.pgn";
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before it is read. Binary mode keeps the line ends as they are, and each pass overwrites
        // the file of the last.
        std::ofstream(file, std::ios::binary) << ended;
        for (const Games& games : {PGN::importPGN(ended), PGN::importPGN(file)}) {
            ASSERT_EQ(games.size(), 3u);
            EXPECT_EQ(whiteName(*games[0]), "A");
            EXPECT_EQ(blackName(*games[0]), "B");
            EXPECT_EQ(sanMoves(*games[0]), (Sans{"e4", "e5"}));
            EXPECT_EQ(whiteName(*games[1]), "C");
            EXPECT_EQ(sanMoves(*games[1]), Sans{"d4"});
            EXPECT_EQ(whiteName(*games[2]), "E");
            EXPECT_EQ(sanMoves(*games[2]), (Sans{"c4", "c5", "Nc3"}));
        }
        std::string broken = ended;
        // The replacement has the same length, so the line ends stay where they were; the king on
        // e1 cannot reach e3 in one move.
        broken.replace(broken.find("2.Nc3"), 5, "2.Ke3");
        try {
            PGN::importPGN(broken);
            FAIL() << "read";
        } catch (const game::GameIllegalMoveException& e) {
            EXPECT_TRUE(messageOf(e).ends_with(" (game 3, line 13: \"Ke3\")")) << messageOf(e);
        }
    }
}

TEST(PGNReader, ByteOrderMarkBeforeTheFirstTagIsSkipped) {
    // The three bytes are the UTF-8 byte order mark; left in place, they would keep the line from
    // starting with a bracket. The last hex escape ends properly because a bracket is not a hex
    // digit.
    const auto game = PGN::importFirstPGN("\xEF\xBB\xBF[Event \"Marked\"]\n\n1.e4 *\n");
    EXPECT_EQ(game->getEventName(), "Marked");
}

TEST(PGNReader, GamesAreKeptWithoutEmptyLinesBetweenTagsAndMoves) {
    const Games games = PGN::importPGN(DATA / "no-empty-line.pgn");
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(whiteName(*games[0]), "First");
    EXPECT_EQ(sanMoves(*games[0]), (Sans{"e4", "e5"}));
    EXPECT_EQ(whiteName(*games[1]), "Second");
    EXPECT_EQ(sanMoves(*games[1]), (Sans{"d4", "d5", "c4"}));
    // The last game has tags only, and no empty line after them: it is kept too.
    EXPECT_EQ(whiteName(*games[2]), "Third");
    EXPECT_TRUE(sanMoves(*games[2]).empty());
}

TEST(PGNReader, LastGameIsKeptWithOrWithoutAnEmptyLineAtTheEnd) {
    // The endings run from no line end at all to a last line of blanks alone; none of them may
    // lose the second game or add a third.
    for (const std::string end : {"", "\n", "\n\n", "\n   \n"}) {
        const Games games = PGN::importPGN("[White \"A\"]\n\n1.e4 *\n\n[White \"B\"]\n\n1.d4 *" + end);
        ASSERT_EQ(games.size(), 2u);
        EXPECT_EQ(sanMoves(*games[1]), Sans{"d4"});
    }
}

TEST(PGNReader, EscapedTagValuesReadBack) {
    const auto game = PGN::importFirstPGN(DATA / "escaped-quotes.pgn");
    EXPECT_EQ(game->getEventName(), "The \"Big\" One");
    // With the C++ escapes resolved, the expected name has single backslashes: C:\Players\Anna.
    EXPECT_EQ(whiteName(*game), "C:\\Players\\Anna");
    EXPECT_EQ(blackName(*game), "Bert \"the Bishop\"");

    // The second name is the four characters ]\"[, the very ones that delimit or escape a tag
    // pair. It reads back only if the writer escapes the quote and the backslash and the reader
    // does not stop at the first bracket.
    GameController written(human("Jo \"Kid\" \\o/"), human("]\\\"["));
    const auto read = PGN::importFirstPGN(PGN::exportPGN(written));
    EXPECT_EQ(whiteName(*read), "Jo \"Kid\" \\o/");
    EXPECT_EQ(blackName(*read), "]\\\"[");
}

TEST(PGNReader, TagValuesAsOlderTextWritesThem) {
    struct Case {
        const char* line;
        const char* value;
    };
    // An empty value stays empty and is not replaced by the "Undef White" of a missing tag. In the
    // second case the value runs on to the last quote, not to the first one inside it.
    const std::vector<Case> cases = {
        {"[White \"\"]", ""},
        {"[White \"He said \"hi\"\"]", "He said \"hi\""}, // bare quotes inside the value
        {"[White \"x\"] trailing words", "x"},
        {"[White \"x\" ]", "x"},
        {"[ White \"x\"]", "x"},
        {"[White \"a\\b\"]", "a\\b"}, // a backslash before another letter stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A lone "*" is movetext without a move, so nothing but the tag line can make a case fail.
        const auto game = PGN::importFirstPGN(std::string(c.line) + "\n\n*\n");
        EXPECT_EQ(whiteName(*game), c.value);
    }
}

TEST(PGNReader, MalformedTagLinesAreAPGNException) {
    // Each of these begins with a bracket, and that is enough to have it read as a tag pair: it is
    // refused, not passed over as movetext or as an unknown tag.
    for (const std::string line : {"[", "[]", "[White]", "[White ]", "[White x]", "[White \"unclosed]",
                                   "[White \"unclosed", "[\"no name\"]"}) {
        SCOPED_TRACE(line);
        try {
            PGN::importPGN("[Event \"ok\"]\n" + line + "\n\n1.e4 *\n");
            FAIL() << "read";
        } catch (const PGNException& e) {
            EXPECT_EQ(messageOf(e).rfind("Malformed tag pair in line 2 (", 0), 0u) << messageOf(e);
            EXPECT_NE(messageOf(e).find(line), std::string::npos);
        }
    }
}

TEST(PGNReader, TagNamesAreCaseSensitiveAndOthersIgnored) {
    const auto game = PGN::importFirstPGN(
        "[white \"lower\"]\n[BLACK \"upper\"]\n[ECO \"C20\"]\n[Annotator \"x\"]\n\n1.e4 *\n");
    EXPECT_EQ(whiteName(*game), "Undef White");
    EXPECT_EQ(blackName(*game), "Undef Black");
    EXPECT_FALSE(game->getEventDate());
}

TEST(PGNReader, TextWithoutATagLineHasNoGame) {
    // Moves alone make no game: a tag line has to open one. Reading every game then gives an empty
    // list, while asking for the first game is an error, since there is none to return.
    for (const std::string text : {"", "\n\n", "1.e4 e5 *\n", "  \n1.d4\n"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(PGN::importPGN(text).empty());
        try {
            PGN::importFirstPGN(text);
            FAIL() << "a game";
        } catch (const PGNException& e) {
            EXPECT_EQ(messageOf(e), "No game found in PGN text");
        }
    }
    const auto empty = tests::TempHome::makeFolder("pgn-empty") / "empty.pgn";
    // Opening the stream creates the file and closing it at once leaves it empty. It exists, so
    // the message must differ from the one for a missing file.
    std::ofstream(empty).close();
    try {
        PGN::importFirstPGN(empty);
        FAIL() << "a game";
    } catch (const PGNException& e) {
        EXPECT_EQ(messageOf(e), "No game found in file: " + empty.string());
    }
}

TEST(PGNReader, MovesBeforeTheFirstTagAreIgnored) {
    // Were the leading moves taken in, there would be a second game or d4 would not be the only
    // move.
    const Games games = PGN::importPGN("1.e4 e5\n\n[White \"A\"]\n\n1.d4 *\n");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(sanMoves(*games[0]), Sans{"d4"});
}

TEST(PGNReader, UnreadableMovetextEndsTheWholeRead) {
    struct Case {
        std::string name;
        std::string text;
    };
    // The first two cases begin with a good game, which the failure of the second takes down with
    // it. In the last case the knights on b1 and f1 can both go to d2, so "Nd2" names no single
    // move.
    const std::vector<Case> cases = {
        {"illegal move", "[White \"A\"]\n\n1.e4 e5 *\n\n[White \"B\"]\n\n1.e5 *\n"},
        {"comment", std::string("[White \"A\"]\n\n1.e4 e5 *\n\n") + "[White \"B\"]\n\n1.e4 {best} e5 *\n"},
        {"variation", "[White \"A\"]\n\n1.e4 e5 (1...c5) 2.Nf3 *\n"},
        {"annotation glyph", "[White \"A\"]\n\n1.e4 $1 e5 *\n"},
        {"ambiguous", "[FEN \"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1\"]\n\n1.Nd2 *\n"},
    };
    // The common base class is expected because the cases may fail with different exception types.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(PGN::importPGN(c.text), GameControllerException);
    }
    try {
        PGN::importPGN(DATA / "comments.pgn");
        FAIL() << "read";
    } catch (const GameControllerException&) {
    }
    EXPECT_THROW(PGN::importPGN(DATA / "variations.pgn"), GameControllerException);
    try {
        PGN::importPGN("[White \"A\"]\n\n1.e4 e5 2.Ke3 *\n");
        // A readable move that the position does not allow has its own, narrower type, which
        // callers can catch apart from other failures.
        FAIL() << "read";
    } catch (const game::GameIllegalMoveException&) {
    }
}

// A move that does not read keeps the kind and the text of the error the record gave for it, and
// adds where it stands: the game's number in the text, the line and the token as read.
TEST(PGNReader, UnreadableMoveSaysWhereItStands) {
    struct Case {
        const char* name;
        std::string token;
    };
    // No token contains a blank, so each stays one word of the movetext and can be quoted whole in
    // the message. Some fail by their form, others, such as Ke3, only by the position.
    const std::vector<Case> cases = {
        {"comment", "{best}"},    {"castling with zeros", "0-0"},
        {"truncated", "Qxf"},     {"illegal", "Ke3"},
        {"variation", "(4.d3)"},  {"annotation glyph", "$1"},
        {"no such piece", "Zf3"}, {"square off the board", "Ni9"},
        {"empty comment", "{}"},  {"pawn to the eighth rank without a piece", "e8"},
    };
    // Three moves by each side, so the bad token is White's fourth move, as the "4." in the text
    // below says.
    const Sans before = {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5"};
    const std::string good = "[White \"A\"]\n\n1.e4 e5 *\n\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the record itself says of the token, after the same moves.
        std::string kind;
        std::string message;
        // A bare record, with neither reader nor controller, supplies the expected kind and
        // message, so this test does not repeat the wording of the record's errors.
        game::Game direct(board::Board(), game::Game::COLOR_WHITE);
        for (const std::string& san : before) {
            direct.enterNextMove(san);
        }
        try {
            direct.enterNextMove(c.token);
            FAIL() << "the record took " << c.token;
        } catch (const GameControllerException& e) {
            // Kind and message are copied out of the handler, because the exception is gone once
            // it ends.
            kind = std::string(e.kind());
            message = messageOf(e);
        }
        const std::string text = good + good +
                                 "[White \"C\"]\n[Black \"D\"]\n\n1.e4 e5 2.Nf3 Nc6\n3.Bc4 Bc5 4." + c.token +
                                 " *\n";
        try {
            PGN::importPGN(text);
            FAIL() << "read";
        } catch (const GameControllerException& e) {
            EXPECT_EQ(e.kind(), kind);
            // The quoted token is without the "4." it was written with: the move number is taken
            // off before the record sees the move.
            EXPECT_EQ(messageOf(e), message + " (game 3, line 13: \"" + c.token + "\")");
        }
    }
}

// The first game alone: every game is still read and checked, so a text that does not read gives
// the same failure as reading every game does.
TEST(PGNReader, FirstGameAloneIsKeptAfterEveryGameIsChecked) {
    const std::string good = "[White \"A\"]\n[Black \"B\"]\n\n1.e4 e5 *\n\n[White \"C\"]\n\n1.d4 *\n\n";
    const auto first = PGN::importFirstPGN(good);
    EXPECT_EQ(whiteName(*first), "A");
    EXPECT_EQ(sanMoves(*first), (Sans{"e4", "e5"}));
    // One text fails at a move, since Black's own pawn stands on e7, and the other at a tag line.
    // Both faults lie in the third game, behind the one that importFirstPGN would return.
    for (const std::string broken : {"[White \"E\"]\n\n1.c4 Ke7 *\n", "[White]\n\n1.c4 *\n"}) {
        SCOPED_TRACE(broken);
        std::string all;
        try {
            PGN::importPGN(good + broken);
            FAIL() << "read";
        } catch (const GameControllerException& e) {
            all = e.toString();
        }
        try {
            PGN::importFirstPGN(good + broken);
            FAIL() << "read";
        } catch (const GameControllerException& e) {
            // toString is compared and not only the type, so the place given in the message must
            // agree as well.
            EXPECT_EQ(e.toString(), all);
        }
    }
}

TEST(PGNReader, MovetextWithoutAResultTokenIsStillAGame) {
    const auto game = PGN::importFirstPGN(DATA / "no-result.pgn");
    EXPECT_EQ(sanMoves(*game), (Sans{"e4", "e5", "Nf3", "Nc6"}));
}

TEST(PGNReader, MissingFilesAreNotFound) {
    const auto folder = tests::TempHome::makeFolder("pgn-missing");
    // The second path is the folder itself: it exists but cannot be read as a file, and is
    // reported in the same way.
    for (const auto& path : {folder / "nothing-here.pgn", folder}) {
        for (bool first : {false, true}) {
            SCOPED_TRACE(first ? "first game" : "every game");
            try {
                // The two calls return different types, which the conditional operator cannot
                // join; cast to void, both sides have one type.
                first ? static_cast<void>(PGN::importFirstPGN(path))
                      : static_cast<void>(PGN::importPGN(path));
                FAIL() << "read";
            } catch (const PGNException& e) {
                EXPECT_EQ(messageOf(e), "File not found: " + path.string());
                // The cause is an exception pointer, so its type can be checked only by throwing
                // it again.
                EXPECT_THROW(std::rethrow_exception(e.getCause()), lib::exceptions::IOException);
            }
        }
    }
}

// A stream that gives one line, then fails as a broken device does.
class FailingBuffer : public std::streambuf {
public:
    // The array is handed over as the read area at once, so underflow is first called when it is
    // used up, in the middle of the movetext.
    FailingBuffer() { setg(text_, text_, text_ + sizeof text_ - 1); }

protected:
    int_type underflow() override { throw std::ios_base::failure("device gone"); }

private:
    char text_[20] = "[White \"A\"]\n\n1.e4 ";
};

TEST(PGNReader, FailingStreamIsAnIOError) {
    for (bool throwing : {false, true}) {
        SCOPED_TRACE(throwing);
        FailingBuffer buffer;
        std::istream in(&buffer);
        if (throwing) {
            // The input functions of a stream catch what its buffer throws and set badbit; they
            // pass the exception on only if badbit is in this mask. Without it the reader sees
            // just an early end and has to check the state, or the cut text would pass for a
            // complete game with the move e4.
            in.exceptions(std::ios::badbit);
        }
        try {
            PGN::importPGN(in);
            FAIL() << "read";
        } catch (const PGNException& e) {
            EXPECT_EQ(messageOf(e), "IO Error");
            // A cause is expected in both passes, also where the stream let no exception through.
            EXPECT_TRUE(e.getCause());
        }
    }
}

TEST(PGNReader, FailedReadLeavesTheGameInMemoryAlone) {
    // The front-end keeps its game when a load fails: the reader builds only new controllers.
    GameController current(human("Me"), human("You"));
    playSan(current, {"e4", "e5"});
    const std::string before = PGN::exportPGN(current);
    const auto file = tests::TempHome::makeFolder("pgn-bad") / "bad.pgn";
    {
        std::ofstream out(file);
        // The file starts with a game that reads well, and the bad move comes in the second: no
        // queen can take on f7 at that point. So the read fails with good moves already behind it.
        out << PGN::exportPGN(current) << "\n\n[White \"X\"]\n\n1.e4 e5 2.Qxf7 *\n";
    }
    EXPECT_THROW(PGN::importPGN(file), GameControllerException);
    // One comparison of the exported text covers the tags and the moves of the game in memory.
    EXPECT_EQ(PGN::exportPGN(current), before);
}

} // namespace
} // namespace pelworth::zandrell::game::pgn
