/*
 * Draws a chess position and turns pairs of clicks into moves. The state methods store what is to
 * be shown and, where the picture changes, call update(); Qt later calls paintEvent, which goes
 * through paintComponent to squares, outlines and pieces. rootMouseClicked maps a point to a
 * square name, collects the two squares in boardFrom and boardTo, and passes the finished pair to
 * desktop->enterMove. The same two fields also hold the last move shown, so a filled boardTo means
 * that the next click starts a new move.
 */
#include "zandrell/clients/desktop/gui/board/BoardPanel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTransform>
#include <QVBoxLayout>
#include <exception>
#include <utility>
#include <vector>

#include "lib/controller/PelResourcesException.h"
#include "lib/logging/Logger.h"
#include "zandrell/clients/desktop/controller/DesktopController.h"
#include "zandrell/clients/desktop/gui/Desktop.h"
#include "zandrell/clients/desktop/gui/board/BoardMouseListener.h"
#include "zandrell/game/board/BoardTools.h"

namespace pelworth::zandrell::clients::desktop::gui::board {

using game::board::Board;
using game::board::BoardTools;
using game::move::MoveInput;

namespace {

auto& log = lib::logging::Logger::getLogger("pelworth.zandrell.clients.desktop.gui.board.BoardPanel");

// [column][row]: column 0-7 the files a-h, row 0-7 the ranks 8 down to 1.
const std::array<std::array<std::string, 8>, 8> boardCoordinates = [] {
    std::array<std::array<std::string, 8>, 8> names;
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            // For c = 4 and r = 4 this gives 'a' + 4 = 'e' and '8' - 4 = '4', so "e4"; c = 0 and r
            // = 7 give "a1".
            names[c][r] = std::string(1, static_cast<char>('a' + c)) + static_cast<char>('8' - r);
        }
    }
    return names;
}();

QString translation(const char* key) {
    return QString::fromStdString(controller::DesktopController::getInstance().getTranslation(key));
}

// The modal option dialog for the promotion piece: no owner window, no icon, four buttons (queen,
// rook, bishop, knight) with the queen preselected. Returns the chosen piece code, or none when the
// dialog is closed without a choice. Throws PelResourcesException when the texts cannot be loaded.
std::optional<int32_t> askPromotionPiece() {
    const QString title = translation("Common.Promotion");
    const QString message = translation("Common.SelectPromotion");
    const std::pair<const char*, int32_t> choices[] = {
        {"Common.Queen", Board::PIECE_QUEEN},
        {"Common.Rook", Board::PIECE_ROOK},
        {"Common.Bishop", Board::PIECE_BISHOP},
        {"Common.Knight", Board::PIECE_KNIGHT},
    };
    // All texts are fetched before the dialog is created, so a failing lookup throws before
    // anything is on screen.
    std::vector<std::pair<QString, int32_t>> buttons;
    for (const auto& [key, piece] : choices) {
        buttons.emplace_back(translation(key), piece);
    }

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("promotionDialog"));
    dialog.setWindowTitle(title);
    dialog.setModal(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(message, &dialog));
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    std::optional<int32_t> chosen;
    QPushButton* preselected = nullptr;
    for (const auto& [text, piece] : buttons) {
        auto* button = new QPushButton(text, &dialog);
        row->addWidget(button);
        // The references to chosen and dialog stay valid because exec() below does not return
        // until the dialog is closed; piece is copied, so each button keeps its own code.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&chosen, &dialog, piece = piece] {
            chosen = piece;
            dialog.accept();
        });
        // The first entry of choices becomes the default button, so the order of that array
        // matters, and an empty array would leave a null pointer for setDefault.
        if (preselected == nullptr) {
            preselected = button;
        }
    }
    preselected->setDefault(true);
    preselected->setFocus();
    dialog.exec();
    return chosen;
}

} // namespace

BoardPanel::BoardPanel(Desktop* mainWindow, QWidget* parent) : PelPanel(parent), desktop(mainWindow) {
    initGUI();
    initPel();
}

// desktop and chessSet stay null here; rootMouseClicked and paintPieces both check for that.
BoardPanel::BoardPanel(QWidget* parent) : PelPanel(parent) {}

BoardPanel::~BoardPanel() = default;

void BoardPanel::initGUI() {
    mouseListener = new BoardMouseListener(*this);
}

// The size 0 is never drawn, so the next getScaledTile call sees a different size and drops tiles
// made from the previous set. If loading throws, the old set and its tiles remain.
void BoardPanel::initPel() {
    chessSet = std::make_unique<ChessSet>(static_cast<const QWidget*>(this));
    scaledSize = 0;
}

void BoardPanel::setBoard(std::optional<Board> b) {
    currentBoard = std::move(b);
    update();
}

void BoardPanel::openInterface() {
    acceptMoveEntry = true;
}

void BoardPanel::closeInterface() {
    acceptMoveEntry = false;
}

// The marks need no repaint request of their own, since the update() in setBoard redraws the whole
// panel.
void BoardPanel::notifyComputeNextMoveFinished(const Board& b, const game::move::Move& m) {
    boardFrom = m.getFrom();
    boardTo = m.getTo();
    setBoard(b);
}

void BoardPanel::enteredMoveRejected() {
    boardFrom.reset();
    boardTo.reset();
    update();
}

void BoardPanel::enteredMoveAccepted() {
    update();
}

// at() throws std::out_of_range for a column or row outside 0 to 7.
const std::string& BoardPanel::getCoordinate(int c, int r) {
    return boardCoordinates.at(c).at(r);
}

int BoardPanel::getBoardSize() const {
    return std::min(width(), height());
}

int BoardPanel::getSquareSize() const {
    return std::max(0, getBoardSize()) / 8;
}

// Negative coordinates are refused before dividing, because integer division rounds towards zero:
// with 40-pixel squares, x = -5 would give column 0. On the same board the point (170, 290) gives
// column 4 and row 7, so "e1".
std::optional<std::string> BoardPanel::getSquareAt(const QPoint& point) const {
    const int sq = getSquareSize();
    if (sq <= 0 || point.x() < 0 || point.y() < 0) {
        return std::nullopt;
    }
    const int c = point.x() / sq;
    const int r = point.y() / sq;
    if (c >= 8 || r >= 8) {
        return std::nullopt;
    }
    return boardCoordinates[c][r];
}

void BoardPanel::rootMouseClicked(const QMouseEvent& e) {
    if (!acceptMoveEntry) {
        return;
    }
    // A click beside the squares (or on a board without squares) names no square: ignored whole,
    // so the marks of a completed move stay too.
    const std::optional<std::string> square = getSquareAt(e.position().toPoint());
    if (!square) {
        return;
    }
    // With both squares set, the previous move is complete: the marks are cleared and this click
    // falls through to become the new from-square.
    if (boardTo) {
        boardFrom.reset();
        boardTo.reset();
    }
    if (!boardFrom) {
        boardFrom = square;
        update();
        return;
    }
    boardTo = square;
    MoveInput move(*boardFrom, *boardTo);
    if (desktop == nullptr) {
        update();
        return;
    }
    // The promotion dialog runs its own event loop, and the panel may be deleted during that or
    // during enterMove. QPointer then turns null, and no member, desktop included, may be touched
    // any more.
    const QPointer<BoardPanel> self(this);
    try {
        if (desktop->isPromotionMove(move)) {
            const std::optional<int32_t> piece = askPromotionPiece();
            // Without a choice the move is not entered; boardTo stays set, so the next click
            // begins a new move.
            if (!piece) {
                return;
            }
            move.setPromotion(*piece);
        }
    } catch (const lib::controller::PelResourcesException&) {
        log.severe("Resources error", std::current_exception());
        return;
    }
    if (self == nullptr) {
        return;
    }
    desktop->enterMove(move);
    if (self != nullptr) {
        update();
    }
}

void BoardPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    paintComponent(g);
}

void BoardPanel::paintComponent(QPainter& g) {
    const int side = getBoardSize();
    if (side <= 0) {
        return;
    }
    const int sq = side / 8;
    paintBoard(g, side, sq);
    paintSelection(g, sq);
    paintPieces(g, side, sq);
}

// The light colour fills the full side, including the strip left over by the division: a side of
// 323 has squares of 40 and a light strip of 3 pixels.
void BoardPanel::paintBoard(QPainter& g, int side, int sq) {
    g.fillRect(0, 0, side, side, QColor::fromRgb(LIGHT_COLOR));
    if (sq <= 0) {
        return;
    }
    const QColor dark = QColor::fromRgb(DARK_COLOR);
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            // a8 (0 + 0) stays light and a1 (0 + 7) becomes dark.
            if ((c + r) % 2 == 1) {
                g.fillRect(c * sq, r * sq, sq, sq, dark);
            }
        }
    }
}

void BoardPanel::paintSelection(QPainter& g, int sq) {
    if (sq <= 0) {
        return;
    }
    if (boardFrom) {
        paintSelection(g, sq, *boardFrom);
    }
    if (boardTo) {
        paintSelection(g, sq, *boardTo);
    }
}

// The name is searched for without regard to case, so "E4" finds e4; a name that matches no square
// draws nothing.
void BoardPanel::paintSelection(QPainter& g, int sq, const std::string& square) {
    const QString wanted = QString::fromStdString(square);
    int column = -1;
    int row = -1;
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            if (QString::fromStdString(boardCoordinates[c][r]).compare(wanted, Qt::CaseInsensitive) == 0) {
                column = c;
                row = r;
            }
        }
    }
    if (column < 0) {
        return;
    }
    // An outline of w by h covers w + 1 by h + 1 pixels: the two give a two-pixel frame.
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::NoBrush);
    g.drawRect(column * sq, row * sq, sq, sq);
    // With squares of 1 pixel the inner outline would get a negative size.
    if (sq >= 2) {
        g.drawRect(column * sq + 1, row * sq + 1, sq - 2, sq - 2);
    }
}

// Pieces keep a margin of 2 pixels on each side, so squares of 4 pixels or less, on boards below
// 40 pixels, show none.
void BoardPanel::paintPieces(QPainter& g, int side, int sq) {
    if (!currentBoard || !chessSet || sq - 4 <= 0) {
        return;
    }
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            const std::string& name = boardCoordinates[c][r];
            if (!BoardTools::isEmptyField(*currentBoard, name)) {
                paintPiece(g, side, c, r, BoardTools::getPiece(*currentBoard, name),
                           BoardTools::getPieceColor(*currentBoard, name));
            }
        }
    }
}

// With a side of 323, the piece on e4 is 36 pixels wide and starts at 4 * 40 + 2 = 162 in both
// directions.
void BoardPanel::paintPiece(QPainter& g, int side, int c, int r, int32_t piece, int color) {
    const int sq = side / 8;
    const int size = sq - 4;
    g.drawImage(c * sq + 2, r * sq + 2, getScaledTile(piece, color, size));
}

// Tiles are scaled on first use and kept for one size at a time. A white queen has index 1 * 6 + 4
// = 10, and the highest index is 11. The returned reference is good only until the tiles are
// dropped by a call with another size. chessSet must not be null, which paintPieces ensures.
const QImage& BoardPanel::getScaledTile(int32_t piece, int color, int size) {
    if (size != scaledSize) {
        scaledTiles = {};
        scaledSize = size;
    }
    QImage& tile = scaledTiles[ChessSet::tileRow(color) * 6 + ChessSet::tileColumn(piece)];
    if (tile.isNull()) {
        tile = resize(chessSet->getTile(piece, color), size, size);
    }
    return tile;
}

QImage BoardPanel::resize(const QImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || image.isNull()) {
        return QImage();
    }
    QImage scaled(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before a partly transparent image
    // is drawn over it.
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    // Each axis has its own factor, so proportions are not kept; 40 to 36 pixels gives 0.9.
    painter.setTransform(QTransform::fromScale(static_cast<double>(width) / image.width(),
                                               static_cast<double>(height) / image.height()));
    painter.drawImage(0, 0, image);
    return scaled;
}

} // namespace pelworth::zandrell::clients::desktop::gui::board
