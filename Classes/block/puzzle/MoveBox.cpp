#include "Classes/block/puzzle/MoveBox.h"

#include <cstdio>

MoveBox* MoveBox::create(int color, int column, int row) {
    auto* box = new MoveBox();
    box->color = color;
    box->column = column;
    box->row = row;
    char frame[32];
    std::snprintf(frame, sizeof frame, "HexColor%d.png", color);
    if (box->initWithSpriteFrameName(frame)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}
