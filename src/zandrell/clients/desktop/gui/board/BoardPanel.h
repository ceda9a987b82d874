#pragma once
// BoardPanel: the chess board of the desktop, seen from White's side. It draws its own copy of a
// Board with the pieces of a ChessSet, outlines the squares of the last move or of the move being
// entered, and, while open, turns two clicks (from-square, then to-square) into a MoveInput that
// it hands to the main window, asking for the piece first when the move promotes.
//
// Squares: the board side is the smaller of the panel's width and height, a square an eighth of
// it (remainder dropped); column 0 is file a at the left, row 0 rank 8 at the top. Clicks outside
// the eight by eight squares, and every click on a board too small to have squares, are ignored.
// GUI thread only.

#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lib/widgets/PelPanel.h"
#include "zandrell/clients/desktop/gui/board/ChessSet.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"

class QMouseEvent;
class QPainter;
class QPaintEvent;

namespace pelworth::zandrell::clients::desktop::gui {
class Desktop;
}

namespace pelworth::zandrell::clients::desktop::gui::board {

class BoardMouseListener;

class BoardPanel : public lib::widgets::PelPanel {
    Q_OBJECT

public:
    // Light and dark square colours (RGB F7F7F5 and F98659).
    static constexpr QRgb LIGHT_COLOR = 0xFFF7F7F5;
    static constexpr QRgb DARK_COLOR = 0xFFF98659;

    // A closed board view that hands entered moves to mainWindow (kept as desktop; not owned; may be
    // null, then the view only draws), with a mouse listener and the piece set loaded (initPel).
    // Throws PelResourcesException when the piece set cannot be loaded.
    explicit BoardPanel(Desktop* mainWindow, QWidget* parent = nullptr);
    // A closed view without mouse listener and without piece set: it draws the squares (and any
    // outlines) only, and the pieces of a board once initPel has run.
    explicit BoardPanel(QWidget* parent = nullptr);
    ~BoardPanel() override;

    // Shows a copy of b (none: empty squares) and asks for a repaint.
    virtual void setBoard(std::optional<game::board::Board> b);
    // The click handling: while open, the first click selects the from-square, the second the
    // to-square and enters the move (see the class comment for ignored clicks).
    virtual void rootMouseClicked(const QMouseEvent& e);
    // Clicks are taken from now on; nothing is repainted, the outlines stay.
    virtual void openInterface();
    // The engine's move m was played and b is the new position: its two squares are outlined on b.
    virtual void notifyComputeNextMoveFinished(const game::board::Board& b, const game::move::Move& m);
    // Loads the piece set (DesktopController's skin). Throws PelResourcesException.
    virtual void initPel();
    // The entered move was refused: its outlines go.
    virtual void enteredMoveRejected();
    // The entered move was played: repaint, the outlines stay.
    virtual void enteredMoveAccepted();
    // Clicks are ignored from now on; nothing is repainted, the outlines stay.
    virtual void closeInterface();

    // A new width by height image (32-bit with alpha) holding image scaled to it; a null image
    // when width or height is not positive or image is null.
    static QImage resize(const QImage& image, int width, int height);
    // The widget's own resize stays in view beside the image one.
    using QWidget::resize;

    // The square name at column c (0-7, files a-h) and row r (0-7, ranks 8-1).
    static const std::string& getCoordinate(int c, int r);
    // The board side: the smaller of width and height.
    int getBoardSize() const;
    // The side of one square (board side / 8, remainder dropped); 0 on a board below 8 pixels.
    int getSquareSize() const;
    // The name of the square under the point, or none outside the squares or without squares.
    std::optional<std::string> getSquareAt(const QPoint& point) const;

    // The outlined from-square and to-square (of the move being entered or last shown), or none.
    const std::optional<std::string>& getBoardFrom() const { return boardFrom; }
    const std::optional<std::string>& getBoardTo() const { return boardTo; }
    // The view's copy of the position shown, or none.
    const std::optional<game::board::Board>& getCurrentBoard() const { return currentBoard; }
    // True while clicks are taken (openInterface .. closeInterface).
    bool isAcceptMoveEntry() const { return acceptMoveEntry; }
    // The piece set, or null before initPel.
    const ChessSet* getChessSet() const { return chessSet.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws squares, outlines and pieces in that order; nothing outside the board square.
    virtual void paintComponent(QPainter& g);

private:
    void paintBoard(QPainter& g, int side, int sq);
    void paintSelection(QPainter& g, int sq);
    void paintSelection(QPainter& g, int sq, const std::string& square);
    void paintPieces(QPainter& g, int side, int sq);
    void paintPiece(QPainter& g, int side, int c, int r, int32_t piece, int color);
    void initGUI();
    // The scaled tile of a piece code and colour for pieces of size by size pixels.
    const QImage& getScaledTile(int32_t piece, int color, int size);

    std::optional<std::string> boardFrom;
    std::optional<std::string> boardTo;
    std::unique_ptr<ChessSet> chessSet;
    std::optional<game::board::Board> currentBoard;
    Desktop* desktop = nullptr;
    bool acceptMoveEntry = false;

    BoardMouseListener* mouseListener = nullptr;
    // Tiles scaled for scaledSize, indexed by tile row * 6 + tile column.
    std::array<QImage, 12> scaledTiles;
    int scaledSize = 0;
};

} // namespace pelworth::zandrell::clients::desktop::gui::board
