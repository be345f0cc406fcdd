#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/FaceDetector.h"

namespace platform {
class SerialQueue;
}

// Looks for faces in a source's CPU copy on a queue of its own, one picture at a time: a pass that
// finds the detector still busy offers nothing, so the render queue never waits for it. Only the
// grey copy made at the offer is kept; the source's own pixels may change as soon as it returns.
class FaceDetection {
public:
    // A source's CPU copy as Source holds it, and the size its faces are reported in.
    struct Pixels {
        const std::uint8_t* data = nullptr;
        int width = 0, height = 0, rowSkip = 0; // rows of rowSkip pixels, 4 bytes a pixel
        int redOffset = 0, greenOffset = 1, blueOffset = 2;
        bool bottomRowFirst = false;
        int sourceWidth = 0, sourceHeight = 0;
    };
    // Faces in the source's own terms: its pixels, y counting up from the picture's bottom row.
    using Found = std::function<void(std::vector<platform::FaceFeature>)>;
    using DetectorFactory = std::function<std::unique_ptr<platform::FaceDetector>()>;

    // The detector is made on the detection queue at the first offer; by default OpenCV's Haar
    // cascades, none (so no faces ever) when they cannot be loaded.
    explicit FaceDetection(DetectorFactory makeDetector = {});
    ~FaceDetection();
    FaceDetection(const FaceDetection&) = delete;
    FaceDetection& operator=(const FaceDetection&) = delete;

    // Hands a grey copy to the detection queue, whose answer goes to `found`; false (nothing
    // copied) while the last picture is still being looked at or when there is nothing to see.
    bool offer(const Pixels& pixels, Found found);
    bool busy() const { return thinking_; }
    // Waits until the picture offered last has been answered (tests and benchmarks).
    void drain();

    // The longest side the detector looks at; larger copies are averaged down to it.
    static constexpr int detectedSide = 640;
    // The copy upright and averaged down to at most detectedSide: how many source pixels one grey
    // pixel stands for along each side.
    static platform::GreyPicture greyPicture(const Pixels& pixels, int& step);
    // Faces found in the grey picture, moved into the source's terms.
    static std::vector<platform::FaceFeature> inSourceTerms(const std::vector<platform::FaceFeature>& faces,
                                                            const Pixels& pixels, int step);

    // The same faces with y counted down from the top row instead of up from the bottom one.
    static std::vector<platform::FaceFeature> countedFromTop(std::vector<platform::FaceFeature> faces, int height);

private:
    // None without a detector.
    std::optional<std::vector<platform::FaceFeature>> detect(const platform::GreyPicture& picture, const Pixels& pixels,
                                                             int step);

    DetectorFactory makeDetector_;
    std::unique_ptr<platform::FaceDetector> detector_; // the detection queue only
    bool detectorMade_ = false;                          // the detection queue only
    std::atomic<bool> thinking_{false};
    std::unique_ptr<platform::SerialQueue> queue_;
};
