/*
 * Keeps a list of triangles ordered by rising area and refines it in every draw before turning it
 * into vertices. The attributes are loaded first, because the colour lookups depend on them;
 * updateMosaic then carries out a pending reset, tries a batch of splits and adds a coarse
 * triangle when one is due. A triangle's colour is taken at its centroid, both when a split is
 * judged and when it is drawn.
 */
#include "effects/shape/tiles/TileMosaicEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/filters/PictureSample.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TileMosaicEffect, StandardEffect);

void TileMosaicEffect::createShader() {
    setShader(Shader::simpleTextureShader());
    clearShader_ = Shader::plainColorShader();
}

void TileMosaicEffect::setup() {
    StandardEffect::setup();
    tiles_.clear();
    reset();
}

void TileMosaicEffect::reset() {
    tiles_.clear();
    // Both triangles have the area value 1, so the list starts out in the order addTile relies on.
    tiles_.push_back(Tile::make(0, 0, 1, 0, 0, 1));
    tiles_.push_back(Tile::make(1, 1, 1, 0, 0, 1));
}

void TileMosaicEffect::addTile(const Tile& tile) {
    // The binary search needs the list sorted by area. Keeping it so also gathers the largest
    // tiles at the end, where trySplit looks.
    const auto place = std::lower_bound(tiles_.begin(), tiles_.end(), tile.area,
                                        [](const Tile& t, float area) { return t.area < area; });
    tiles_.insert(place, tile);
}

std::optional<PictureColor> TileMosaicEffect::getTriangleColor(const Tile& tile) {
    return pictureColorAt(*this, {(tile.x[0] + tile.x[1] + tile.x[2]) / 3, (tile.y[0] + tile.y[1] + tile.y[2]) / 3});
}

void TileMosaicEffect::trySplit() {
    // The fallback when no searched tile holds the random point. The modulo needs a non-empty
    // list, which updateMosaic checks before each attempt.
    std::size_t pick = static_cast<std::size_t>(randomNext()) % tiles_.size();
    const float px = randomFloat(), py = randomFloat();
    // With 250 tiles the search starts at index 150, so its cost stays bounded as the mosaic
    // grows.
    for (std::size_t i = tiles_.size() > searchedTiles ? tiles_.size() - searchedTiles : 0; i < tiles_.size(); ++i) {
        if (tiles_[i].boundsExclude(px, py) || !tiles_[i].contains(px, py)) continue;
        pick = i;
        break;
    }
    const Tile& tile = tiles_[pick];
    const int i = tile.longestEdge();
    if (tile.edgeLength(i) < minEdge) return;
    const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % 3);
    // For randomFloat between 0 and 1, w lies between 0.25 and 0.75, which keeps the cut away from
    // the corners. On an edge from 0 to 1, w = 0.25 cuts at 0.75.
    const float w = randomFloat() * 0.5f + 0.25f;
    const float sx = w * tile.x[a] + (1 - w) * tile.x[b], sy = w * tile.y[a] + (1 - w) * tile.y[b];
    // Both halves are copies, since tile refers into tiles_ and does not survive the erase below.
    // Each keeps the opposite corner and trades one end of the cut edge for the new point.
    Tile first = tile, second = tile;
    first.x[b] = sx;
    first.y[b] = sy;
    second.x[a] = sx;
    second.y[a] = sy;
    const auto cA = getTriangleColor(first), cB = getTriangleColor(second);
    if (!cA || !cB) return;
    if (std::fabs(cA->red - cB->red) + std::fabs(cA->green - cB->green) + std::fabs(cA->blue - cB->blue) <
        minColorDifference)
        return;
    // The copies still carry the parent's area, and addTile sorts by it.
    first.calcArea();
    second.calcArea();
    tiles_.erase(tiles_.begin() + static_cast<std::ptrdiff_t>(pick));
    addTile(first);
    addTile(second);
}

void TileMosaicEffect::addCoarseTriangle() {
    const float x0 = 0.7f * randomFloat(), y0 = 0.7f * randomFloat();
    const float x1 = x0 + 0.3f * randomFloat(), y1 = y0 + 0.3f * randomFloat();
    const float x2 = x0 + 0.3f * randomFloat(), y2 = y0 + 0.3f * randomFloat();
    const Tile coarse = Tile::make(x0, y0, x1, y1, x2, y2);
    // Tiles with a corner outside the coarse triangle stay. The new one is added afterwards, so it
    // is not tested against itself.
    std::erase_if(tiles_, [&](const Tile& t) {
        return coarse.contains(t.x[0], t.y[0]) && coarse.contains(t.x[1], t.y[1]) && coarse.contains(t.x[2], t.y[2]);
    });
    addTile(coarse);
}

void TileMosaicEffect::updateMosaic() {
    // Menu refinement ends at 431 tiles at most (400, 30 splits, one coarse triangle), so a count
    // above 800 was built up in full screen.
    if (!fullScreen() && tiles_.size() > menuRestartTiles) reset_ = true;
    if (reset_) {
        reset();
        reset_ = false;
    }
    if (!fullScreen() && tiles_.size() > menuStopTiles) return;
    if (!gotSourceData()) return;
    for (int attempt = 0; attempt < splitAttempts && !tiles_.empty(); ++attempt) trySplit();
    if (t() - lastAdd_ > 1) {
        addCoarseTriangle();
        lastAdd_ = t();
    }
}

void TileMosaicEffect::draw() {
    if (!shader()) return;
    // The texture base matrix of this frame maps the tiles' colours.
    loadAttribs();
    updateMosaic();
    positions_.clear();
    tcoords_.clear();
    for (const Tile& tile : tiles_) {
        const float cx = (tile.x[0] + tile.x[1] + tile.x[2]) / 3, cy = (tile.y[0] + tile.y[1] + tile.y[2]) / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            positions_.insert(positions_.end(), {(2 * tile.x[k] - 1) * maxX(), (2 * tile.y[k] - 1) * maxY()});
            // One coordinate for all three corners makes the triangle flat-coloured.
            tcoords_.insert(tcoords_.end(), {cx, cy});
        }
    }
    drawArrays(GL_TRIANGLES, positions_.data(), tcoords_.data(), static_cast<int>(tiles_.size() * 3));
    if (!lines_ || !clearShader_) return;
    loadAttribsForShader(*clearShader_);
    setConstantAttribute(*clearShader_, "color", std::array<float, 4>{0, 0, 0, 1});
    glLineWidth(2);
    outline_.clear();
    for (std::size_t n = 0; n < tiles_.size(); ++n)
        for (std::size_t k = 0; k < 3; ++k) {
            // A tile takes six floats in positions_: for tile 2, edge 2 runs from index 16 back to
            // index 12.
            const std::size_t from = 6 * n + 2 * k, to = 6 * n + 2 * ((k + 1) % 3);
            outline_.insert(outline_.end(), {positions_[from], positions_[from + 1], positions_[to], positions_[to + 1]});
        }
    drawArrays(GL_LINES, outline_.data(), nullptr, static_cast<int>(outline_.size() / 2));
    // Line width is shared GL state, so it is put back for later drawing.
    glLineWidth(1);
}

void TileMosaicEffect::tapAtPoint(platform::Point /*point*/) {
    reset_ = true;
    lines_ = !lines_;
}

std::string TileMosaicEffect::stateDescription() const {
    return "tiles=" + std::to_string(tiles_.size()) + " lines=" + (lines_ ? "1" : "0");
}
