#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/media/FaceFeature.h"

namespace platform {

// What the detector looks at: one byte of grey a pixel, rows top first, tightly packed.
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    bool isEmpty() const {
        return width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height);
    }
};

// Finds upright frontal faces whose two eyes both show. It takes tens of milliseconds a picture, so
// callers run it off the render queue; one detector serves one thread at a time.
class FaceDetector {
public:
    virtual ~FaceDetector() = default;

    // The faces in pixels of `picture` from its top left corner; none for an empty picture.
    virtual std::vector<FaceFeature> facesInPicture(const GreyPicture& picture) = 0;

    // Where Debian's opencv-data keeps the Haar cascades.
    static std::filesystem::path defaultCascadeFolder();
    // OpenCV's Haar cascades for frontal faces and for eyes, read from `folder`; nullptr, with a
    // message on the standard error, when either cannot be loaded.
    static std::unique_ptr<FaceDetector> makeHaarCascades(const std::filesystem::path& folder = defaultCascadeFolder());
};

} // namespace platform
