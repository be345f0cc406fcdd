#pragma once

#include <array>
#include <memory>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"

class GlassesEffect;
class Shader;

// A style of filling a lens of the glasses: the glasses effect draws its frame and hands each
// lens, described by a Lens record, to the current style. Styles are plain objects the glasses
// own; they keep a plain back pointer to the glasses they draw for.
class GlassesLensEffect {
public:
    // One lens of the current frame.
    struct Lens {
        int index = 0;
        // The frame picture and the lens in effect units; the lens in view texture coordinates.
        platform::Rect frameRect, lensRect, lensTextureRect;
        platform::Point center, textureCenter;
        // The lens as fractions of the frame picture (the mask's coordinates, y from the top).
        platform::Rect maskRect;
        Mat4 matrix{};
        // Flips picture coordinates vertically.
        Mat3 textureMatrix{1, 0, 0, 0, -1, 0, 0, 0, 1};
        unsigned maskTexture = 0;
    };

    virtual ~GlassesLensEffect() = default;

    // Chooses the program once; every style's setup does nothing after the first.
    virtual void setup();
    virtual void drawLens(const Lens& lens);
    virtual void loadAttribsForLens(const Lens& lens);

    static std::shared_ptr<Shader> plainColorShader();
    static std::shared_ptr<Shader> textureShader();

    bool wasSetup() const { return wasSetup_; }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    GlassesEffect* glasses() const { return glasses_; }
    void setGlasses(GlassesEffect* glasses) { glasses_ = glasses; }

protected:
    bool wasSetup_ = false;
    std::shared_ptr<Shader> shader_;
    GlassesEffect* glasses_ = nullptr;
};
