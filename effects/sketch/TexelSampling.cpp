#include "effects/sketch/TexelSampling.h"

#include <array>
#include <cmath>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Shader.h"

namespace {

// A tap this close to a texel's centre reads that texel alone under linear filtering: the
// filter's weights have 8 bits, so a remainder below 1/256 of the neighbour never shows.
constexpr double tolerance = 1.0 / 1024;

struct Point {
    double x = 0, y = 0;
};

bool nearInteger(double value) { return std::abs(value - std::round(value)) <= tolerance; }

bool nearTexelCentre(Point texel) { return nearInteger(texel.x - 0.5) && nearInteger(texel.y - 0.5); }

template <std::size_t N>
bool readUniform(GLuint program, const Shader& shader, const char* name, std::array<float, N>& values) {
    const int location = shader.uniformWithNameQuiet(name);
    if (location < 0) return false;
    glGetUniformfv(program, location, values.data());
    return true;
}

// The affine map from window to texel positions that the three corners give, as rows a, b of
// texel = (a.x wx + a.y wy + c.x, b.x wx + b.y wy + c.y).
struct Affine {
    Point a, b, c;

    Point operator()(Point w) const { return {a.x * w.x + a.y * w.y + c.x, b.x * w.x + b.y * w.y + c.y}; }

    // A pixel step is a texel step along one of the axes, either way round.
    bool stepsWholeTexels() const {
        const bool straight = nearUnit(a.x) && nearZero(a.y) && nearZero(b.x) && nearUnit(b.y);
        const bool turned = nearZero(a.x) && nearUnit(a.y) && nearUnit(b.x) && nearZero(b.y);
        return straight || turned;
    }

    // Loose: the viewport's corners are checked on their own.
    static bool nearZero(double v) { return std::abs(v) <= 1e-4; }
    static bool nearUnit(double v) { return std::abs(std::abs(v) - 1) <= 1e-4; }

    static bool through(const Point w[3], const Point t[3], Affine& map) {
        const Point e1{w[1].x - w[0].x, w[1].y - w[0].y}, e2{w[2].x - w[0].x, w[2].y - w[0].y};
        const Point f1{t[1].x - t[0].x, t[1].y - t[0].y}, f2{t[2].x - t[0].x, t[2].y - t[0].y};
        const double det = e1.x * e2.y - e2.x * e1.y;
        if (!(std::abs(det) > 1e-9)) return false;
        map.a = {(f1.x * e2.y - f2.x * e1.y) / det, (f2.x * e1.x - f1.x * e2.x) / det};
        map.b = {(f1.y * e2.y - f2.y * e1.y) / det, (f2.y * e1.x - f1.y * e2.x) / det};
        map.c = {t[0].x - map.a.x * w[0].x - map.a.y * w[0].y, t[0].y - map.b.x * w[0].x - map.b.y * w[0].y};
        return true;
    }
};

bool isIdentity(const std::array<float, 9>& m) {
    for (std::size_t i = 0; i < m.size(); ++i)
        if (std::abs(m[i] - (i % 4 == 0 ? 1.0f : 0.0f)) > 1e-7f) return false;
    return true;
}

} // namespace

bool readsTexelForTexel(StandardEffect& effect, Shader& shader, float sourceWidth, float sourceHeight) {
    if (!(sourceWidth >= 1) || !(sourceHeight >= 1) || !std::isfinite(sourceWidth * sourceHeight))
        return false;
    const GLuint program = shader.program();
    if (!program) return false;
    std::array<float, 16> matrix{};
    std::array<float, 9> base{}, zoom{};
    if (!readUniform(program, shader, "matrix", matrix) || !readUniform(program, shader, "textureBaseMatrix", base))
        return false;
    // A zoom or pan of the picture (in either order with the base matrix) scales or shifts it.
    if (readUniform(program, shader, "textureEffectMatrix", zoom) && !isIdentity(zoom)) return false;
    for (const char* step : {"downPixel", "rightPixel"}) {
        std::array<float, 2> s{};
        const bool read = readUniform(program, shader, step, s);
        if (read && !(nearInteger(s[0] * sourceWidth) && nearInteger(s[1] * sourceHeight))) return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return false;

    // The corners of standardDraw's quad, in the window and in the source's texels.
    const float x = effect.maxX(), y = effect.maxY();
    const float positions[8] = {-x, -y, x, -y, -x, y, x, y};
    float tcoords[8];
    const platform::Size size = effect.size();
    effect.getTextureCoords(tcoords, size.width > 0 ? size.height / size.width : 1, 1);
    Point window[4], texel[4];
    double w0 = 0;
    for (int i = 0; i < 4; ++i) {
        const double px = positions[2 * i], py = positions[2 * i + 1];
        const double cx = matrix[0] * px + matrix[4] * py + matrix[12];
        const double cy = matrix[1] * px + matrix[5] * py + matrix[13];
        const double cw = matrix[3] * px + matrix[7] * py + matrix[15];
        // Perspective that differs across the quad makes the map other than affine.
        if (i == 0) w0 = cw;
        if (!(std::abs(cw) > 1e-9) || std::abs(cw - w0) > 1e-6 * std::abs(w0)) return false;
        window[i] = {viewport[0] + (cx / cw + 1) * 0.5 * viewport[2], viewport[1] + (cy / cw + 1) * 0.5 * viewport[3]};
        const double s = tcoords[2 * i], t = tcoords[2 * i + 1];
        texel[i] = {(base[0] * s + base[3] * t + base[6]) * sourceWidth,
                    (base[1] * s + base[4] * t + base[7]) * sourceHeight};
    }
    Affine map;
    if (!Affine::through(window, texel, map) || !map.stepsWholeTexels()) return false;
    const Point last = map(window[3]);
    if (std::abs(last.x - texel[3].x) > tolerance || std::abs(last.y - texel[3].y) > tolerance) return false;
    // Whole texel steps from a centre stay on centres; the viewport's far corner checks the steps' drift.
    const double left = viewport[0] + 0.5, bottom = viewport[1] + 0.5;
    const double right = viewport[0] + viewport[2] - 0.5, top = viewport[1] + viewport[3] - 0.5;
    return nearTexelCentre(map({left, bottom})) && nearTexelCentre(map({right, top})) &&
           nearTexelCentre(map({right, bottom})) && nearTexelCentre(map({left, top}));
}

TexelSampling::TexelSampling(StandardEffect& effect) {
    if (const std::shared_ptr<Shader>& program = effect.shader()) nearestIfTexelForTexel(effect, *program);
}

TexelSampling::TexelSampling(StandardEffect& effect, Shader& program) { nearestIfTexelForTexel(effect, program); }

void TexelSampling::nearestIfTexelForTexel(StandardEffect& effect, Shader& program) {
    // Only the main source's size is known; a picture on another unit keeps its filters.
    if (effect.sourceTextureUnit() != 0) return;
    const auto environment = EffectEnvironment::current();
    if (!environment || !readsTexelForTexel(effect, program, environment->sourceWidth(), environment->sourceHeight()))
        return;
    nearest_.emplace(effect.sourceTextureUnit(), GL_NEAREST, GL_NEAREST);
}
