#pragma once
// Making GL textures from pictures. Every function leaves its texture bound on texture unit 1,
// where uploads and new textures stay; none takes the GL lock (callers hold it).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
struct Image;
}

// Textures never exceed this many pixels a side.
inline constexpr int maxTextureSide = 2048;

// The picture size after the side cap: a wider picture is narrowed to 2048 first, then a
// still-too-tall one is lowered to 2048, each keeping its proportions (truncated).
void capTextureSize(int& width, int& height);

// What an upload made: its size and, for the caller to own, its RGBA pixels.
struct TextureImageInfo {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// A new texture on unit 1: clamped on both axes, linear filtering, unpack alignment 1.
unsigned createGLTexture();
// Draws the picture at its stored pixel size (capped, no orientation applied) into premultiplied
// RGBA and uploads it to `name` on unit 1.
void uploadImageToTexture(const platform::Image& image, unsigned name, TextureImageInfo* info = nullptr);
unsigned createTextureFromImage(const platform::Image& image, TextureImageInfo* info = nullptr);

// A picture of the application bundle by its file name (".png" is tried for a name without an
// extension); nullopt when it is missing or cannot be decoded. Large pictures are decoded at the
// scale that texture uploads need.
std::optional<platform::Image> bundleImageNamed(std::string_view name);
// 0 when the picture is missing.
unsigned loadBundleTextureWithInfo(const char* name, TextureImageInfo* info = nullptr);
unsigned loadBundleTexture(const char* name);
