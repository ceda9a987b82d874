/*
 * Turns the bytes behind a skin resource into a fixed-size image from which single tiles are cut.
 * The constructors form a chain: the first takes the desktop's controller, the second asks a
 * controller for the locator, and the third reads and decodes the bytes. getTile then combines
 * tileColumn and tileRow into a pixel offset.
 */
#include "zandrell/clients/desktop/gui/board/ChessSet.h"

#include <QByteArray>
#include <QPainter>

#include "lib/controller/PelController.h"
#include "lib/controller/PelResources.h"
#include "lib/controller/PelResourcesException.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/game/board/Board.h"

namespace pelworth::zandrell::clients::desktop::gui::board {

using game::board::Board;
using lib::controller::PelResourcesException;

ChessSet::ChessSet(const QWidget* /*observer*/)
    : ChessSet(static_cast<lib::controller::PelController&>(controller::DesktopController::getInstance())) {}

ChessSet::ChessSet(lib::controller::PelController& controller)
    : ChessSet(controller.getGuiResource(RESOURCE_NAME)) {}

ChessSet::ChessSet(const std::string& locator) : QImage(WIDTH, HEIGHT, QImage::Format_ARGB32) {
    // A QImage made from a size has uninitialised pixels, and drawing a sheet with transparent
    // parts would let them show through.
    fill(Qt::transparent);
    const std::string bytes = lib::controller::PelResources::readLocator(locator);
    QImage sheet;
    if (!sheet.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))) {
        throw PelResourcesException("GUI file load failed");
    }
    // The image loader reads the whole file at once: the sheet is complete here.
    QPainter painter(this);
    // Drawn unscaled from the top left corner: a larger sheet is cut off, a smaller one leaves the
    // rest transparent.
    painter.drawImage(0, 0, sheet);
}

int ChessSet::tileColumn(int32_t pieceCode) {
    switch (pieceCode) {
    case Board::PIECE_BISHOP:
        return 1;
    case Board::PIECE_KNIGHT:
        return 2;
    case Board::PIECE_ROOK:
        return 3;
    case Board::PIECE_QUEEN:
        return 4;
    case Board::PIECE_KING:
        return 5;
    default:
        return 0;
    }
}

int ChessSet::tileRow(int color) {
    return color == -1 ? 1 : 0;
}

QImage ChessSet::getTile(int32_t pieceCode, int color) const {
    // For a white queen, column 4 and row 1 give the tile at x 160, y 40.
    return copy(tileColumn(pieceCode) * TILE_SIZE, tileRow(color) * TILE_SIZE, TILE_SIZE, TILE_SIZE);
}

} // namespace pelworth::zandrell::clients::desktop::gui::board
