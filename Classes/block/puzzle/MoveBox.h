// One cell of a piece, drawn in the piece's colour. It keeps its place in the tray
// grid (column, row), which the anchor rule uses to lay the piece on the board.
// The piece (BlockBox) owns it.
#pragma once

#include "engine/scene/Sprite.h"

class MoveBox : public qv::Sprite {
public:
    // Null when the colour's frame is not registered.
    static MoveBox* create(int color, int column, int row);

    int color = 0;
    int column = 0;
    int row = 0;
};
