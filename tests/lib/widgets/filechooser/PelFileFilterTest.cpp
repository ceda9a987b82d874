/*
 * Checks which files and folders the chooser's filter lets through and the name filter text it
 * makes for Qt. Files are judged by name alone, so most of those used here do not exist; a folder
 * has to be on disk to be recognised as one.
 */
#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QDir>
#include <QFileInfo>

#include "lib/widgets/filechooser/PelFileFilter.h"
#include "support/TempHome.h"

using pelworth::lib::widgets::filechooser::PelFileFilter;
using pelworth::tests::TempHome;

TEST(PelFileFilterTest, FoldersPassAndFilesPassByExtensionInAnyCase) {
    const QString folder = QString::fromStdString(TempHome::makeFolder("chooser").string());
    PelFileFilter filter("pgn", "PGN - Portable Game Notation");
    // Only the part after the last point counts, and there must be a name before it: "a.b.pgn"
    // passes, while ".pgn" and "game.pgn.txt" do not.
    const std::pair<const char*, bool> names[] = {
        {"game.pgn", true}, {"GAME.Pgn", true}, {"a.b.pgn", true},       {"pgn", false},
        {".pgn", false},    {"game.", false},   {"game.pgn.txt", false}, {"gamepgn", false},
    };
    for (const auto& [name, accepted] : names) {
        EXPECT_EQ(filter.accept(QFileInfo(QDir(folder), name)), accepted) << name;
    }
    EXPECT_FALSE(filter.accept(nullptr));
    // A folder passes whatever its name.
    QDir(folder).mkdir("games.txt");
    EXPECT_TRUE(filter.accept(QFileInfo(QDir(folder), "games.txt")));
    EXPECT_TRUE(filter.accept(QFileInfo(folder)));
}

TEST(PelFileFilterTest, SeveralExtensionsNoneAndDescriptions) {
    PelFileFilter several(QStringList{"pgn", "fen"});
    EXPECT_TRUE(several.accept(QFileInfo("/tmp/x.FEN")));
    EXPECT_TRUE(several.getDescription().isNull());
    // An empty list accepts no file; it does not mean that all are accepted.
    PelFileFilter none(QStringList{}, "nothing");
    EXPECT_FALSE(none.accept(QFileInfo("/tmp/x.pgn")));
    EXPECT_EQ(none.getDescription(), "nothing");
    // Each letter becomes a pair of both cases, so the pattern ignores case wherever it is
    // matched. Digits stay single, as in "t7" below.
    EXPECT_EQ(PelFileFilter("pgn", "PGN - Portable Game Notation").toNameFilter(),
              "PGN - Portable Game Notation (*.[pP][gG][nN])");
    // Without a description the patterns themselves take its place in front of the brackets.
    EXPECT_EQ(PelFileFilter(QStringList{"pgn", "t7"}).toNameFilter(),
              "*.[pP][gG][nN] *.[tT]7 (*.[pP][gG][nN] *.[tT]7)");
}
