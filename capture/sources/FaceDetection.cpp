/*
 * Finds faces without holding up the caller: offer() averages the source's pixels down to a small
 * upright grey picture on the calling thread, then queues the detector's work. The queued step
 * runs detect(), which makes the detector on first use and passes its faces through
 * inSourceTerms() on the way to the `found` callback. The atomic thinking_ lets one picture
 * through at a time, from a successful offer until its detection ends. detector_ and detectorMade_
 * are touched on the queue alone and so need no lock.
 */
#include "capture/sources/FaceDetection.h"

#include <algorithm>
#include <optional>

#include "platform/runloop/SerialQueue.h"

FaceDetection::FaceDetection(DetectorFactory makeDetector)
    : makeDetector_(makeDetector ? std::move(makeDetector) : [] { return platform::FaceDetector::makeHaarCascades(); }),
      queue_(std::make_unique<platform::SerialQueue>("Source.faceDetectionQueue")) {}

// The queue goes first: its thread finishes what is queued while the detector still exists.
FaceDetection::~FaceDetection() { queue_.reset(); }

// The copy is checked before thinking_ is claimed, so a rejected picture cannot leave the flag set
// and block later offers.
bool FaceDetection::offer(const Pixels& pixels, Found found) {
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.rowSkip < pixels.width) return false;
    // The exchange tests and claims in one step, so two threads offering together cannot both get
    // through.
    if (thinking_.exchange(true)) return false;
    int step = 1;
    platform::GreyPicture picture = greyPicture(pixels, step);
    Pixels sizes = pixels;
    sizes.data = nullptr; // the source's pixels are not the detector's to read later
    queue_->async([this, picture = std::move(picture), sizes, step, found = std::move(found)] {
        std::optional<std::vector<platform::FaceFeature>> faces = detect(picture, sizes, step);
        // Cleared before `found` runs, on this queue, so the callback may already offer the next
        // picture. It is cleared without a detector too, when `found` is not called.
        thinking_ = false;
        // Last: the answer may let go of the source that owns this detection.
        if (faces && found) found(std::move(*faces));
    });
    return true;
}

// Waits on the queue rather than on thinking_, which is already false while `found` is still
// running.
void FaceDetection::drain() { queue_->drain(); }

std::optional<std::vector<platform::FaceFeature>> FaceDetection::detect(const platform::GreyPicture& picture,
                                                                        const Pixels& pixels, int step) {
    // A flag apart from detector_ records the attempt, so a factory that returned null is not
    // called again for each picture.
    if (!detectorMade_) {
        detector_ = makeDetector_();
        detectorMade_ = true;
    }
    if (!detector_) return std::nullopt;
    return inSourceTerms(detector_->facesInPicture(picture), pixels, step);
}

platform::GreyPicture FaceDetection::greyPicture(const Pixels& pixels, int& step) {
    // Rounds up so that the longer side never exceeds detectedSide: 1920 gives (1920 + 639) / 640
    // = 3 and a 640 pixel side, while 641 already gives 2. Columns and rows left over by the
    // division are dropped at the right and the bottom.
    step = std::max(1, (std::max(pixels.width, pixels.height) + detectedSide - 1) / detectedSide);
    platform::GreyPicture grey;
    grey.width = pixels.width / step;
    grey.height = pixels.height / step;
    grey.pixels.resize(std::size_t(grey.width) * std::size_t(grey.height));
    auto channel = [](int offset) { return std::size_t(std::clamp(offset, 0, 3)); };
    const std::size_t red = channel(pixels.redOffset), green = channel(pixels.greenOffset),
                      blue = channel(pixels.blueOffset);
    for (int gy = 0; gy < grey.height; ++gy) {
        // Upright: the grey picture's first row is the picture's top one.
        const int firstRow = pixels.bottomRowFirst ? pixels.height - (gy + 1) * step : gy * step;
        for (int gx = 0; gx < grey.width; ++gx) {
            unsigned sum = 0;
            for (int dy = 0; dy < step; ++dy) {
                const std::uint8_t* p =
                    pixels.data + (std::size_t(firstRow + dy) * std::size_t(pixels.rowSkip) + std::size_t(gx * step)) * 4;
                // The weights add up to 256, so a white block gives 255 again after the division
                // below. The sum fits 32 bits up to a step of 256.
                for (int dx = 0; dx < step; ++dx, p += 4) sum += 77u * p[red] + 150u * p[green] + 29u * p[blue];
            }
            grey.pixels[std::size_t(gy) * std::size_t(grey.width) + std::size_t(gx)] =
                std::uint8_t(sum / (256u * unsigned(step * step)));
        }
    }
    return grey;
}

std::vector<platform::FaceFeature> FaceDetection::inSourceTerms(const std::vector<platform::FaceFeature>& faces,
                                                                 const Pixels& pixels, int step) {
    // From the grey picture's pixels counted down from its top to the source's counted up from its bottom.
    const float sx = float(step) * float(pixels.sourceWidth) / float(pixels.width);
    const float sy = float(step) * float(pixels.sourceHeight) / float(pixels.height);
    // Not rounded, so that dropped bottom rows still count: with a height of 1082 and a step of 3,
    // top is 360.67 and grey y 360 lands 2 rows above the bottom.
    const float top = float(pixels.height) / float(step);
    auto point = [&](platform::Point p) { return platform::Point{p.x * sx, (top - p.y) * sy}; };
    std::vector<platform::FaceFeature> moved;
    for (const platform::FaceFeature& face : faces) {
        const platform::Rect& b = face.bounds;
        // The origin becomes the lower edge, hence the height is taken off too: with top 360 and a
        // scale of 3, a face at y 100 and 50 high moves to (360 - 100 - 50) * 3 = 630.
        moved.push_back({platform::Rect::make(b.origin.x * sx, (top - b.origin.y - b.size.height) * sy,
                                              b.size.width * sx, b.size.height * sy),
                         point(face.leftEye), point(face.rightEye)});
    }
    return moved;
}

std::vector<platform::FaceFeature> FaceDetection::countedFromTop(std::vector<platform::FaceFeature> faces, int height) {
    const float h = float(height);
    for (platform::FaceFeature& face : faces) {
        face.bounds.origin.y = h - face.bounds.origin.y - face.bounds.size.height;
        face.leftEye.y = h - face.leftEye.y;
        face.rightEye.y = h - face.rightEye.y;
    }
    return faces;
}
