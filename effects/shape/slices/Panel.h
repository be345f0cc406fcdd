#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

// One panel of a poster layout: its place in the view and its part of the picture (both 0 … 1,
// y up), the colour matrix it shows through (its place in the layout's cycle of matrices), its
// border and how a finger may move it.
struct Panel {
    enum Flags {
        movableX = 0x1,
        movableY = 0x2,
        movesWithSameSize = 0x4,   // every panel of the same size moves with it
        textureFollows = 0x8,      // shows the picture under it
        randomTextureOnTap = 0x10, // a tap shows another part of the picture
    };
    enum Border { none = 0, black = 1, white = 2 };

    int matrix = 0;
    platform::Rect position;
    platform::Rect texture;
    int border = none;
    int flags = 0;
};

// One layout: its panels in drawing order.
struct PanelInfo {
    std::vector<Panel> panels;
};
