/*
 * Builds the poster layouts and colour matrices as plain data, from a few helpers for bands, grids
 * and rows of windows. Panels name their matrix by its position in a list, so the layouts and the
 * matrix lists must be changed together. Within a layout the order of panels is the drawing order,
 * which is why backgrounds come first and windows after them. Positions and textures are fractions
 * of the view and the picture, with y up.
 */
#include "effects/shape/slices/ArtyPanelsLayouts.h"

#include <array>

namespace {

using platform::Rect;

constexpr float third = 1.0f / 3;
constexpr float sixth = 1.0f / 6;
const Rect whole = Rect::make(0, 0, 1, 1);

Panel panel(Rect position, Rect texture, int matrix, int border = Panel::none, int flags = 0) {
    return {matrix, position, texture, border, flags};
}

// A panel that shows the picture under it.
Panel inPlace(Rect position, int matrix, int border = Panel::none, int flags = 0) {
    return panel(position, position, matrix, border, flags);
}

// Windows of one size at the given places, each showing the part of the picture at its origin.
void addWindows(std::vector<Panel>& panels, const std::vector<platform::Point>& places,
                const std::vector<platform::Point>& origins, platform::Size size, int border, int flags) {
    // The two lists run in parallel, so `origins` needs at least as many entries as `places`. The
    // texture has the window's own size, which shows the picture at its normal scale, and matrix
    // 14 leaves its colours alone.
    for (std::size_t i = 0; i < places.size(); ++i)
        panels.push_back(panel(Rect::make(places[i].x, places[i].y, size.width, size.height),
                               Rect::make(origins[i].x, origins[i].y, size.width, size.height), 14, border, flags));
}

// Three bands across (columns), each a third of the view showing its own third of the picture.
std::vector<Panel> columns(const std::array<int, 3>& matrices) {
    // The parts shown overlap: they span 1/6 to 1/2, 1/3 to 2/3 and 1/2 to 5/6 of the width. The
    // middle of the picture thus appears twice, and a sixth at either side is left out.
    return {panel(Rect::make(0, 0, third, 1), Rect::make(sixth, 0, third, 1), matrices[0]),
            panel(Rect::make(third, 0, third, 1), Rect::make(third, 0, third, 1), matrices[1]),
            panel(Rect::make(2 * third, 0, third, 1), Rect::make(0.5f, 0, third, 1), matrices[2])};
}

// n x n cells each showing the whole picture, matrices row by row from the bottom.
std::vector<Panel> grid(int n, const std::vector<int>& matrices) {
    std::vector<Panel> panels;
    // `matrices` must hold n * n numbers. For n = 3, the cell in row 2, column 1 takes number 7
    // and sits at (1/3, 2/3), in the middle of the top row.
    const float side = 1.0f / static_cast<float>(n);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            panels.push_back(panel(Rect::make(side * static_cast<float>(column), side * static_cast<float>(row), side, side),
                                   whole, matrices[std::size_t(row * n + column)], Panel::black));
    return panels;
}

// Five windows 0.2 high fill the height of the view over a grey copy of the picture. They share a
// size and the flag that goes with it, so dragging one slides the whole column sideways; a tap
// changes only the window tapped.
std::vector<Panel> columnOfFive(float x, int border) {
    std::vector<Panel> panels{panel(whole, whole, 12)};
    addWindows(panels, {{x, 0}, {x, 0.2f}, {x, 0.4f}, {x, 0.6f}, {x, 0.8f}},
               {{0, 0}, {0.4f, 0.7f}, {0.6f, 0.3f}, {0.2f, 0.8f}, {0.1f, 0.2f}}, {0.3f, 0.2f}, border,
               Panel::movableX | Panel::movesWithSameSize | Panel::randomTextureOnTap);
    return panels;
}

// Column j of a matrix: the weights of red, green, blue and a constant for output channel j.
using Recipe = std::array<float, 4>;
ColorMatrix matrixOf(const Recipe& r, const Recipe& g, const Recipe& b) {
    // The last four entries pass the constant through unchanged, so the fourth weight of each
    // recipe acts as an offset.
    return {r[0], r[1], r[2], r[3], g[0], g[1], g[2], g[3], b[0], b[1], b[2], b[3], 0, 0, 0, 1};
}
// k × (r + g + b).
Recipe sum(float k) { return {k, k, k, 0}; }
constexpr Recipe red{1, 0, 0, 0}, green{0, 1, 0, 0}, blue{0, 0, 1, 0}, zero{0, 0, 0, 0};
// 0.6 × channel + 0.4.
Recipe lifted(int channel) {
    // Raises the dark end and keeps the bright one: 0 becomes 0.4, 0.5 becomes 0.7 and 1 stays 1.
    Recipe r{0, 0, 0, 0.4f};
    r[std::size_t(channel)] = 0.6f;
    return r;
}

} // namespace

std::vector<PanelInfo> artyPanelsLayouts() {
    std::vector<PanelInfo> layouts(12);
    // Horizontal bands from the bottom up, whose parts overlap as in columns(): they start at 1/6,
    // 1/3 and 1/2 of the height.
    layouts[0].panels = {panel(Rect::make(0, 0, 1, third), Rect::make(0, sixth, 1, third), 9),
                         panel(Rect::make(0, third, 1, third), Rect::make(0, third, 1, third), 10),
                         panel(Rect::make(0, 2 * third, 1, third), Rect::make(0, 0.5f, 1, third), 11)};
    // The thirds in reverse order: the bottom band shows the top of the picture and the top band
    // the bottom.
    layouts[1].panels = {panel(Rect::make(0, 0, 1, third), Rect::make(0, 2 * third, 1, third), 14, Panel::black),
                         panel(Rect::make(0, third, 1, third), Rect::make(0, third, 1, third), 14, Panel::black),
                         panel(Rect::make(0, 2 * third, 1, third), Rect::make(0, 0, 1, third), 14, Panel::black)};
    // Two halves that each show half the picture, from 1/6 to 2/3 and from 1/3 to 5/6, so the
    // middle third is seen in both.
    layouts[2].panels = {panel(Rect::make(0, 0, 0.5f, 1), Rect::make(sixth, 0, 0.5f, 1), 10),
                         panel(Rect::make(0.5f, 0, 0.5f, 1), Rect::make(third, 0, 0.5f, 1), 11)};
    // A strip in full colour over a grey copy. Its texture follows its place, so dragging it
    // uncovers the colours of whatever lies under it.
    layouts[3].panels = {panel(whole, whole, 12, Panel::black),
                         inPlace(Rect::make(0.25f, 0, 0.25f, 1), 14, Panel::black, Panel::movableX | Panel::textureFollows)};
    layouts[4].panels = columnOfFive(0.1f, Panel::black);
    layouts[5].panels = columnOfFive(0.6f, Panel::white);
    // Four windows 0.25 wide fill the width over a faded copy and move up and down together.
    layouts[6].panels = {panel(whole, whole, 13)};
    addWindows(layouts[6].panels, {{0, 0.2f}, {0.25f, 0.2f}, {0.5f, 0.2f}, {0.75f, 0.2f}},
               {{0, 0}, {0.3f, 0.6f}, {0.5f, 0.7f}, {0.6f, 0.5f}}, {0.25f, 0.2f}, Panel::white,
               Panel::movableY | Panel::movesWithSameSize | Panel::randomTextureOnTap);
    layouts[7].panels = columns({9, 10, 11});
    // These windows lack movesWithSameSize, so each is dragged alone although their sizes are
    // equal.
    layouts[8].panels = {panel(whole, whole, 13)};
    addWindows(layouts[8].panels, {{1.0f / 7, 0.1f}, {0.2f, 0.7f}, {0.5f, 0.5f}}, {{0.3f, 0.6f}, {0.5f, 0.2f}, {0.7f, 0.6f}},
               {0.2f, 0.2f}, Panel::white, Panel::movableX | Panel::movableY | Panel::randomTextureOnTap);
    // A checkerboard of whole pictures: full colour at bottom left and top right, grey in the
    // other two.
    layouts[9].panels = {panel(Rect::make(0, 0, 0.5f, 0.5f), whole, 14, Panel::black),
                         panel(Rect::make(0.5f, 0, 0.5f, 0.5f), whole, 12, Panel::black),
                         panel(Rect::make(0, 0.5f, 0.5f, 0.5f), whole, 12, Panel::black),
                         panel(Rect::make(0.5f, 0.5f, 0.5f, 0.5f), whole, 14, Panel::black)};
    // The inset shows the whole picture shrunk to a fifth. Without textureFollows it keeps showing
    // that wherever it is dragged.
    layouts[10].panels = {panel(whole, whole, 14),
                          panel(Rect::make(0.7f, 0.1f, 0.2f, 0.2f), whole, 14, Panel::black,
                                Panel::movableX | Panel::movableY)};
    layouts[11].panels = grid(3, {1, 6, 7, 9, 2, 10, 8, 5, 11});
    return layouts;
}

// The order is part of the data: layouts refer to 12 as grey, 13 as faded and 14 as unchanged, and
// a tap steps to the next number. An entry inserted before the end would shift every number after
// it. The faded one mixes the channels, so pure red becomes (0.666, 0.166, 0.166), while greys
// stay nearly as they are.
std::vector<ColorMatrix> artyPanelsMatrices() {
    return {
        matrixOf(red, lifted(1), lifted(2)),
        matrixOf(lifted(0), green, lifted(2)),
        matrixOf(lifted(0), green, blue),
        matrixOf(red, green, lifted(2)),
        matrixOf(red, lifted(1), blue),
        matrixOf(zero, sum(0.333f), zero),
        matrixOf(sum(0.333f), zero, zero),
        matrixOf(zero, sum(0.333f), sum(0.333f)),
        matrixOf(sum(0.333f), zero, sum(0.333f)),
        matrixOf(sum(0.333f), sum(0.14985f), sum(0.14985f)),
        matrixOf(sum(0.333f), sum(0.24642f), zero),
        matrixOf(sum(0.12654f), sum(0.2664f), sum(0.29304f)),
        matrixOf(sum(0.333f), sum(0.333f), sum(0.333f)),
        matrixOf({0.666f, 0.166f, 0.166f, 0}, {0.166f, 0.666f, 0.166f, 0}, {0.166f, 0.166f, 0.666f, 0}),
        matrixOf(red, green, blue),
    };
}

// The numbers here index the duotone matrices, one for each entry of artyPanels2Colors() in order.
// No panel starts beyond 8, so the last colour and the unchanged picture that follows it are
// reached by tapping.
std::vector<PanelInfo> artyPanels2Layouts() {
    std::vector<PanelInfo> layouts(3);
    layouts[0].panels = grid(3, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    layouts[1].panels = grid(2, {0, 1, 2, 3});
    layouts[2].panels = columns({0, 1, 2});
    return layouts;
}

const std::vector<std::array<float, 3>>& artyPanels2Colors() {
    static const std::vector<std::array<float, 3>> colors = {
        {0, 0, 1},   {1, 0, 0},          {0, 0.5f, 0},    {0, 0, 0},       {1, 0, 1},
        {1, 0.6470588f, 0}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}, {0, 0.7f, 0.7f}, {0, 0.5f, 0.5f},
    };
    return colors;
}
