#pragma once

// While it lives, an effect's source picture is sampled with nearest filtering when its pass reads
// the picture texel for texel: every tap of the program (the pixel and its neighbour steps) then
// falls on a texel's centre, where linear filtering gives that texel alone, so the picture is the
// same, and a nearest tap costs llvmpipe a fraction of a linear one. Scaled, turned by other than
// quarter turns, zoomed or shifted by part of a texel, the pass keeps the filters it had.
//
// Made after the effect's loadAttribs, around its standardDraw:
//
//   loadAttribs();
//   TexelSampling texels(*this);
//   standardDraw();

#include <optional>

#include "engine/render/TextureFilterScope.h"

class Shader;
class StandardEffect;

class TexelSampling {
public:
    explicit TexelSampling(StandardEffect& effect);
    // For a pass drawn with another program than the effect's own.
    TexelSampling(StandardEffect& effect, Shader& program);
    TexelSampling(const TexelSampling&) = delete;
    TexelSampling& operator=(const TexelSampling&) = delete;

    bool nearest() const { return nearest_ && nearest_->applied(); }

private:
    void nearestIfTexelForTexel(StandardEffect& effect, Shader& program);

    std::optional<TextureFilterScope> nearest_;
};

// Whether the effect's standard quad with the program's uniforms as loaded ("matrix",
// "textureBaseMatrix", "textureEffectMatrix", "downPixel", "rightPixel") maps each pixel of the
// viewport onto one texel of a source of that size, neighbour steps included.
bool readsTexelForTexel(StandardEffect& effect, Shader& program, float sourceWidth, float sourceHeight);
