// The reader plays the games of a long text on several threads: the games come back in file
// order, and of several broken games the first one in the file gives the failure, also when only
// the first game is kept. A file read block by block (blocks as small as one byte, so that games,
// lines, CR LF line ends and the byte order mark are cut at every place) gives exactly the games
// and the failure of its whole text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "support/TempHome.h"
#include "zandrell/game/ControlTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerException.h"
#include "zandrell/game/game/GameIllegalMoveException.h"
#include "zandrell/game/pgn/PGN.h"
#include "zandrell/game/pgn/PGNException.h"
#include "zandrell/game/pgn/PGNReader.h"
#include "zandrell/game/pgn/PGNWriter.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::game::pgn {
namespace {

// Reads 96 games from one text in a single call and checks their order and which failure is
// reported. written() plays a small set of games once and keeps their texts and moves; fileText()
// repeats these in turn and swaps in broken texts by index. The tests find the expected moves with
// the same modulo that laid out the text.
constexpr std::size_t GAMES = 96;
// Each distinct game appears 96 / 12 = 8 times, which makes a long text without playing 96 games.
// Index 13, for example, holds distinct game 1.
constexpr std::size_t DISTINCT = 12;

// The two lists run in parallel: texts[i] and moves[i] come from the same game, so they must be
// filled together.
struct Written {
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> moves;
};

const Written& written() {
    // A local static is set up once, on the first call; later calls return the same games.
    static const Written made = [] {
        Written w;
        std::mt19937 random(1234);
        for (std::size_t i = 0; i < DISTINCT; ++i) {
            GameController game(std::make_shared<player::PlayerHuman>("Player " + std::to_string(i)),
                                std::make_shared<player::PlayerHuman>("Other"));
            testsupport::playRandomGame(game, random, 20 + static_cast<int>(i) * 3);
            w.texts.push_back(PGN::exportPGN(game));
            w.moves.push_back(testsupport::sanMoves(game));
        }
        return w;
    }();
    return made;
}

// GAMES games, the distinct ones in turn; broken ones replaced by the given texts.
std::string fileText(const std::vector<std::pair<std::size_t, std::string>>& broken = {}) {
    std::string text;
    for (std::size_t i = 0; i < GAMES; ++i) {
        // A copy, so that replacing a game leaves the shared texts as they are.
        std::string game = written().texts[i % DISTINCT];
        for (const auto& [index, replacement] : broken) {
            if (index == i) {
                game = replacement;
            }
        }
        text += game + "\n\n";
    }
    return text;
}

TEST(PGNReaderThreads, ManyGamesComeBackInFileOrder) {
    const auto first = PGN::importFirstPGN(fileText());
    EXPECT_EQ(testsupport::sanMoves(*first), written().moves[0]);
    EXPECT_EQ(first->getPlayerWhite()->getPlayerName(), "Player 0");
    const auto games = PGN::importPGN(fileText());
    ASSERT_EQ(games.size(), GAMES);
    for (std::size_t i = 0; i < GAMES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(testsupport::sanMoves(*games[i]), written().moves[i % DISTINCT]);
        EXPECT_EQ(games[i]->getPlayerWhite()->getPlayerName(), "Player " + std::to_string(i % DISTINCT));
    }
}

TEST(PGNReaderThreads, FirstBrokenGameInTheFileGivesTheFailure) {
    const std::string illegal = "[White \"Illegal\"]\n\n1.e4 e5 2.Ke3 *";
    const std::string badFen = "[FEN \"not a position\"]\n\n1.e4 *";
    const std::string badTag = "[White]\n\n1.e4 *";
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::string>> broken;
        bool illegalMoveFirst;
        const char* place; // in the failure's text
    };
    const std::vector<Case> cases = {
        {"illegal move, then bad FEN", {{17, illegal}, {70, badFen}}, true, "(game 18, line "},
        {"bad FEN, then illegal move", {{9, badFen}, {80, illegal}}, false, "Unreadable FEN tag in line "},
        {"illegal move, then malformed tag", {{30, illegal}, {60, badTag}}, true, "(game 31, line "},
        {"malformed tag, then illegal move",
         {{5, badTag}, {60, illegal}},
         false,
         "Malformed tag pair in line "},
        {"two illegal moves", {{40, illegal}, {41, illegal}}, true, "(game 41, line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        try {
            PGN::importPGN(fileText(c.broken));
            FAIL() << "read";
        } catch (const game::GameIllegalMoveException& e) {
            EXPECT_TRUE(c.illegalMoveFirst);
            failure = e.toString();
        } catch (const PGNException& e) {
            EXPECT_FALSE(c.illegalMoveFirst);
            failure = e.toString();
        }
        EXPECT_NE(failure.find(c.place), std::string::npos) << failure;
        // Keeping only the first game, the read checks every game all the same and fails alike.
        try {
            PGN::importFirstPGN(fileText(c.broken));
            FAIL() << "read";
        } catch (const GameControllerException& e) {
            EXPECT_EQ(e.toString(), failure);
        }
    }
}

// What a read gave: each game written back as PGN text by its place, and the failure's text ("" when
// it read).
struct Outcome {
    std::map<std::size_t, std::string> games;
    std::string failure;
    bool operator==(const Outcome&) const = default;
};

// For a failing test: how many games, and the failure.
[[maybe_unused]] void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.games.size() << " games, failure \"" << outcome.failure << "\"";
}

// Records the games a read hands over, from any thread.
struct Collector {
    std::mutex lock;
    Outcome outcome;
    PGNReader::Take take() {
        return [this](std::size_t index, PGNGame game) {
            std::string text = PGNWriter::write(game.tags, game.record);
            const std::lock_guard<std::mutex> hold(lock);
            EXPECT_TRUE(outcome.games.emplace(index, std::move(text)).second) << index;
        };
    }
};

template <typename Read> Outcome outcomeOf(Read read) {
    Collector collector;
    try {
        read(collector.take());
    } catch (const GameControllerException& e) {
        collector.outcome.failure = e.toString();
        collector.outcome.games.clear(); // what take received before a failure does not count
    }
    return std::move(collector.outcome);
}

Outcome ofText(const std::string& text) {
    return outcomeOf([&](const PGNReader::Take& take) {
        PGNReader::readText(
            text, [](std::size_t) {}, take);
    });
}

Outcome ofFile(const std::filesystem::path& file, std::size_t blockSize) {
    return outcomeOf([&](const PGNReader::Take& take) { PGNReader::readFile(file, take, blockSize); });
}

std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    const auto file = tests::TempHome::makeFolder("pgn-blocks") / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::string withLineEnds(const std::string& text, const std::string& end) {
    std::string ended;
    for (char c : text) {
        ended += c == '\n' ? end : std::string(1, c);
    }
    return ended;
}

struct LineEnd {
    const char* name;
    const char* end;
};
const std::vector<LineEnd> LINE_ENDS = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};

// The 96 games of the file (40 KB) in blocks of every size from a byte to more than the file, with
// every kind of line end: the games of the whole text, in its order and no other.
TEST(PGNReaderBlocks, AFileInBlocksGivesTheGamesOfItsWholeText) {
    for (const LineEnd& end : LINE_ENDS) {
        SCOPED_TRACE(end.name);
        const std::string text = withLineEnds(fileText(), end.end);
        const auto file = writeFile("games.pgn", text);
        const Outcome whole = ofText(text);
        ASSERT_EQ(whole.games.size(), GAMES);
        for (std::size_t block : {1u, 2u, 3u, 7u, 100u, 256u, 1000u, 4096u, 1u << 20}) {
            SCOPED_TRACE(block);
            Collector collector;
            EXPECT_EQ(PGNReader::readFile(file, collector.take(), block), GAMES);
            EXPECT_EQ(collector.outcome, whole);
        }
    }
}

// A broken game in a later block fails the read as it fails the whole text: the first broken game
// in the file, its number, and the line numbers of the whole file (a CR LF cut between two blocks
// is one line end, a CR followed by a CR in the next block two).
TEST(PGNReaderBlocks, TheFirstBrokenGameOfTheFileIsToldWithItsNumberAndLine) {
    const std::string illegal = "[White \"Illegal\"]\n\n1.e4 e5\n2.Ke3 *";
    const std::string badTag = "[White]\n\n1.e4 *";
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::string>> broken;
        std::size_t game; // the one that gives the failure, from 1
        const char* token;
    };
    const std::vector<Case> cases = {
        {"last game", {{GAMES - 1, illegal}}, GAMES, "Ke3"},
        {"illegal move, then malformed tag", {{70, illegal}, {80, badTag}}, 71, "Ke3"},
        {"malformed tag, then illegal move", {{50, badTag}, {51, illegal}}, 51, nullptr},
        {"two illegal moves side by side", {{60, illegal}, {61, illegal}}, 61, "Ke3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lf = fileText(c.broken);
        // The line of the failure as counted in the text with line feeds.
        const std::size_t gameStart = [&] {
            std::size_t at = 0;
            for (std::size_t i = 0; i + 1 < c.game; ++i) {
                at = lf.find("\n\n[", at) + 2;
            }
            return at;
        }();
        const std::size_t failingAt = c.token ? lf.find(c.token, gameStart) : gameStart;
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(lf.begin(), lf.begin() + failingAt, '\n'));
        const std::string place = c.token ? "(game " + std::to_string(c.game) + ", line " +
                                                std::to_string(line) + ": \"" + c.token + "\")"
                                          : "Malformed tag pair in line " + std::to_string(line) + " ";
        for (const LineEnd& end : LINE_ENDS) {
            SCOPED_TRACE(end.name);
            const std::string text = withLineEnds(lf, end.end);
            const auto file = writeFile("broken.pgn", text);
            const Outcome whole = ofText(text);
            EXPECT_NE(whole.failure.find(place), std::string::npos) << whole.failure;
            for (std::size_t block : {1u, 5u, 256u, 4096u}) {
                SCOPED_TRACE(block);
                EXPECT_EQ(ofFile(file, block), whole);
            }
        }
    }
}

// An empty file, one without a tag line, one game without a line end at its end, a byte order
// mark cut by the block: as their texts read.
TEST(PGNReaderBlocks, SmallFilesReadAsTheirTexts) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"blank lines", "\n\r\n  \n"},
        {"moves without tags", "1.e4 e5 2.Nf3 *\n"},
        {"one game", "[White \"A\"]\n[Black \"B\"]\n\n1.e4 e5 2.Nf3 *\n"},
        {"one game, no line end at the end", "[White \"A\"]\r\n\r\n1.e4 e5 2.Nf3 Nc6"},
        {"one game, tags only", "[White \"A\"]"},
        {"byte order mark", "\xEF\xBB\xBF[Event \"Marked\"]\r\n\r\n1.d4 *\r\n"},
        {"lines before the first game", "text\r\n1.e4\r[White \"A\"]\r\r1.c4 *\r"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const auto file = writeFile("small.pgn", text);
        const Outcome whole = ofText(text);
        EXPECT_EQ(whole.failure, "");
        for (std::size_t block : {1u, 2u, 4u, 1u << 20}) {
            SCOPED_TRACE(block);
            Collector collector;
            EXPECT_EQ(PGNReader::readFile(file, collector.take(), block), whole.games.size());
            EXPECT_EQ(collector.outcome, whole);
        }
        if (whole.games.empty()) {
            try {
                PGN::importFirstPGN(file);
                FAIL() << "read";
            } catch (const PGNException& e) {
                EXPECT_EQ(e.getMessage().value_or(""), "No game found in file: " + file.string());
            }
        } else {
            EXPECT_EQ(PGN::exportPGN(*PGN::importFirstPGN(file)), PGN::exportPGN(*PGN::importFirstPGN(text)));
        }
    }
}

} // namespace
} // namespace pelworth::zandrell::game::pgn
