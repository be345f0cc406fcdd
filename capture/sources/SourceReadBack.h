#pragma once

#include <cstdint>
#include <vector>

class RenderTexture;

// The small CPU copy of the picture that effects reading pixels look at: the picture drawn into a
// 128 x 128 render texture and read back as RGBA (or larger, in the picture's proportions, while the
// face detector looks at it). Each source keeps its own buffer, so freeing one never pulls the
// pixels from under another source.
class SourceReadBack {
public:
    static constexpr int side = 128;

    // Draws `texture` over the whole of `target` (sized width x height) with the simple texture
    // program and reads it into the buffer (made when missing); the previous framebuffer and viewport
    // are put back. Needs the GL lock. False when there is no program to draw with.
    bool read(unsigned texture, RenderTexture& target, int width = side, int height = side);
    // A copy `longest` pixels along the longer side of a picture of that size, in its proportions.
    static void sizeForPicture(int pictureWidth, int pictureHeight, int longest, int& width, int& height);

    bool allocated() const { return !buffer_.empty(); }
    std::uint8_t* data() { return buffer_.empty() ? nullptr : buffer_.data(); }
    const std::uint8_t* data() const { return buffer_.empty() ? nullptr : buffer_.data(); }
    void free();

private:
    std::vector<std::uint8_t> buffer_;
};
