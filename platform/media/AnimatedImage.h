#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

// A decoded GIF: its frames, each with the display time the file gives it, composed onto the
// full canvas on request (disposal and transparency applied).
//
// Frames stay in their compact indexed form; frame(i) composes from the last composed frame when
// i follows it, else from the first one, so playing forward costs one frame at a time.
class AnimatedImage {
public:
    // Refuses canvases above pixelLimit and files whose frames hold more than pixelLimit pixels
    // altogether. A file cut short keeps the frames read before the damage. firstFrameOnly stops
    // reading after the first frame.
    static std::shared_ptr<AnimatedImage> decode(std::span<const std::uint8_t> bytes, std::size_t pixelLimit,
                                                 std::string* error = nullptr, bool firstFrameOnly = false);

    std::size_t frameCount() const { return frames_.size(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Seconds as written in the file (which may be 0); nothing for an index past the end.
    std::optional<double> frameDelay(std::size_t index) const;
    // The whole canvas as it shows frame `index`; nothing for an index past the end.
    std::optional<Image> frame(std::size_t index) const;

    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        int transparentIndex = -1;
        int disposal = 0;
        double delay = 0.0;
        std::vector<std::uint8_t> palette;  // RGB triples
        std::vector<std::uint8_t> indices;  // width x height
    };

private:
    AnimatedImage() = default;
    void resetCanvas() const;
    void drawFrame(std::size_t index) const;
    void disposeFrame(std::size_t index) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Frame> frames_;

    mutable std::mutex mutex_;
    mutable Image canvas_;
    mutable std::vector<std::uint8_t> beforeLastFrame_;
    mutable std::ptrdiff_t composed_ = -1;
};

} // namespace platform
