#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Texture;

// A pattern or paper picture that a look reads on a texture unit of its own (a threshold map, a
// hatch atlas, paper grain, a paper photo). Until the picture has loaded, or when it cannot be
// loaded, one texel of a neutral grey that the look chooses stands in, so the unit never shows
// what an earlier draw left bound there (a colour table, a sticker). A picture that cannot be
// loaded is reported once in the run.
//
// Binding runs on the render queue under the GL lock.
class PatternTexture {
public:
    PatternTexture() = default;
    // The bundle picture of that name (shared through the texture cache).
    PatternTexture(const std::string& file, std::uint8_t neutralGrey);
    // A texture made otherwise (a generated one).
    PatternTexture(std::shared_ptr<Texture> texture, std::uint8_t neutralGrey);

    // Binds the picture, or the stand-in, on `unit` with `filter` for both minifying and
    // magnifying and `wrap` on both axes; answers whether the picture itself is bound.
    bool bind(unsigned unit, int filter, int wrap);

    const std::string& file() const { return file_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    void reportUnloadable() const;

    std::shared_ptr<Texture> texture_;
    std::string file_;
    std::uint8_t neutralGrey_ = 0;
};
