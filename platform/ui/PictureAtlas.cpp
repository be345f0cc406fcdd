/*
 * Packs small pictures into shared square textures, each page cut into cells of one size with its
 * own free list. place picks the cell size, finds or makes a page with a free cell, uploads the
 * bordered picture and returns its texture coordinates; release puts the cell back for a later
 * picture. Pages are added one by one and dropped only all together, so a page index holds until
 * abandon.
 */
#include "platform/ui/PictureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>

#include "platform/gl/RGBATexture.h"

namespace platform {

namespace {

// The picture with a one-texel border of its own edge texels.
std::vector<std::uint8_t> bordered(const Image& image) {
    const int width = image.width + 2, height = image.height + 2;
    std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Clamping the source row and column repeats the edge texels into the border, corners
        // included.
        const int sourceY = std::clamp(y - 1, 0, image.height - 1);
        for (int x = 0; x < width; ++x) {
            const int sourceX = std::clamp(x - 1, 0, image.width - 1);
            const std::uint8_t* from = &image.pixels[(std::size_t(sourceY) * std::size_t(image.width) + std::size_t(sourceX)) * 4];
            std::copy(from, from + 4, &out[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]);
        }
    }
    return out;
}

} // namespace

PictureAtlas::~PictureAtlas() {
    for (const Page& page : pages_) glDeleteTextures(1, &page.texture);
}

// With the list empty, the destructor has no texture names left to delete.
void PictureAtlas::abandon() { pages_.clear(); }

int PictureAtlas::cellSideFor(int width, int height) {
    // The border adds two: a side of 62 fits a 64 cell, while 63 needs 65 and takes 128.
    const int needed = std::max(width, height) + 2;
    int side = kSmallestCell;
    while (side < needed) side *= 2;
    return side;
}

bool PictureAtlas::holds(int width, int height) {
    return width > 0 && height > 0 && std::max(width, height) + 2 <= kLargestCell;
}

std::optional<PictureAtlas::Placement> PictureAtlas::place(const Image& image) {
    if (!holds(image.width, image.height) || image.pixels.size() < image.byteCount()) return std::nullopt;
    const int side = cellSideFor(image.width, image.height);
    auto page = std::find_if(pages_.begin(), pages_.end(),
                             [side](const Page& p) { return p.cellSide == side && !p.freeCells.empty(); });
    if (page == pages_.end()) {
        Page made;
        made.texture = makeRGBATexture(kPageSide, kPageSide, nullptr);
        made.cellSide = side;
        const int cells = (kPageSide / side) * (kPageSide / side);
        // Pushed from last to first, so that taking from the back hands out cell 0 first.
        for (int cell = cells - 1; cell >= 0; --cell) made.freeCells.push_back(cell);
        pages_.push_back(std::move(made));
        page = pages_.end() - 1;
    }
    const int cell = page->freeCells.back();
    page->freeCells.pop_back();
    const int perRow = kPageSide / side;
    // On a page of 64 cells there are 16 to a row, so cell 17 lies at x 64, y 64.
    const int x = (cell % perRow) * side, y = (cell / perRow) * side;

    const std::vector<std::uint8_t> pixels = bordered(image);
    GLint previousTexture = 0, previousAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    // Rows are tightly packed; an alignment of 8 left set elsewhere would misread rows of odd
    // width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width + 2, image.height + 2, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));

    const float texel = 1.0f / float(kPageSide);
    Placement placement;
    placement.texture = page->texture;
    // The coordinates start one texel in, so the border is reached by filtering only.
    placement.u0 = float(x + 1) * texel;
    placement.v0 = float(y + 1) * texel;
    placement.u1 = float(x + 1 + image.width) * texel;
    placement.v1 = float(y + 1 + image.height) * texel;
    placement.page = int(page - pages_.begin());
    placement.cell = cell;
    return placement;
}

// Release a placement once: a cell listed twice as free would be given to two pictures. A default
// placement has page -1 and is ignored.
void PictureAtlas::release(const Placement& placement) {
    if (placement.page < 0 || placement.page >= int(pages_.size())) return;
    pages_[std::size_t(placement.page)].freeCells.push_back(placement.cell);
}

} // namespace platform
