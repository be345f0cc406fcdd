#include "platform/media/FaceDetector.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace platform {

namespace {

constexpr const char* faceCascadeFile = "haarcascade_frontalface_default.xml";
constexpr const char* eyeCascadeFile = "haarcascade_eye.xml";

// Smaller faces hold too few pixels for the eye cascade to find both eyes.
constexpr int smallestFace = 40;

// Detection runs beside the frames, whose drawing already uses every core: OpenCV's pool, one
// thread a core by default, slowed each frame by half while a picture was being looked at. Two
// threads look at a 640-pixel picture in about 90 ms (fifteen: 35 ms), quick enough to follow
// a face. OpenCV is ours alone, so its process-wide setting is this detector's.
constexpr int detectionThreads = 2;

Point centreOf(const cv::Rect& rect, const cv::Rect& within) {
    return {float(within.x + rect.x) + float(rect.width) / 2, float(within.y + rect.y) + float(rect.height) / 2};
}

class HaarFaceDetector final : public FaceDetector {
public:
    bool load(const std::filesystem::path& folder) {
        return faces_.load((folder / faceCascadeFile).string()) && eyes_.load((folder / eyeCascadeFile).string());
    }

    std::vector<FaceFeature> facesInPicture(const GreyPicture& picture) override {
        if (picture.isEmpty()) return {};
        // OpenCV reports bad input by throwing; a picture it cannot read simply shows no face.
        try {
            const cv::Mat grey(picture.height, picture.width, CV_8UC1, const_cast<std::uint8_t*>(picture.pixels.data()));
            cv::Mat equalised;
            cv::equalizeHist(grey, equalised);
            std::vector<cv::Rect> found;
            faces_.detectMultiScale(equalised, found, 1.1, 4, 0, cv::Size(smallestFace, smallestFace));
            std::vector<FaceFeature> faces;
            for (const cv::Rect& face : found)
                if (auto withEyes = eyesOf(equalised, face)) faces.push_back(*withEyes);
            return faces;
        } catch (const cv::Exception&) {
            return {};
        }
    }

private:
    // The face with its two eyes, looked for in the upper part of the face where eyes sit: the
    // largest found on each side of the face's middle.
    std::optional<FaceFeature> eyesOf(const cv::Mat& picture, const cv::Rect& face) {
        const cv::Rect upper(face.x, face.y, face.width, face.height * 6 / 10);
        std::vector<cv::Rect> found;
        const int smallest = std::max(face.width / 8, 8);
        eyes_.detectMultiScale(picture(upper), found, 1.1, 3, 0, cv::Size(smallest, smallest),
                               cv::Size(face.width / 2, face.width / 2));
        std::optional<cv::Rect> left, right;
        for (const cv::Rect& eye : found) {
            std::optional<cv::Rect>& side = eye.x + eye.width / 2 < face.width / 2 ? left : right;
            if (!side || eye.area() > side->area()) side = eye;
        }
        if (!left || !right) return std::nullopt;
        return FaceFeature{Rect::make(float(face.x), float(face.y), float(face.width), float(face.height)),
                           centreOf(*left, upper), centreOf(*right, upper)};
    }

    cv::CascadeClassifier faces_;
    cv::CascadeClassifier eyes_;
};

} // namespace

std::filesystem::path FaceDetector::defaultCascadeFolder() { return "/usr/share/opencv4/haarcascades"; }

std::unique_ptr<FaceDetector> FaceDetector::makeHaarCascades(const std::filesystem::path& folder) {
    cv::setNumThreads(detectionThreads);
    auto detector = std::make_unique<HaarFaceDetector>();
    bool loaded = false;
    try {
        loaded = detector->load(folder);
    } catch (const cv::Exception&) {
    }
    if (loaded) return detector;
    std::fprintf(stderr, "FaceDetector: cannot load the Haar cascades from %s\n", folder.c_str());
    return nullptr;
}

} // namespace platform
