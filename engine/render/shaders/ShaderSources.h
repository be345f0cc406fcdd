#pragma once

#include <span>
#include <string_view>

// The library's texts, split over four files by their place in the table; the
// groups follow each other in table order.
struct ShaderSource {
    std::string_view key;
    std::string_view text;
};

std::span<const ShaderSource> shaderSourcesGroup1(); // "BlitSpin.fsh" .. "GlassesLensTexture.vsh"
std::span<const ShaderSource> shaderSourcesGroup2(); // "Halftone.fsh" .. "NoisePick.vsh"
std::span<const ShaderSource> shaderSourcesGroup3(); // "Brelvo.fsh" .. "SimpleTexture.fsh"
std::span<const ShaderSource> shaderSourcesGroup4(); // "SimpleTextureWithColor.vsh" .. "TiledMatrix.fsh"
