/*
 * Plays a level as changes to plain data. fromLevel turns the two elements into centred cells,
 * pieces and colour lists. During a drag, dropTarget proposes a landing place, the preview holds
 * it, and place covers it; lift takes the piece off again. Cells and pieces are linked by colour
 * number alone, so a piece's placed flag and its cells' filled flags must change together.
 */
#include "Classes/block/puzzle/rules/Board.h"

#include <algorithm>
#include <utility>

namespace rules {

Board Board::fromLevel(const LevelElement& board, const LevelElement& tray, qv::Size frame, qv::Size area) {
    Board b;
    b.frame_ = frame;
    b.area_ = area;

    // The colour count is the board's "color", then the tray's when it has one.
    if (board.colorText) b.colorCount_ = board.color();
    // Built before the tray can replace the colour count: with 5 on the board and 6 on the tray,
    // this list uses 5 and the tray's list uses 6.
    b.mapColors_ = colourList(board, b.colorCount_);
    b.colorHinted_.assign(b.mapColors_.size(), false);

    std::vector<GridPos> places;
    for (const LevelCell& lc : elementCells(board, ElementKind::Board)) {
        // Keeps boardBit within index_ below.
        if (!onBoard(lc.pos)) continue;
        BoardCell cell;
        cell.pos = lc.pos;
        cell.color = lc.colour;
        cell.fixed = cell.filled = lc.colour == kFixedColour;
        // Stored plus one, so that the zeros index_ starts with mean "no cell": the first cell is
        // stored as 1.
        b.index_[static_cast<size_t>(boardBit(lc.pos))] = static_cast<int>(b.cells_.size()) + 1;
        b.cells_.push_back(cell);
        places.push_back(lc.pos);
    }
    // Cells and places grew together, so positions[i] belongs to cells_[i].
    const std::vector<qv::Vec2> positions = centredBoardPositions(places, frame, area);
    for (size_t i = 0; i < b.cells_.size(); ++i) b.cells_[i].position = positions[i];

    if (tray.colorText) b.colorCount_ = tray.color();
    b.trayColors_ = colourList(tray, b.colorCount_);
    for (const LevelCell& lc : elementCells(tray, ElementKind::Tray))
        b.trayPlaces_.push_back(trayCellPosition(lc.pos, frame, area));
    for (TrayPiece& tp : trayPieces(tray, b.colorCount_)) {
        // Colour 0 must not become a piece, since trayPieceAt returns 0 for "none".
        if (tp.colour < 1 || tp.colour > kMaxPieceColour || tp.cells.empty()) continue;
        if (tp.cells.size() > static_cast<size_t>(kMaxCellsPerPiece)) tp.cells.resize(kMaxCellsPerPiece);
        Piece piece;
        piece.color = tp.colour;
        piece.cells = std::move(tp.cells);
        // Needs the final, possibly shortened cell list, and must come before the spots, which are
        // offsets from this area's centre.
        piece.area = trayArea(piece.cells, frame, area);
        for (const GridPos& p : piece.cells)
            piece.cellSpots.push_back(trayCellPosition(p, frame, area) - piece.area.centre);
        b.pieces_.push_back(std::move(piece));
    }
    return b;
}

const BoardCell* Board::cell(GridPos p) const {
    if (!onBoard(p)) return nullptr;
    const int i = index_[static_cast<size_t>(boardBit(p))];
    return i ? &cells_[static_cast<size_t>(i - 1)] : nullptr;
}

BoardCell* Board::mutableCell(GridPos p) {
    // The cast is sound because this method runs on a non-const Board, whose cells are not const
    // either.
    return const_cast<BoardCell*>(std::as_const(*this).cell(p));
}

const Piece* Board::piece(int color) const {
    for (const Piece& p : pieces_)
        if (p.color == color) return &p;
    return nullptr;
}

Piece* Board::mutablePiece(int color) {
    return const_cast<Piece*>(std::as_const(*this).piece(color));
}

bool Board::colorHinted(int entry) const {
    return entry >= 0 && static_cast<size_t>(entry) < colorHinted_.size() &&
           colorHinted_[static_cast<size_t>(entry)];
}

const BoardCell* Board::placedCellAt(qv::Vec2 p) const {
    // Pictures are rectangles and those of neighbouring hexagons overlap, so a point can lie in
    // two; the earlier cell wins.
    for (const BoardCell& c : cells_)
        if (c.filled && !c.fixed && cellContains(c.position, frame_, p)) return &c;
    return nullptr;
}

int Board::trayPieceAt(qv::Vec2 t) const {
    std::vector<TrayArea> areas;
    // A plain array, because a span cannot view a std::vector<bool>. Pieces past its 13 entries
    // cannot be picked.
    std::array<bool, kColourListSize> available{};
    for (size_t j = 0; j < pieces_.size() && j < available.size(); ++j) {
        areas.push_back(pieces_[j].area);
        available[j] = !pieces_[j].placed;
    }
    const int j = pickTrayPiece(areas, std::span<const bool>(available.data(), areas.size()), t);
    return j < 0 ? 0 : pieces_[static_cast<size_t>(j)].color;
}

std::vector<GridPos> Board::dropTarget(int color, qv::Vec2 anchorOrigin) const {
    const Piece* p = piece(color);
    if (!p || p->cells.empty()) return {};
    BoardMask empty = 0;
    for (const BoardCell& c : cells_)
        if (!c.filled) empty |= boardMaskOf(c.pos);
    // An origin of (100, 200) gives the point (145, 240), which is compared with cell centres.
    const qv::Vec2 anchorPoint = anchorOrigin + kAnchorCorrection;
    float best = 99999;
    std::vector<GridPos> target;
    for (const BoardCell& c : cells_) {  // reading order: the first of equal distances wins
        if (c.filled) continue;
        const float d = distance(anchorPoint, c.position);
        if (!(d < kSnapDistance && d < best)) continue;
        // Tried after the distance test, so best shrinks just for cells where the whole piece
        // fits. When the nearest empty cell does not fit, a farther one within the snap distance
        // can still win.
        if (auto fp = footprint(p->cells, c.pos, empty)) {
            best = d;
            target = std::move(*fp);
        }
    }
    return target;
}

bool Board::isSelected(GridPos p) const {
    return std::find(preview_.begin(), preview_.end(), p) != preview_.end();
}

// The preview is taken as it stands, without checking again that its cells are empty, so it must
// be a current dropTarget result for this same colour.
void Board::place(int color) {
    if (preview_.empty()) return;
    for (const GridPos& p : preview_) {
        if (BoardCell* c = mutableCell(p)) {
            c->fillColor = color;
            c->filled = true;
        }
    }
    preview_.clear();
    if (Piece* piece = mutablePiece(color)) piece->placed = true;
}

void Board::lift(int fillColor) {
    for (BoardCell& c : cells_)
        if (c.fillColor == fillColor && !c.fixed) c.filled = false;
    if (Piece* piece = mutablePiece(fillColor)) piece->placed = false;
}

bool Board::allFilled() const {
    // Fixed cells count as filled from the start. Colours are not compared, so any full covering
    // passes.
    return std::all_of(cells_.begin(), cells_.end(), [](const BoardCell& c) { return c.filled; });
}

void Board::reset() {
    for (BoardCell& c : cells_) {
        // Fixed cells must stay filled, or allFilled could not become true again. Revealed hints
        // also survive a reset.
        if (c.fixed) continue;
        c.fillColor = 0;
        c.filled = false;
    }
    for (Piece& p : pieces_) p.placed = false;
    preview_.clear();
}

std::optional<qv::Vec2> Board::solutionCentre(int color) const {
    std::vector<qv::Vec2> pos;
    for (const BoardCell& c : cells_)
        if (!c.fixed && c.color == color) pos.push_back(c.position);
    if (pos.empty()) return std::nullopt;
    return boundsCentre(pos);
}

void Board::fillSolution(int color) {
    for (BoardCell& c : cells_) {
        if (c.fixed || c.color != color) continue;
        c.fillColor = color;
        c.filled = true;
    }
    if (Piece* piece = mutablePiece(color)) piece->placed = true;
}

std::optional<Hint> Board::nextHint() const {
    for (size_t j = 0; j < mapColors_.size(); ++j) {
        const int k = mapColors_[j];
        if (k == 0 || colorHinted_[j]) continue;
        const bool open = std::any_of(cells_.begin(), cells_.end(), [k](const BoardCell& c) {
            // The filled test is needed beside the colour test, because a lifted cell keeps its
            // fill colour. With the list 3, 5 and colour 3 fully covered by its own piece, the
            // result is entry 1, colour 5; colour 3 can come up later if its piece is lifted.
            return c.color == k && !c.fixed && !c.hinted && (!c.filled || c.fillColor != k);
        });
        if (open) return Hint{static_cast<int>(j), k};
    }
    return std::nullopt;
}

void Board::reveal(const Hint& hint) {
    for (BoardCell& c : cells_)
        if (!c.fixed && c.color == hint.color) c.hinted = true;
    if (hint.entry >= 0 && static_cast<size_t>(hint.entry) < colorHinted_.size())
        colorHinted_[static_cast<size_t>(hint.entry)] = true;
}

qv::Vec2 Board::centre() {
    std::vector<qv::Vec2> pos;
    pos.reserve(cells_.size());
    for (const BoardCell& c : cells_) pos.push_back(c.position);
    const qv::Vec2 before = boundsCentre(pos);
    // fromLevel has already centred the cells, so the shift is about zero unless they have moved
    // since.
    const qv::Vec2 shift = boardCentringShift(pos, area_);
    for (BoardCell& c : cells_) c.position -= shift;
    return before;
}

}  // namespace rules
