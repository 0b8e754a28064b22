// One hexagonal cell of the board, drawn. Its own picture is the empty cell (or the fixed
// cell for colour 13); the overlay child shows what covers it (a preview, a piece's colour,
// the reset look) and the colour child shows its solution colour when a hint reveals it.
// What covers the cell is the board's state (rules::BoardCell), not the sprite's.
// The board layer owns the cell; the cell owns its two children.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class BlockCell : public qv::Sprite {
public:
    static BlockCell* create(int color, int column, int row);
    bool init() override;

    // The overlay shows `frameName` at opacity 100 (the preview look).
    void showAlphaWithName(const std::string& frameName);
    void hideAlphaSprite();

    // A fixed cell (colour 13) is filled from the start and never covered.
    [[nodiscard]] bool isFixed() const;

    int color = 0;  // solution colour, 1..13
    int column = 0;
    int row = 0;
    qv::Sprite* overlaySprite = nullptr;  // child
    qv::Sprite* colorSprite = nullptr;    // child
};
