#pragma once

namespace platform {

// Draws a whole texture over the current viewport, upright. The GL state it
// changes, its vertex attributes' arrays included, is put back afterwards.
// Needs the GL lock; delete it with the same context current.
class TextureBlitter {
public:
    TextureBlitter() = default;
    ~TextureBlitter();
    TextureBlitter(const TextureBlitter&) = delete;
    TextureBlitter& operator=(const TextureBlitter&) = delete;

    bool draw(unsigned texture);
    // Forgets the program without deleting it, for when its context is gone or not current.
    void abandon() { program_ = 0; }

private:
    bool build();

    unsigned program_ = 0;
    int position_ = -1;
    int tcoord_ = -1;
    int sampler_ = -1;
    bool buildFailed_ = false;
};

} // namespace platform
