// The piece set: the skin's sheet drawn into a 240 by 80 image with alpha, its transparent colour
// kept, the tile layout, and the failures of a missing or unreadable sheet.

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <string>

#include "lib/controller/PelResourcesException.h"
#include "support/TempHome.h"
#include "zandrell/clients/desktop/gui/board/ChessSet.h"
#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"
#include "zandrell/game/board/Board.h"

namespace {

using pelworth::lib::controller::PelResourcesException;
using pelworth::tests::desktop::initDesktopController;
using pelworth::zandrell::clients::desktop::gui::board::ChessSet;
using pelworth::zandrell::game::board::Board;

// Builds ChessSet in two ways: from the running skin, which needs initDesktopController() to have
// run first, and from a location string that must fail. QImage decodes the same sheet on its own,
// as the reference for size, colour and alpha. The tile test then compares getTile() with 40 by 40
// cuts of the set itself, so it relies on the pixel test for their content. SHEET is a relative
// path, so the working folder must hold the resources.
const char* SHEET = "resources/gui/default/ChessPieces.gif";

TEST(ChessSetTest, HoldsTheSkinsSheetPixelForPixelWithTransparencyKept) {
    initDesktopController();
    // The cast names the widget constructor, as ChessSet can also be built from a location string.
    const ChessSet set(static_cast<const QWidget*>(nullptr));
    ASSERT_EQ(set.width(), 240);
    ASSERT_EQ(set.height(), 80);
    EXPECT_TRUE(set.hasAlphaChannel());
    const QImage sheet = QImage(QString::fromLatin1(SHEET)).convertToFormat(QImage::Format_ARGB32);
    // A sheet that failed to load has size 0 by 0, so this stops the test before the loop reads
    // pixels out of range.
    ASSERT_EQ(sheet.size(), QSize(240, 80));
    int transparent = 0;
    int opaque = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 240; ++x) {
            const QRgb want = sheet.pixel(x, y);
            const QRgb got = set.pixel(x, y);
            // Only alpha is compared here, since the colour stored under a fully transparent pixel
            // has no visible meaning.
            if (qAlpha(want) == 0) {
                EXPECT_EQ(qAlpha(got), 0) << x << "," << y;
                ++transparent;
            } else {
                EXPECT_EQ(got, want) << x << "," << y;
                ++opaque;
            }
        }
    }
    // Every tile has both: the corners of a tile are background, its middle is piece.
    EXPECT_GT(transparent, 0);
    // Without both counts a sheet with no background, or with nothing else, would pass the loop
    // above.
    EXPECT_GT(opaque, 0);
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(qAlpha(set.pixel(column * 40, row * 40)), 0) << column << "," << row;
            // Column 2, row 1 checks the corner at (80, 40) and the middle at (100, 62).
            EXPECT_EQ(qAlpha(set.pixel(column * 40 + 20, row * 40 + 22)), 255) << column << "," << row;
        }
    }
}

TEST(ChessSetTest, TilesFollowTheSheetLayout) {
    struct Case {
        int32_t piece;
        int column;
    };
    // The last three values are no single piece, and all of them fall back to column 0, the
    // pawn's.
    const Case cases[] = {
        {Board::PIECE_PAWN, 0},
        {Board::PIECE_BISHOP, 1},
        {Board::PIECE_KNIGHT, 2},
        {Board::PIECE_ROOK, 3},
        {Board::PIECE_QUEEN, 4},
        {Board::PIECE_KING, 5},
        {0, 0},
        {-1, 0},
        {Board::PIECE_KING | Board::PIECE_QUEEN, 0},
    };
    initDesktopController();
    const ChessSet set(static_cast<const QWidget*>(nullptr));
    for (const Case& c : cases) {
        EXPECT_EQ(ChessSet::tileColumn(c.piece), c.column) << c.piece;
        EXPECT_EQ(set.getTile(c.piece, -1), set.copy(c.column * 40, 40, 40, 40)) << c.piece << " white";
        // A black rook (colour 1, column 3) is cut at (120, 0), a white one (colour -1) at (120,
        // 40).
        EXPECT_EQ(set.getTile(c.piece, 1), set.copy(c.column * 40, 0, 40, 40)) << c.piece << " black";
    }
    EXPECT_EQ(ChessSet::tileRow(-1), 1);
    EXPECT_EQ(ChessSet::tileRow(1), 0);
}

TEST(ChessSetTest, MissingOrUnreadableSheetIsAResourcesError) {
    EXPECT_THROW(ChessSet("file:/no/such/folder/ChessPieces.gif"), PelResourcesException);
    EXPECT_THROW(ChessSet("nowhere:ChessPieces.gif"), PelResourcesException);
    // A file that is there but holds no image.
    const std::string path = (pelworth::tests::TempHome::makeFolder("chessset") / "not-a-gif.gif").string();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text begins with a GIF signature, so the failure has to come from decoding and not from
    // the first bytes.
    file.write("GIF89a but then nothing of an image");
    file.close();
    try {
        ChessSet set("file:" + path);
        // FAIL() returns from the test instead of throwing, so the handler below can't swallow it.
        FAIL() << "no exception";
    } catch (const PelResourcesException& e) {
        EXPECT_EQ(e.toString(), "PelResourcesException: GUI file load failed");
    }
}

} // namespace
