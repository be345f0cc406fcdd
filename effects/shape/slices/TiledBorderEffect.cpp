/*
 * Frames the view with small round copies of the picture. For each frame draw() picks the scheme's
 * matrices, turns the effect time into a slide and a colour step with motion(), and lets ring()
 * place the tiles and give each a matrix index. ring() relies on tileCounts() to make the number
 * of tiles fit the number of matrices, so that the colours close round the view. The tiles are
 * then drawn one by one through a shader of the effect's own.
 */
#include "effects/shape/slices/TiledBorderEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/space/SoftEdge.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/Background.h"
#include "engine/render/CircleFrameTexture.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TiledBorderEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return TiledBorderEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        TiledBorderEffect::multiEffectSetupWithParent(parent);
                    }));

namespace {

ColorMatrix greyMatrix(float k) {
    ColorMatrix m{};
    for (int j = 0; j < 3; ++j) m[std::size_t(4 * j)] = m[std::size_t(4 * j + 1)] = m[std::size_t(4 * j + 2)] = k;
    m[15] = 1;
    return m;
}

// Keeps one channel, zeroes the others.
ColorMatrix channelMatrix(int channel) {
    ColorMatrix m{};
    m[std::size_t(5 * channel)] = 1;
    m[15] = 1;
    return m;
}

} // namespace

EffectList TiledBorderEffect::multiEffectList() {
    EffectList list;
    for (int s = 0; s < schemeCount; ++s) list.push_back(std::make_shared<TiledBorderEffect>("colorScheme", s));
    list.push_back(std::make_shared<TiledBorderEffect>("moving", AttributeChoices{"yes", "justColors", "no"}));
    return list;
}

void TiledBorderEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    parent.setAttributes({{"colorScheme", 0}, {"moving", "yes"}});
}

const std::vector<ColorMatrix>& TiledBorderEffect::scheme(int number) {
    // Built at the first call and kept for the run, so the returned reference stays valid. The
    // size of a scheme is the `e` that the ring's length is fitted to.
    static const std::vector<ColorMatrix> schemes[schemeCount] = {
        {identityColorMatrix()},
        {identityColorMatrix(), greyMatrix(0.33f)},
        {channelMatrix(0), greyMatrix(0.5f)},
        {channelMatrix(0), channelMatrix(1), channelMatrix(2)},
        {channelMatrix(0), greyMatrix(0.5f), channelMatrix(2)},
    };
    return schemes[number >= 0 && number < schemeCount ? number : 0];
}

TiledBorderEffect::TileCounts TiledBorderEffect::tileCounts(float maxX, float maxY, int e) {
    TileCounts c{static_cast<int>(2 * maxX / tileSize), static_cast<int>(2 * maxY / tileSize)};
    // One matrix fits a ring of any length, and leaving here also keeps zero out of the modulo
    // below.
    if (e <= 1) return c;
    // Each step changes the ring's length by two, so a scheme of two or three matrices needs at
    // most three; the bound keeps a degenerate view from counting below one tile.
    for (int guard = 0; guard < 2 * e && ((c.nx + c.ny) * 2 - 4) % e != 0; ++guard) {
        // The side with more tiles for its length gives one up. Half extents 1.1 and 1.5 start at
        // 5 by 7, a ring of 20; for e = 3, 7 / 1.5 is more than 5 / 1.1, so ny drops to 6 and the
        // ring has 18.
        if (static_cast<float>(c.nx) / maxX <= static_cast<float>(c.ny) / maxY) {
            if (c.ny <= 1) break;
            --c.ny;
        } else {
            if (c.nx <= 1) break;
            --c.nx;
        }
    }
    return c;
}

std::vector<TiledBorderEffect::Tile> TiledBorderEffect::ring(float maxX, float maxY, int e, float f, int s) {
    std::vector<Tile> tiles;
    if (e < 1 || !(maxX > 0) || !(maxY > 0)) return tiles;
    const TileCounts c = tileCounts(maxX, maxY, e);
    const int nx = c.nx, ny = c.ny;
    // Ring positions run counter-clockwise; a difference such as i - s goes below zero.
    const auto colour = [e](int index) { return positiveModulo(index, e); };
    // Each side leaves its far corner to the next one, which makes 2 (nx + ny) - 4 tiles. For 5 by
    // 6 the bottom holds positions 0 to 3, the right side 4 to 8, the top 9 to 12 and the left
    // side 13 to 17. A count of one would divide by zero in the step.
    if (nx > 1) {
        const float step = (2 * maxX - tileSize) / static_cast<float>(nx - 1);
        for (int i = 0; i <= nx - 2; ++i) {
            // The slide carries a tile towards the next position, so f = 1 at colour step s looks
            // the same as f = 0 at s + 1 and the motion has no jump. Between the last position and
            // the first this needs a ring length that is a multiple of e.
            const float x = f * step + step * static_cast<float>(i) - maxX;
            tiles.push_back({platform::Rect::make(x, -maxY, tileSize, tileSize), colour(i - s)});
            const float xTop = step * static_cast<float>(i + 1) - maxX - f * step;
            tiles.push_back({platform::Rect::make(xTop, maxY - tileSize, tileSize, tileSize),
                             colour(ny + 2 * nx - 4 - s - i)});
        }
    }
    if (ny > 1) {
        const float step = (2 * maxY - tileSize) / static_cast<float>(ny - 1);
        for (int i = 0; i <= ny - 2; ++i) {
            const float y = step * static_cast<float>(i + 1) - maxY - f * step;
            tiles.push_back({platform::Rect::make(-maxX, y, tileSize, tileSize), colour(2 * (nx + ny) - 5 - s - i)});
            const float yRight = step * static_cast<float>(i) - maxY + f * step;
            tiles.push_back({platform::Rect::make(maxX - tileSize, yRight, tileSize, tileSize), colour(nx - 1 - s + i)});
        }
    }
    return tiles;
}

TiledBorderEffect::Motion TiledBorderEffect::motion(const std::string& moving, float t) {
    if (!std::isfinite(t)) return {};
    // At t = 2.3, "yes" gives slide 0.3 and step 2, "justColors" gives 0 and 2, and "no" gives 0
    // and 0. The check above keeps NaN and infinity from the cast to int, where they are
    // undefined.
    return {moving == "yes" ? t - std::floor(t) : 0.0f, moving == "no" ? 0 : static_cast<int>(std::floor(t))};
}

void TiledBorderEffect::createShader() {
    StandardEffect::createShader();
    borderShader_ = Shader::shaderWithName("MultiplyTextures");
}

// The registry's entry of that class is the plain picture: the ring frames the live picture.
std::shared_ptr<Background> TiledBorderEffect::defaultBackground() {
    return Background::backgroundByClassName("Background");
}

int TiledBorderEffect::schemeNumber() const { return static_cast<int>(optionNumber("colorScheme", 0)); }

void TiledBorderEffect::draw() {
    loadAttribs();
    if (!borderShader_) return;
    Shader& program = *borderShader_;
    loadAttribsForShader(program);
    // Asked before the picture's unit is chosen: a first use loads the disc, which leaves another
    // unit active.
    CircleFrameTexture::circleFrameTexture();
    float tcoords[8];
    const int unit = selectTextureForShader(&program, 1, tcoords, 1);
    SoftEdge::begin(program, unit);
    // Each tile is masked by the whole disc.
    static constexpr float maskCoordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    // A negative location means the program has no such attribute, and the cast below would make a
    // huge index of it. The mask array is static because GL keeps the pointer and reads it at each
    // draw.
    const GLint frameAttribute = program.attributeWithNameQuiet("tcoordFrame");
    if (frameAttribute >= 0)
        glVertexAttribPointer(static_cast<GLuint>(frameAttribute), 2, GL_FLOAT, GL_FALSE, 0, maskCoordinates);

    const std::vector<ColorMatrix>& matrices = scheme(schemeNumber());
    const Motion now = motion(optionText("moving"), t());
    const GLint colorMatrix = program.uniformWithNameQuiet("colorMatrix");
    for (const Tile& tile : ring(maxX(), maxY(), static_cast<int>(matrices.size()), now.slide, now.step)) {
        // A uniform cannot change within a draw call, so each tile needs its own; the crop in
        // tcoords is the same for all of them.
        glUniformMatrix4fv(colorMatrix, 1, GL_FALSE, matrices[std::size_t(tile.colorIndex)].data());
        const platform::Rect& r = tile.place;
        // Corners in strip order with the crop's corners in the same order: the copies stand upright.
        const float corners[8] = {r.minX(), r.minY(), r.maxX(), r.minY(), r.minX(), r.maxY(), r.maxX(), r.maxY()};
        drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
    }
    SoftEdge::end(program);
}
