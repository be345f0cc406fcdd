// The shape and array helpers of StandardEffect: they draw in effect coordinates with the program
// that the last loadAttribs or loadAttribsForShader bound.

#include "engine/effect/StandardEffect.h"

#include <GLES2/gl2.h>

#include <array>
#include <cassert>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// The inner corners of a five-pointed star lie at this fraction of its radius.
constexpr float starInnerRadius = 0.381944f;

// One hemisphere: 16 strips from the pole to the equator, 17 steps around, two vertices a step.
struct SphereGeometry {
    static constexpr int strips = 16;
    // Steps 0 and 16 lie on the same meridian; the repeated pair closes the seam, hence 17 x 2 =
    // 34.
    static constexpr int verticesPerStrip = 34;
    std::vector<float> positions;
    std::vector<float> tcoords;
    // The extents that tcoords was built for; they start at 0, so the first draw with real extents
    // builds the geometry.
    float maxX = 0, maxY = 0;

    // The texture radius grows evenly with the angle from the pole, from 0 to 16/32 = 0.5 at the
    // equator. Dividing by the extents, which must not be 0, keeps the sampled disc round: with x
    // = 1 and y = 1.25 the equator spans 0 to 1 across and 0.1 to 0.9 upwards.
    void rebuild(float x, float y) {
        maxX = x;
        maxY = y;
        positions.clear();
        tcoords.clear();
        for (int i = 0; i < strips; ++i) {
            const float theta0 = static_cast<float>(i) / strips * pi / 2;
            const float theta1 = static_cast<float>(i + 1) / strips * pi / 2;
            for (int j = 0; j <= 16; ++j) {
                const float phi = static_cast<float>(j) * 2 * pi / 16;
                for (int k = 0; k < 2; ++k) {
                    const float theta = k == 0 ? theta0 : theta1;
                    const float radius = static_cast<float>(i + k) / 32;
                    positions.insert(positions.end(), {std::sin(theta) * std::cos(phi),
                                                       std::sin(theta) * std::sin(phi), std::cos(theta)});
                    tcoords.insert(tcoords.end(), {0.5f + radius * std::cos(phi) / x, 0.5f + radius * std::sin(phi) / y});
                }
            }
        }
    }
};

// Touched only by render passes on the render queue.
SphereGeometry& sphereGeometry() {
    static SphereGeometry geometry;
    return geometry;
}

} // namespace

// vertCount is the number of floats per vertex (2 or 3 in the shapes below), count the number of
// vertices drawn.
void StandardEffect::drawVertices(const float* vertices, int vertCount, const float* tcoords, unsigned type,
                                  int count, const Mat4& matrix) {
    mvpMatrixRef_ = &matrix;
    loadAttribs();
    setPositions(vertices, vertCount);
    setTcoords(tcoords);
    glDrawArrays(type, 0, count);
    // Points back at the effect's own matrix, so that no pointer to the caller's matrix outlives
    // the call.
    mvpMatrixRef_ = &mvpMatrix_;
}

// Takes over the parent's size and matrix; without a parent nothing is drawn. The size stays set
// afterwards, the matrix lasts for this draw only.
void StandardEffect::drawVertices(const float* vertices, int vertCount, const float* tcoords, unsigned type,
                                  int count, StandardEffect* parent) {
    if (!parent) return;
    setSize(parent->size());
    const Mat4 matrix = parent->mvpMatrix();
    drawVertices(vertices, vertCount, tcoords, type, count, matrix);
}

// A null parent only leaves the size as it is here; the draw still happens.
void StandardEffect::drawVertices(const float* vertices, int vertCount, const float* tcoords, unsigned type,
                                  int count, const Mat4& matrix, StandardEffect* parent) {
    if (parent) setSize(parent->size());
    drawVertices(vertices, vertCount, tcoords, type, count, matrix);
}

// Calls no loadAttribs, so the effect's program must already be bound. Its "matrix" is left at the
// second half's value, and a later draw has to upload its own.
void StandardEffect::drawSphereAt(const Vec3& centre, const Mat4& rotationMatrix, float radius) {
    if (!shader_) return;
    Mat4 m = mat4Copy(mvpMatrix_);
    m = mat4Translate(m, centre[0], centre[1], centre[2]);
    m = mat4Multiply(m, rotationMatrix);
    m = mat4Scale(m, radius, radius, radius);
    glUniformMatrix4fv(shader_->uniformWithNameQuiet("matrix"), 1, GL_FALSE, m.data());
    glEnable(GL_CULL_FACE);
    // Culling drops the far side of the sphere, so the two halves need no depth test or order
    // between them. A flip reverses the winding of the triangles, so the culled face swaps with
    // it.
    glCullFace(needFlip() ? GL_FRONT : GL_BACK);

    SphereGeometry& geometry = sphereGeometry();
    if (geometry.maxX != maxX() || geometry.maxY != maxY()) geometry.rebuild(maxX(), maxY());
    auto drawHemisphere = [&] {
        for (int strip = 0; strip < SphereGeometry::strips; ++strip) {
            // Counted in vertices: strip 2 starts at vertex 68, which is float 204 of the
            // positions and float 136 of the tcoords.
            const std::size_t first = static_cast<std::size_t>(strip) * SphereGeometry::verticesPerStrip;
            setPositions(geometry.positions.data() + first * 3, 3);
            setTcoords(geometry.tcoords.data() + first * 2);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, SphereGeometry::verticesPerStrip);
        }
    };
    drawHemisphere();
    // The other half shows the same picture on the back.
    m = mat4RotateY(m, pi);
    glUniformMatrix4fv(shader_->uniformWithNameQuiet("matrix"), 1, GL_FALSE, m.data());
    drawHemisphere();
    glDisable(GL_CULL_FACE);
}

// Draws the whole picture as n - 1 horizontal strips of 2n vertices, refilling one strip's buffers
// each time: n = 3 gives 2 strips of 6 vertices, 12 floats each.
void StandardEffect::drawWithGrid(int n) {
    assert(n >= 2 && "drawWithGrid needs at least two vertices a side");
    // Still needed where NDEBUG removes the assert: with n = 1 the divisions by cells would be by
    // zero.
    if (n < 2) return;
    loadAttribs();
    float coords[8];
    getTextureCoords(coords, size().width > 0 ? size().height / size().width : 1, 1);
    // The first and last corners are diagonally opposite, so the grid can interpolate s and t
    // separately between them.
    const float s0 = coords[0], t0 = coords[1], s1 = coords[6], t1 = coords[7];
    const float x = maxX(), y = maxY();
    const float cells = static_cast<float>(n - 1);
    std::vector<float> positions(static_cast<std::size_t>(4 * n)), tcoords(static_cast<std::size_t>(4 * n));
    for (int i = 0; i < n - 1; ++i) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < 2; ++k) {
                const float row = static_cast<float>(i + k);
                // The lower and upper vertex of each column alternate: j = 1, k = 1 is vertex 3
                // and starts at float 6.
                const std::size_t v = static_cast<std::size_t>(2 * j + k) * 2;
                positions[v] = 2 * x * static_cast<float>(j) / cells - x;
                positions[v + 1] = 2 * y * row / cells - y;
                tcoords[v] = s0 + static_cast<float>(j) / cells * (s1 - s0);
                tcoords[v + 1] = t0 + row / cells * (t1 - t0);
            }
        }
        setPositions(positions.data(), 2);
        setTcoords(tcoords.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * n);
    }
}

// A scale of 1 spans the full extents. tscale sets how much of the texture is shown around its
// middle: 0.5 gives lo = 0.25 and hi = 0.75. The caller must have bound the program.
void StandardEffect::drawRectangleAt(platform::Point p, float scale, float tscale) {
    const float dx = scale * maxX(), dy = scale * maxY();
    const float positions[8] = {p.x - dx, p.y - dy, p.x - dx, p.y + dy, p.x + dx, p.y - dy, p.x + dx, p.y + dy};
    const float lo = 0.5f - 0.5f * tscale, hi = 0.5f + 0.5f * tscale;
    const float tcoords[8] = {lo, lo, lo, hi, hi, lo, hi, hi};
    setPositions(positions, 2);
    setTcoords(tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// scale is the distance from the centre to a corner, so the side is about 1.414 x scale. Only the
// positions turn with rot, so the picture turns along with the square.
void StandardEffect::drawSquareAt(platform::Point p, float scale, float rot) {
    // Lower left, lower right, upper left, upper right: the triangle strip and the corners from
    // getTextureCoords both depend on this order.
    const float angles[4] = {-3 * pi / 4, -pi / 4, 3 * pi / 4, pi / 4};
    float positions[8];
    for (int i = 0; i < 4; ++i) {
        positions[2 * i] = p.x + scale * std::cos(angles[i] + rot);
        positions[2 * i + 1] = p.y + scale * std::sin(angles[i] + rot);
    }
    float tcoords[8];
    getTextureCoords(tcoords, 1, 1);
    setPositions(positions, 2);
    setTcoords(tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// A fan of 32 vertices: the centre and 31 on the rim, the last repeating the first to close it.
// rot enters only the texture angles, so the picture turns inside an outline that stays put.
void StandardEffect::drawCircleAt(platform::Point p, float scale, float tscale, float rot) {
    float crop[8];
    getTextureCoords(crop, 1, 1);
    // Half the crop's width and height, measured from the texture's middle: a far corner at 0.875
    // with tscale 1 gives 0.375.
    const float rs = (crop[6] - 0.5f) * tscale, rt = (crop[7] - 0.5f) * tscale;
    std::array<float, 64> positions{}, tcoords{};
    positions[0] = p.x;
    positions[1] = p.y;
    tcoords[0] = tcoords[1] = 0.5f;
    for (int i = 0; i <= 30; ++i) {
        const float a = static_cast<float>(i) * 2 * pi / 30;
        positions[2 * i + 2] = p.x + scale * std::cos(a);
        positions[2 * i + 3] = p.y + scale * std::sin(a);
        tcoords[2 * i + 2] = 0.5f + rs * std::cos(a + rot);
        tcoords[2 * i + 3] = 0.5f + rt * std::sin(a + rot);
    }
    setPositions(positions.data(), 2);
    setTcoords(tcoords.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, 32);
}

// A fan of 12 vertices: the centre, ten outline points and the first tip again. Even steps are
// tips and odd ones inner corners; at rot 0 the first tip points up. Positions and tcoords share
// the turned angle, so the star turns while the picture in it stays upright.
void StandardEffect::drawStarAt(platform::Point p, float scale, float tscale, float rot) {
    float crop[8];
    getTextureCoords(crop, 1, 1);
    const float rs = (crop[6] - 0.5f) * tscale, rt = (crop[7] - 0.5f) * tscale;
    std::array<float, 24> positions{}, tcoords{};
    positions[0] = p.x;
    positions[1] = p.y;
    tcoords[0] = tcoords[1] = 0.5f;
    for (int i = 0; i <= 10; ++i) {
        const float a = static_cast<float>(i) * 2 * pi / 10 + pi / 2 + rot;
        const float k = i % 2 == 0 ? 1.0f : starInnerRadius;
        positions[2 * i + 2] = p.x + scale * k * std::cos(a);
        positions[2 * i + 3] = p.y + scale * k * std::sin(a);
        tcoords[2 * i + 2] = 0.5f + rs * k * std::cos(a);
        tcoords[2 * i + 3] = 0.5f + rt * k * std::sin(a);
    }
    setPositions(positions.data(), 2);
    setTcoords(tcoords.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, 12);
}

// Fills two strips of four corners, eight floats each; either pointer may be null to skip its
// half. The texture rectangle starts at q, mapped from -x..x to 0..1: with x = 1, q.x = -0.5 and a
// width of 1, s runs from 0.25 to 0.75.
void StandardEffect::getRectCoordsForPoint(platform::Point p, platform::Size size, platform::Point q, float* vrect,
                                           float* trect) const {
    const float x = maxX(), y = maxY();
    if (vrect) {
        const float v[8] = {p.x, p.y, p.x + size.width, p.y, p.x, p.y + size.height, p.x + size.width,
                            p.y + size.height};
        std::copy(v, v + 8, vrect);
    }
    if (trect) {
        const float l = (q.x + x) / (2 * x), m = (q.y + y) / (2 * y);
        const float dw = size.width / (2 * x), dh = size.height / (2 * y);
        const float t[8] = {l, m, l + dw, m, l, m + dh, l + dw, m + dh};
        std::copy(t, t + 8, trect);
    }
}

// The uniforms go to the current program, so shader must be bound already. Texture unit 1 is left
// active, and code that binds to unit 0 next has to select it first.
void StandardEffect::readFromRenderTexture(RenderTexture& texture, Shader& shader) {
    glUniform1i(shader.uniformWithNameQuiet("s_texture"), 1);
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(shader.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture.name());
}

std::shared_ptr<Shader> StandardEffect::sketchLinesShader() {
    const std::string* library = ShaderLibrary::textFor("Sketch.fsh");
    if (!library) return nullptr;
    constexpr std::string_view paperChoice = "useTexture != 0 ? texture2D(s_texture, tcoordVarying) : backgroundColor";
    std::string text = *library;
    // If the expression is not found the text is compiled as it stands; the useTexture of 0 set by
    // loadSketchLinesForShader then picks the same branch.
    if (const std::size_t at = text.find(paperChoice); at != std::string::npos)
        text.replace(at, paperChoice.size(), "backgroundColor");
    return Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, text);
}

void StandardEffect::loadSketchLinesForShader(Shader& shader, bool light) {
    loadDownAndRightPixelForShader(shader);
    glUniform1f(shader.uniformWithNameQuiet("base"), 1.0f);
    glUniform1f(shader.uniformWithNameQuiet("mult"), light ? 0.4f : 0.7f);
    glUniform1f(shader.uniformWithNameQuiet("threshold"), 0.5f);
    glUniform4f(shader.uniformWithNameQuiet("foregroundColor"), 0, 0, 0, 0);
    glUniform4f(shader.uniformWithNameQuiet("backgroundColor"), 0, 0, 0, 1);
    glUniform1i(shader.uniformWithNameQuiet("useTexture"), 0);
}

void StandardEffect::drawSketch(bool light) {
    auto sketch = sketchLinesShader();
    if (!sketch) return;
    // Binds the program first, because the uniforms set next go to whichever program is current.
    loadAttribsForShader(*sketch);
    loadSketchLinesForShader(*sketch, light);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    standardDraw();
    // Blending is switched off, not put back, so a caller that had it on must enable it again.
    glDisable(GL_BLEND);
}

void StandardEffect::drawItemsWithEffectsCount(int n, float aspectRatio, const ItemBlock& block,
                                               const FinishBlock& finish) {
    const auto entries = Effect::embeddableShaders();
    // Runs one pass more than there are entries: three entries give four passes, and the last
    // hands the block a null effect, which it must accept. Each pass selects its texture before
    // the block runs n times, then calls finish once.
    for (std::size_t i = 0; i <= entries.size(); ++i) {
        Effect* effect = i < entries.size() ? entries[i].get() : nullptr;
        float tcoords[8];
        selectTextureForShader(shader().get(), static_cast<int>(i), tcoords, aspectRatio);
        for (int j = 0; j < n; ++j)
            if (block) block(effect, tcoords, j, n);
        if (finish) finish(effect, n);
    }
}
