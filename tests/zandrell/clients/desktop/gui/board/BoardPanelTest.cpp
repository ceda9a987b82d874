// The board view: square colours, outlines and pieces as drawn (rendered with grab), the square
// under a click, the two-click move entry with the promotion dialog, and the outline states.

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/clients/desktop/gui/board/BoardPanel.h"
#include "zandrell/clients/desktop/gui/board/GuiTestSupport.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/game/Game.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace {

using pelworth::tests::desktop::initDesktopController;
using pelworth::tests::desktop::ModalDriver;
using pelworth::zandrell::clients::desktop::gui::Desktop;
using pelworth::zandrell::clients::desktop::gui::board::BoardPanel;
using pelworth::zandrell::clients::desktop::gui::board::ChessSet;
using pelworth::zandrell::game::GameController;
using pelworth::zandrell::game::board::Board;
using pelworth::zandrell::game::move::MoveInput;
using pelworth::zandrell::game::player::PlayerHuman;

// These are opaque 0xAARRGGBB values, so they compare equal to QImage::pixel only if the image
// carries full alpha; render converts to ARGB32 for that reason.
constexpr QRgb LIGHT = 0xFFF7F7F5;
constexpr QRgb DARK = 0xFFF98659;
constexpr QRgb BLACK = 0xFF000000;

// A main window stand-in: answers the promotion question from a game of two humans and records
// every move handed over.
class RecordingDesktop : public Desktop {
public:
    // Both sides are human players and the position comes from the FEN, so a test can start one
    // move before the situation it needs, such as a pawn on a7.
    explicit RecordingDesktop(const std::string& fen)
        : game(std::make_shared<PlayerHuman>("W"), std::make_shared<PlayerHuman>("B"), fen) {}
    // Answered from the game held here, so the promotion question does not depend on which game
    // the controller is running.
    bool isPromotionMove(const MoveInput& move) override { return game.isPromotionMove(move); }
    // The move is only recorded: the game does not advance and the panel gets no answer. A test
    // that needs the accepted or rejected state has to call enteredMoveAccepted or
    // enteredMoveRejected itself.
    void enterMove(const MoveInput& move) override { entered.push_back(move); }

    // Public so that tests can play moves on it directly and compare the view's board with it.
    GameController game;
    std::vector<MoveInput> entered;
};

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class BoardPanelTest : public ::testing::Test {
protected:
    // Runs before each test body, so the controller is set up before any desktop or panel is
    // constructed.
    void SetUp() override { initDesktopController(); }

    // A shown view of the given size on the desktop, showing the desktop's game.
    std::unique_ptr<BoardPanel> shownPanel(RecordingDesktop& desktop, int width, int height) {
        // The panel receives a plain pointer to the desktop, so the desktop has to outlive it. The
        // tests declare the desktop first, which makes it the last to be destroyed.
        auto panel = std::make_unique<BoardPanel>(&desktop);
        panel->resize(width, height);
        panel->setBoard(desktop.game.getCurrentBoard());
        panel->show();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns the panel.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    // grab paints the widget into a pixmap even when it was never shown, so tests that only check
    // drawing skip shownPanel. Image pixels match widget coordinates only at a device pixel ratio
    // of 1, which the position checks rely on.
    static QImage render(BoardPanel& panel) {
        return panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Sends press and release at a position in the panel's own coordinates, the same ones
    // getSquareAt takes.
    static void click(BoardPanel& panel, int x, int y) {
        QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
};

TEST_F(BoardPanelTest, SquaresAreLightAndDarkFromA8WithTheLightFillOverTheWholeSide) {
    // 400 by 300: side 300, squares of 37, so the squares cover 296 pixels and 4 stay light.
    BoardPanel panel;
    panel.resize(400, 300);
    ASSERT_EQ(panel.getBoardSize(), 300);
    ASSERT_EQ(panel.getSquareSize(), 37);
    const QImage image = render(panel);
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            // Column plus row from the top decides the colour: a8 is 0 + 0, even and light; h1 is
            // 7 + 7 = 14, light; a1 is 0 + 7, odd and dark.
            const QRgb expected = (c + r) % 2 == 0 ? LIGHT : DARK;
            const std::string square = BoardPanel::getCoordinate(c, r);
            EXPECT_EQ(image.pixel(c * 37 + 18, r * 37 + 18), expected) << square << " centre";
            // The first and last pixel of each square catch an offset of one: column 1 must run
            // from 37 to 73, and a shift either way would show the neighbour's colour there.
            EXPECT_EQ(image.pixel(c * 37, r * 37), expected) << square << " corner";
            EXPECT_EQ(image.pixel(c * 37 + 36, r * 37 + 36), expected) << square << " far corner";
        }
    }
    // a8 light, h1 light, a1 and h8 dark.
    EXPECT_EQ(image.pixel(5, 5), LIGHT);
    EXPECT_EQ(image.pixel(7 * 37 + 5, 7 * 37 + 5), LIGHT);
    EXPECT_EQ(image.pixel(5, 7 * 37 + 5), DARK);
    EXPECT_EQ(image.pixel(7 * 37 + 5, 5), DARK);
    // The band right of and below the squares, up to the side of 300.
    for (int x = 296; x < 300; ++x) {
        // The other coordinate, 100, lies within the third row or column of squares (100 / 37 =
        // 2), so the loop crosses the band beside real squares and not just its corner.
        EXPECT_EQ(image.pixel(x, 100), LIGHT) << x;
        EXPECT_EQ(image.pixel(100, x), LIGHT) << x;
    }
}

TEST_F(BoardPanelTest, CoordinatesRunFromA8DownTheColumns) {
    // The column comes first and the row counts down from rank 8: (4, 6) is the fifth letter and
    // rank 8 - 6 = 2, so e2. Swapped arguments would turn (0, 7) into h8.
    EXPECT_EQ(BoardPanel::getCoordinate(0, 0), "a8");
    EXPECT_EQ(BoardPanel::getCoordinate(0, 7), "a1");
    EXPECT_EQ(BoardPanel::getCoordinate(1, 0), "b8");
    EXPECT_EQ(BoardPanel::getCoordinate(4, 6), "e2");
    EXPECT_EQ(BoardPanel::getCoordinate(7, 7), "h1");
}

// The tile of the sheet as the file holds it, read independently of ChessSet.
QImage sheetTile(int column, int row) {
    // The path is relative, so the tests have to run from the directory that contains resources.
    QImage sheet(QStringLiteral("resources/gui/default/ChessPieces.gif"));
    // Tiles are 40 by 40 pixels: column 5, row 1 is cut from x 200, y 40.
    return sheet.convertToFormat(QImage::Format_ARGB32).copy(column * 40, row * 40, 40, 40);
}

// What a square with that tile must look like: the square colour, and over it the tile scaled to
// size by size at 2 pixels inside.
QImage expectedSquare(QRgb squareColor, const QImage& tile, int sq) {
    // Same format as render returns, so the two images can be compared directly.
    QImage square(sq, sq, QImage::Format_ARGB32);
    square.fill(squareColor);
    QPainter painter(&square);
    // For a square of 37 the tile becomes 33 by 33 and covers pixels 2 to 34, leaving two free on
    // every side. The scaling itself is BoardPanel's own, so this comparison checks the choice of
    // tile and its placement; the resize test at the end covers scaling.
    painter.drawImage(2, 2, BoardPanel::resize(tile, sq - 4, sq - 4));
    return square;
}

TEST_F(BoardPanelTest, PiecesAreTheirScaledTilesTwoPixelsInsideTheirSquares) {
    RecordingDesktop desktop(START);
    auto panel = shownPanel(desktop, 400, 300);
    const QImage image = render(*panel);
    const int sq = 37;
    // The first pair is the place on the board, with row 0 being rank 8; the second is the place
    // on the sheet. Row 0 of the sheet holds the black pieces and row 1 the white ones, in the
    // column order pawn, bishop, knight, rook, queen, king.
    struct Case {
        const char* square;
        int column;
        int row;
        int tileColumn;
        int tileRow;
    };
    // e1 white king (light? e1: c 4 + r 7 odd: dark), d8 black queen, g1 white knight, c8 black
    // bishop, a2 white pawn, h8 black rook.
    const Case cases[] = {
        {"e1", 4, 7, 5, 1}, {"d8", 3, 0, 4, 0}, {"g1", 6, 7, 2, 1},
        {"c8", 2, 0, 1, 0}, {"a2", 0, 6, 0, 1}, {"h8", 7, 0, 3, 0},
    };
    for (const Case& c : cases) {
        const QRgb squareColor = (c.column + c.row) % 2 == 0 ? LIGHT : DARK;
        const QImage expected = expectedSquare(squareColor, sheetTile(c.tileColumn, c.tileRow), sq);
        const QImage drawn = image.copy(c.column * sq, c.row * sq, sq, sq);
        // Exact equality works because no square has been clicked: an outline would cover the
        // two-pixel margin.
        EXPECT_EQ(drawn, expected) << c.square;
        // Something of the piece is drawn, and the 2-pixel margin keeps the square colour.
        int pieceColoured = 0;
        // Equality alone would also hold if the tile were blank in both images, so at least 51 of
        // the 33 * 33 = 1089 inner pixels must differ from the square colour.
        for (int y = 2; y < sq - 2; ++y) {
            for (int x = 2; x < sq - 2; ++x) {
                pieceColoured += drawn.pixel(x, y) != squareColor ? 1 : 0;
            }
        }
        EXPECT_GT(pieceColoured, 50) << c.square;
        for (int i = 0; i < sq; ++i) {
            EXPECT_EQ(drawn.pixel(i, 0), squareColor) << c.square;
            EXPECT_EQ(drawn.pixel(1, i), squareColor) << c.square;
        }
    }
    // The white and the black king differ.
    EXPECT_NE(sheetTile(5, 0), sheetTile(5, 1));
}

TEST_F(BoardPanelTest, ViewWithoutBoardOrPieceSetDrawsTheSquaresOnly) {
    BoardPanel withoutSet;
    withoutSet.resize(160, 160);
    withoutSet.setBoard(Board()); // no piece set: the pieces are not drawn
    const QImage image = render(withoutSet);
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            const QRgb expected = (c + r) % 2 == 0 ? LIGHT : DARK;
            // On squares of 20 a piece would cover pixels 2 to 17. Both the centre and the point
            // (3, 16) lie in that area, so a piece drawn by mistake has two places to show up.
            for (const QPoint p : {QPoint(c * 20 + 10, r * 20 + 10), QPoint(c * 20 + 3, r * 20 + 16)}) {
                EXPECT_EQ(image.pixel(p), expected) << BoardPanel::getCoordinate(c, r);
            }
        }
    }
}

TEST_F(BoardPanelTest, ClickPositionsMapToSquaresAndOutsideOrTinyBoardsToNone) {
    BoardPanel panel;
    panel.resize(400, 300);
    struct Case {
        int x;
        int y;
        std::optional<std::string> square;
    };
    // Column and row are the position divided by 37: (100, 50) gives 2 and 1, so c7. 36 is the
    // last pixel of the first square, 37 the first of the next, and 296 / 37 = 8 is already
    // outside. The case -1 matters because integer division truncates towards zero: -1 / 37 is 0
    // and would pass for column a without a check of the sign.
    const Case cases[] = {
        {100, 50, "c7"},          {0, 0, "a8"},
        {36, 36, "a8"},           {37, 37, "b7"},
        {295, 295, "h1"},         {296, 10, std::nullopt},
        {10, 296, std::nullopt},  {350, 10, std::nullopt},
        {399, 299, std::nullopt}, {-1, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel.getSquareAt(QPoint(c.x, c.y)), c.square) << c.x << "," << c.y;
    }
    // The shorter side counts, so 400 by 5 is as tiny as 7 by 7: anything below 8 gives a square
    // size of 0, which must lead to no square instead of a division by zero.
    for (const QSize size : {QSize(7, 7), QSize(400, 5), QSize(0, 0)}) {
        panel.resize(size);
        EXPECT_EQ(panel.getSquareSize(), 0);
        EXPECT_EQ(panel.getSquareAt(QPoint(0, 0)), std::nullopt) << size.width() << "x" << size.height();
        EXPECT_EQ(panel.getSquareAt(QPoint(3, 3)), std::nullopt);
    }
}

TEST_F(BoardPanelTest, ClicksOutsideTheSquaresOrOnATinyBoardAreIgnored) {
    RecordingDesktop desktop(START);
    auto panel = shownPanel(desktop, 400, 300);
    panel->openInterface();
    click(*panel, 350, 100); // beside the board
    click(*panel, 298, 298); // in the light band
    EXPECT_EQ(panel->getBoardFrom(), std::nullopt);
    click(*panel, 4 * 37 + 5, 6 * 37 + 5); // e2
    // The first click stays in force after a miss, so the user can still complete the move.
    click(*panel, 100, 297);               // below the squares: not the second click
    EXPECT_EQ(panel->getBoardFrom(), "e2");
    EXPECT_EQ(panel->getBoardTo(), std::nullopt);
    EXPECT_TRUE(desktop.entered.empty());

    // Too small for squares: side 6 gives squares of 0; nothing is selected, painting works.
    panel->enteredMoveRejected();
    // The selection was cleared just above, so finding no origin square afterwards shows that the
    // clicks on the tiny board did nothing.
    panel->resize(6, 100);
    click(*panel, 1, 1);
    click(*panel, 5, 5);
    EXPECT_EQ(panel->getBoardFrom(), std::nullopt);
    EXPECT_FALSE(render(*panel).isNull());
    // Side 30: squares of 3 but no room for pieces (3 - 4 < 1); clicks map, painting works.
    panel->resize(30, 30);
    // With squares of 3, x 4 is column 1 and y 1 is row 0, hence b8.
    click(*panel, 4, 1);
    EXPECT_EQ(panel->getBoardFrom(), "b8");
    const QImage image = render(*panel);
    EXPECT_EQ(image.pixel(1, 4), DARK); // a7 holds a pawn, but no piece is drawn
}

TEST_F(BoardPanelTest, TwoClicksEnterTheMoveAndOutlineBothSquares) {
    RecordingDesktop desktop(START);
    auto panel = shownPanel(desktop, 400, 300);
    panel->openInterface();
    const int sq = 37;
    click(*panel, 4 * sq + 10, 6 * sq + 10); // e2
    EXPECT_EQ(panel->getBoardFrom(), "e2");
    EXPECT_TRUE(desktop.entered.empty());
    QImage image = render(*panel);
    // A two-pixel black frame around e2; the frame of a square of 37 covers 38 pixels.
    for (const QPoint p :
         {QPoint(4 * sq, 6 * sq), QPoint(4 * sq + 1, 6 * sq + 1), QPoint(4 * sq + 37, 6 * sq + 20),
          QPoint(4 * sq + 20, 6 * sq + 37), QPoint(4 * sq + 36, 6 * sq + 36)}) {
        // The last three points lie at offsets 36 and 37. Offset 37 is already the first pixel of
        // the neighbouring square, so the frame has to be painted after that square's fill or it
        // would be overwritten.
        EXPECT_EQ(image.pixel(p), BLACK) << p.x() << "," << p.y();
    }
    // Offset 2 is where the piece area starts; black here would mean a frame three pixels thick.
    EXPECT_NE(image.pixel(4 * sq + 2, 6 * sq + 2), BLACK);

    click(*panel, 4 * sq + 10, 4 * sq + 10); // e4
    ASSERT_EQ(desktop.entered.size(), 1u);
    EXPECT_EQ(desktop.entered[0].getFrom(), "e2");
    EXPECT_EQ(desktop.entered[0].getTo(), "e4");
    // A move that does not promote carries promotion 0.
    EXPECT_EQ(desktop.entered[0].getPromotion(), 0);
    EXPECT_FALSE(desktop.entered[0].isScored());
    image = render(*panel);
    // Both frames are visible as soon as the second click is made, before the move has been
    // accepted or rejected.
    EXPECT_EQ(image.pixel(4 * sq + 1, 4 * sq + 1), BLACK);
    EXPECT_EQ(image.pixel(4 * sq + 1, 6 * sq + 1), BLACK);

    // Acceptance keeps the outlines as the mark of the last move, whereas rejection clears them.
    panel->enteredMoveAccepted();
    EXPECT_EQ(panel->getBoardFrom(), "e2");
    EXPECT_EQ(panel->getBoardTo(), "e4");
    // The next click starts a new move.
    click(*panel, 3 * sq + 10, 1 * sq + 10); // d7
    EXPECT_EQ(panel->getBoardFrom(), "d7");
    EXPECT_EQ(panel->getBoardTo(), std::nullopt);
    image = render(*panel);
    // Once d7 has been clicked, the frame of the finished move must be gone from e4.
    EXPECT_NE(image.pixel(4 * sq + 1, 4 * sq + 1), BLACK);
}

TEST_F(BoardPanelTest, ClosedViewIgnoresClicks) {
    RecordingDesktop desktop(START);
    auto panel = shownPanel(desktop, 320, 320);
    // A view starts closed: openInterface has not been called yet, so clicks on a8 and b7 select
    // nothing.
    click(*panel, 10, 10);
    click(*panel, 50, 50);
    EXPECT_EQ(panel->getBoardFrom(), std::nullopt);
    panel->openInterface();
    click(*panel, 10, 10);
    panel->closeInterface();
    // This would be the second click of a8 to b7; the closed view must neither complete nor hand
    // over the move.
    click(*panel, 50, 50);
    EXPECT_EQ(panel->getBoardFrom(), "a8"); // the outline stays while closed
    EXPECT_EQ(panel->getBoardTo(), std::nullopt);
    EXPECT_TRUE(desktop.entered.empty());
}

TEST_F(BoardPanelTest, EngineMoveIsOutlinedAndTheNextClickStartsAfresh) {
    RecordingDesktop desktop(START);
    auto panel = shownPanel(desktop, 320, 320);
    // The moves go straight into the game, bypassing the panel, as an engine's reply would. The
    // view still shows the starting position until it is notified.
    desktop.game.enterNextMove(MoveInput("e2", "e4"));
    desktop.game.enterNextMove(MoveInput("e7", "e5"));
    panel->notifyComputeNextMoveFinished(desktop.game.getCurrentBoard(), desktop.game.getLastMove());
    EXPECT_EQ(panel->getBoardFrom(), "e7");
    EXPECT_EQ(panel->getBoardTo(), "e5");
    ASSERT_TRUE(panel->getCurrentBoard().has_value());
    // The notification brings the new board as well as the outlines, so no separate setBoard is
    // needed.
    EXPECT_EQ(panel->getCurrentBoard()->getBoardArray(), desktop.game.getCurrentBoard().getBoardArray());
    const QImage image = render(*panel);
    EXPECT_EQ(image.pixel(4 * 40 + 1, 1 * 40 + 1), BLACK); // e7
    EXPECT_EQ(image.pixel(4 * 40 + 1, 3 * 40 + 1), BLACK); // e5

    panel->openInterface();
    // Origin and target are both set from the engine's move, so this click must become a new
    // origin and not a further target.
    click(*panel, 6 * 40 + 5, 7 * 40 + 5); // g1
    EXPECT_EQ(panel->getBoardFrom(), "g1");
    EXPECT_EQ(panel->getBoardTo(), std::nullopt);

    panel->enteredMoveRejected();
    EXPECT_EQ(panel->getBoardFrom(), std::nullopt);
    EXPECT_EQ(panel->getBoardTo(), std::nullopt);
}

TEST_F(BoardPanelTest, ViewKeepsItsOwnCopyOfTheBoard) {
    BoardPanel panel;
    Board board;
    panel.setBoard(board);
    // Changes the caller's board after it was handed over; a view that kept a reference would lose
    // its king too.
    board.clearField("e1");
    ASSERT_TRUE(panel.getCurrentBoard().has_value());
    // Field 25 is e1, the field cleared above. Fields rise by 10 per rank, which makes e4 field 55
    // in a later test.
    EXPECT_FALSE(panel.getCurrentBoard()->isEmptyField(25));
    panel.setBoard(std::nullopt);
    EXPECT_FALSE(panel.getCurrentBoard().has_value());
}

// The promotion dialog's texts and buttons as shown.
struct PromotionDialogSeen {
    QString title;
    QString message;
    std::vector<QString> buttons;
    // Stays empty if no button is the default, so the check for Queen fails in that case too.
    QString preselected;
};

// Copies the texts out while the dialog is still open. All labels are joined into one message, so
// an unexpected extra text makes the comparison fail, while a label without text adds nothing.
PromotionDialogSeen inspect(QWidget* dialog) {
    PromotionDialogSeen seen;
    seen.title = dialog->windowTitle();
    for (auto* label : dialog->findChildren<QLabel*>()) {
        seen.message += label->text();
    }
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        seen.buttons.push_back(button->text());
        if (button->isDefault()) {
            seen.preselected = button->text();
        }
    }
    return seen;
}

TEST_F(BoardPanelTest, PromotionAsksForThePieceAndEntersTheChosenOne) {
    // White pawn on a7, a8 empty.
    const std::string fen = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";
    // Each pair links a button's position in the dialog with the piece code the move must carry,
    // for example position 3 with the knight.
    const std::pair<int, int32_t> choices[] = {
        {0, Board::PIECE_QUEEN}, {1, Board::PIECE_ROOK}, {2, Board::PIECE_BISHOP}, {3, Board::PIECE_KNIGHT}};
    for (const auto& [index, piece] : choices) {
        RecordingDesktop desktop(fen);
        auto panel = shownPanel(desktop, 320, 320);
        panel->openInterface();
        PromotionDialogSeen seen;
        // The driver has to exist before the clicks, because the dialog opens and is answered
        // within the second one. It writes to seen by reference, so seen is declared first and
        // outlives it. The capture index = index makes a plain copy, as structured bindings could
        // not be captured by name before C++20.
        ModalDriver driver([&seen, index = index](QWidget* dialog) {
            seen = inspect(dialog);
            dialog->findChildren<QPushButton*>().at(index)->click();
        });
        click(*panel, 5, 1 * 40 + 5); // a7
        click(*panel, 5, 5);          // a8
        // Stops here if no dialog appeared, since the texts checked below would then all be empty.
        ASSERT_EQ(driver.seen(), 1);
        EXPECT_EQ(seen.title, "Promotion");
        EXPECT_EQ(seen.message, "Please select your promotion!");
        EXPECT_EQ(seen.buttons, (std::vector<QString>{"Queen", "Rook", "Bishop", "Knight"}));
        EXPECT_EQ(seen.preselected, "Queen");
        ASSERT_EQ(desktop.entered.size(), 1u);
        EXPECT_EQ(desktop.entered[0].getFrom(), "a7");
        EXPECT_EQ(desktop.entered[0].getTo(), "a8");
        EXPECT_EQ(desktop.entered[0].getPromotion(), piece);
    }
}

TEST_F(BoardPanelTest, ClosingThePromotionDialogEntersNothingAndKeepsTheOutlines) {
    RecordingDesktop desktop("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    auto panel = shownPanel(desktop, 320, 320);
    panel->openInterface();
    // Closes the dialog without pressing any of the piece buttons.
    ModalDriver driver([](QWidget* dialog) { dialog->close(); });
    click(*panel, 5, 45); // a7
    click(*panel, 5, 5);  // a8
    ASSERT_EQ(driver.seen(), 1);
    EXPECT_TRUE(desktop.entered.empty());
    // Both squares stay set although no move was entered, which is why the next click counts as a
    // first click.
    EXPECT_EQ(panel->getBoardFrom(), "a7");
    EXPECT_EQ(panel->getBoardTo(), "a8");
    // The next click starts a new move; a non-promoting move asks nothing.
    click(*panel, 4 * 40 + 5, 7 * 40 + 5); // e1
    click(*panel, 3 * 40 + 5, 7 * 40 + 5); // d1
    // Exactly one entry, the king move: the abandoned promotion must not be handed over late.
    ASSERT_EQ(desktop.entered.size(), 1u);
    EXPECT_EQ(desktop.entered[0].getFrom(), "e1");
    EXPECT_EQ(desktop.entered[0].getTo(), "d1");
}

TEST_F(BoardPanelTest, SameSquareTwiceIsHandedOverAsAMove) {
    RecordingDesktop desktop(START);
    auto panel = shownPanel(desktop, 320, 320);
    panel->openInterface();
    click(*panel, 45, 285); // b1
    click(*panel, 50, 290); // b1 again
    // The panel neither treats the second click as a deselection nor judges legality; it passes b1
    // to b1 on, and the refusal comes back through enteredMoveRejected.
    ASSERT_EQ(desktop.entered.size(), 1u);
    EXPECT_EQ(desktop.entered[0].getFrom(), "b1");
    EXPECT_EQ(desktop.entered[0].getTo(), "b1");
    panel->enteredMoveRejected();
    EXPECT_EQ(panel->getBoardFrom(), std::nullopt);
}

TEST_F(BoardPanelTest, MoveOfTwoClicksReachesTheGameThroughTheMainWindow) {
    auto& controller = initDesktopController();
    // Uses the controller's real main window instead of the recording one, so the clicks run the
    // whole way into the game. The controller takes ownership of the game, and the pointer below
    // is fetched from it afterwards.
    controller.launchNewGame(std::make_unique<GameController>(std::make_shared<PlayerHuman>("Ann"),
                                                              std::make_shared<PlayerHuman>("Ben")));
    GameController* game = controller.getCurrentGameController();
    BoardPanel panel(controller.getDesktop());
    panel.resize(320, 320);
    panel.setBoard(game->getCurrentBoard());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.openInterface();
    click(panel, 4 * 40 + 20, 6 * 40 + 20);                                           // e2
    click(panel, 4 * 40 + 20, 4 * 40 + 20);                                           // e4
    ASSERT_EQ(game->getGame().getCurrentBoard().getPieceCode(55), Board::PIECE_PAWN); // e4
    EXPECT_EQ(game->getLastMove().getFrom(), "e2");
    EXPECT_EQ(game->getLastMove().getTo(), "e4");
    // The value 1 means Black is to move. It must still be 1 after the refused e4 to e5, since an
    // accepted move would have passed the turn.
    EXPECT_EQ(game->getCurrentColorToMove(), 1);
    // An illegal move leaves the record as it was.
    click(panel, 4 * 40 + 20, 4 * 40 + 20); // e4 (a white pawn, Black to move)
    click(panel, 4 * 40 + 20, 3 * 40 + 20); // e5
    EXPECT_EQ(game->getLastMove().getTo(), "e4");
    EXPECT_EQ(game->getCurrentColorToMove(), 1);
}

TEST_F(BoardPanelTest, ResizeScalesToTheAskedSizeAndRefusesEmptySizes) {
    QImage tile(40, 40, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the tile is complete before it is scaled.
    // Only the left 20 of 40 columns are filled.
    QPainter(&tile).fillRect(0, 0, 20, 40, QColor(10, 20, 30));
    const QImage scaled = BoardPanel::resize(tile, 33, 33);
    ASSERT_EQ(scaled.size(), QSize(33, 33));
    EXPECT_EQ(scaled.format(), QImage::Format_ARGB32);
    // After scaling, the edge between the halves lies near 20 * 33 / 40 = 16.5. Columns 2 and 30
    // are far enough from it that smoothing there cannot affect them.
    EXPECT_EQ(scaled.pixel(2, 16), qRgb(10, 20, 30));
    EXPECT_EQ(qAlpha(scaled.pixel(30, 16)), 0);
    // A zero or negative size and an empty source all give a null image, which callers can test
    // with isNull.
    EXPECT_TRUE(BoardPanel::resize(tile, 0, 33).isNull());
    EXPECT_TRUE(BoardPanel::resize(tile, 33, -4).isNull());
    EXPECT_TRUE(BoardPanel::resize(QImage(), 10, 10).isNull());
}

} // namespace
