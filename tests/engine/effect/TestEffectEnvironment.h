#pragma once

#include <memory>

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
    bool phone = false;
    std::int64_t frame = -1;
    bool filler = false;
    bool takingPicture = false;

    void loadMatrix(Mat3& matrix, platform::Size size) const override {
        lastMatrixSize = size;
        matrix = sourceMatrix;
    }
    int yFlip() const override { return flip; }
    int destFrameBuffer() const override { return destination; }
    float average() const override { return 0.25f; }
    bool hasMotion() const override { return motion; }
    bool hasGlobalMods() const override { return globalMods; }
    int largeRotation() const override { return quarterTurns; }
    int flipHorizontal() const override { return flipH; }
    int flipVertical() const override { return flipV; }
    float viewHeight() const override { return height; }
    platform::Rect effectRectForTouches() const override { return touchRect; }
    bool isPhone() const override { return phone; }
    std::int64_t frameNumber() const override { return frame; }
    bool fillerFrame() const override { return filler; }
    bool takingPictureOrVideo() const override { return takingPicture; }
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
