#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/effect/EffectEnvironment.h"

// A frame loop of fixed answers for effect tests; installed for the lifetime of a scope.
class TestEffectEnvironment : public EffectEnvironment {
public:
    Mat3 sourceMatrix = mat3Identity();
    mutable platform::Size lastMatrixSize;
    int flip = 1;
    int destination = -1;
    bool globalMods = false;
    int quarterTurns = 0;
    int flipH = 1, flipV = 1;
    float height = 0;
    platform::Rect touchRect;
    bool motion = false;
    float averageBrightness = 0.25f;
    bool phone = false;
    // Height / width of the pictures the view makes; 0 keeps every size as asked.
    float pictureAspectRatio = 0;
    // The source's CPU copy: width x height pixels, bottom row first; none while empty.
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<SourcePixel> picture;
    std::int64_t frameNumber = 0;
    // The size of the source's texture; none known while zero.
    platform::Size sourceSize;
    bool taking = false;
    bool filler = false;

    void loadMatrix(Mat3& matrix, platform::Size size) const override {
        lastMatrixSize = size;
        matrix = sourceMatrix;
    }
    int yFlip() const override { return flip; }
    int destFrameBuffer() const override { return destination; }
    float average() const override { return averageBrightness; }
    bool hasMotion() const override { return motion; }
    std::int64_t sourceFrameNumber() const override { return frameNumber; }
    float sourceWidth() const override { return sourceSize.width; }
    float sourceHeight() const override { return sourceSize.height; }
    bool takingPictureOrVideo() const override { return taking; }
    bool fillerFrame() const override { return filler; }
    bool isPhone() const override { return phone; }
    bool hasGlobalMods() const override { return globalMods; }
    int largeRotation() const override { return quarterTurns; }
    int flipHorizontal() const override { return flipH; }
    int flipVertical() const override { return flipV; }
    float viewHeight() const override { return height; }
    platform::Rect effectRectForTouches() const override { return touchRect; }
    platform::Size sizeWithCorrectAspect(platform::Size size, bool) const override {
        if (!(pictureAspectRatio > 0)) return size;
        if (size.width * pictureAspectRatio <= size.height) return {size.width, size.width * pictureAspectRatio};
        return {size.height / pictureAspectRatio, size.height};
    }
    bool gotSourceData() const override { return !picture.empty(); }
    // Addressed as a source addresses its copy: truncated, wrapped once, else the first pixel.
    std::optional<SourcePixel> sourcePixelAt(float x, float y) const override {
        if (picture.empty() || pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
        auto index = [](float coordinate, int size) {
            int i = static_cast<int>(coordinate * static_cast<float>(size));
            if (i < 0) i += size;
            else if (i >= size) i -= size;
            return i;
        };
        int px = index(x, pictureWidth), py = index(y, pictureHeight);
        if (px < 0 || px >= pictureWidth || py < 0 || py >= pictureHeight) px = py = 0;
        return picture[static_cast<std::size_t>(py * pictureWidth + px)];
    }
};

class TestEnvironmentScope {
public:
    TestEnvironmentScope() : environment(std::make_shared<TestEffectEnvironment>()) {
        EffectEnvironment::setCurrent(environment);
    }
    ~TestEnvironmentScope() { EffectEnvironment::setCurrent(nullptr); }
    TestEffectEnvironment* operator->() const { return environment.get(); }

    std::shared_ptr<TestEffectEnvironment> environment;
};
