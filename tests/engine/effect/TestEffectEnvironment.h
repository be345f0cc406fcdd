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
    std::int64_t frameNumber = 0;
    bool taking = false;
    bool phone = false;

    void loadMatrix(Mat3& matrix, platform::Size size) const override {
        lastMatrixSize = size;
        matrix = sourceMatrix;
    }
    int yFlip() const override { return flip; }
    int destFrameBuffer() const override { return destination; }
    float average() const override { return 0.25f; }
    bool hasMotion() const override { return motion; }
    std::int64_t sourceFrameNumber() const override { return frameNumber; }
    bool takingPictureOrVideo() const override { return taking; }
    bool isPhone() const override { return phone; }
    bool hasGlobalMods() const override { return globalMods; }
    int largeRotation() const override { return quarterTurns; }
    int flipHorizontal() const override { return flipH; }
    int flipVertical() const override { return flipV; }
    float viewHeight() const override { return height; }
    platform::Rect effectRectForTouches() const override { return touchRect; }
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
