/*
 * Builds a piece's cell sprite from its colour's frame and hands it to autorelease, or deletes it
 * when initialisation fails.
 */
#include "Classes/block/puzzle/MoveBox.h"

#include "engine/base/StringFormat.h"

MoveBox* MoveBox::create(int color, int column, int row) {
    auto* box = new MoveBox();
    box->color = color;
    box->column = column;
    box->row = row;
    if (box->initWithSpriteFrameName(qv::format("HexColor%d.png", color))) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}
