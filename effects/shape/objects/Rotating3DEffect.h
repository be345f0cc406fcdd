#pragma once

#include <cstdint>

#include "engine/effect/PlainEffect.h"
#include "engine/render/Matrix.h"

// The base of the effects that show the picture on an object seen in perspective. It owns the
// object's orientation, the camera and the turning: a drag turns the object about the view's axes
// (two radians across the shorter side), a flick leaves it spinning (one radian per second for
// one view width per second) until the next touch. Subclasses draw their object and call update
// at the end of their draw.
class Rotating3DEffect : public PlainEffect {
public:
    // Added to the parent's flags by the subclasses that scale with the zoom adjustment.
    static constexpr std::int32_t flagShowsZoomAdjustment = 0x100000;
    static constexpr float fieldOfView = 0.7853982f;

    void setup() override;
    void loadMvpMatrix() override;
    // How far in front of the eye the object stands (a negative z).
    virtual float eyePositionForPortrait(bool portrait);
    // The reflection shaders' "modelMatrix" and "eyePosition".
    void loadModelMatrixAndEye();
    // Advances the spin by this frame's step.
    void update();
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    // Turns by a about the view's horizontal axis and b about its vertical one.
    virtual void rotateX(float a, float b);
    void dragDoneWithDx(float dx, float dy) override;

    // The projection loadMvpMatrix uploads, before the vertical flip of picture targets.
    Mat4 unflippedMvpMatrix();

    const Mat4& rotationMatrix() const { return rotationMatrix_; }
    void setRotationMatrix(const Mat4& matrix) { rotationMatrix_ = matrix; }
    float xRotationSpeed() const { return xRotationSpeed_; }
    float yRotationSpeed() const { return yRotationSpeed_; }
    void setRotationSpeeds(float x, float y) {
        xRotationSpeed_ = x;
        yRotationSpeed_ = y;
    }
    float farZ() const { return farZ_; }
    void setFarZ(float farZ) { farZ_ = farZ; }
    bool dragging() const { return dragging_; }

protected:
    // The effect is narrower than high: the full size when known, else its own.
    bool portrait() const;
    void showZoomAdjustment();

private:
    Mat4 rotationMatrix_ = mat4Identity();
    platform::Point lastPoint_;
    float xRotationSpeed_ = 0;
    float yRotationSpeed_ = 0;
    float farZ_ = 10;
    bool dragging_ = false;
};
