#pragma once
// ChessSet: the piece images of the board view, the skin's sprite sheet "ChessPieces.gif" drawn
// into a 240 by 80 image with alpha. The sheet holds tiles of 40 by 40 pixels in two rows (black
// pieces on top, white below) and six columns (pawn, bishop, knight, rook, queen, king); the
// sheet's transparent colour stays transparent. GUI thread only.

#include <QImage>
#include <cstdint>
#include <string>

class QWidget;

namespace pelworth::lib::controller {
class PelController;
}

namespace pelworth::zandrell::clients::desktop::gui::board {

class ChessSet : public QImage {
public:
    static constexpr int WIDTH = 240;
    static constexpr int HEIGHT = 80;
    static constexpr int TILE_SIZE = 40;
    static constexpr const char* RESOURCE_NAME = "ChessPieces.gif";

    // The sheet of the desktop's skin, found through DesktopController::getInstance().
    // observer is the widget the images are for (may be null); nothing is kept of it.
    // Throws PelResourcesException when the sheet cannot be found or read, and "GUI file load
    // failed" when its bytes are no image.
    explicit ChessSet(const QWidget* observer);
    // The same with the sheet of the given controller's skin.
    explicit ChessSet(lib::controller::PelController& controller);
    // The sheet read from a locator of PelResources::getGuiResource. Throws as above.
    explicit ChessSet(const std::string& locator);

    // The tile column of a piece code: pawn 0, bishop 1, knight 2, rook 3, queen 4, king 5; any
    // other code 0.
    static int tileColumn(int32_t pieceCode);
    // The tile row of a colour: 1 for White (-1), 0 otherwise.
    static int tileRow(int color);
    // A copy of the 40 by 40 tile of that piece code and colour.
    QImage getTile(int32_t pieceCode, int color) const;
};

} // namespace pelworth::zandrell::clients::desktop::gui::board
