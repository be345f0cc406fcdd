#pragma once

#include <memory>
#include <vector>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"

// What an effect reads of the frame loop while it draws and takes touches: the main source's
// picture mapping and brightness, the framebuffer of the current pass, the source handler's global
// mods and the GL view's touch rectangle. The frame loop installs the answers of the real source
// and view with setCurrent; tools and tests install their own. With nothing installed every
// answer is neutral (no source: identity mapping, no flip, no global mods).
class EffectEnvironment {
public:
    // One face found in the source picture, in source pixels.
    struct Face {
        platform::Rect bounds;
        platform::Point leftEye;
        platform::Point rightEye;
    };

    virtual ~EffectEnvironment() = default;

    // Never null: the installed environment, else a neutral one.
    static std::shared_ptr<EffectEnvironment> current();
    // nullptr restores the neutral one.
    static void setCurrent(std::shared_ptr<EffectEnvironment> environment);

    // The main source.
    // Fills the zeroed 3 x 3 texture base matrix for a view of `size`.
    virtual void loadMatrix(Mat3& matrix, platform::Size size) const;
    virtual int yFlip() const { return 1; }
    // The GL framebuffer of the current pass; -1 when no pass is drawing.
    virtual int destFrameBuffer() const { return -1; }
    virtual float average() const { return 0.5f; }
    virtual bool gotSourceData() const { return false; }
    // {x scale, y scale, average}.
    virtual void getTextureInfo(float info[3], platform::Size size) const;
    virtual bool hasMotion() const { return false; }
    virtual bool isStillPicture() const { return false; }
    virtual float sourceWidth() const { return 0; }
    virtual float sourceHeight() const { return 0; }
    virtual std::vector<Face> faceFeatures() const { return {}; }

    // The source handler's global mods; without them no quarter turns and no flips.
    virtual bool hasGlobalMods() const { return false; }
    virtual int largeRotation() const { return 0; }
    virtual int flipHorizontal() const { return 1; }
    virtual int flipVertical() const { return 1; }

    // The GL view: its height in points and where touches count (origin top left).
    virtual float viewHeight() const { return 0; }
    virtual platform::Rect effectRectForTouches() const { return {}; }
    // Enables an attribute array so that the end of the pass disables it again.
    virtual void enableVertexAttribArray(int index) const;
    // The interface orientation (1 portrait, 2 upside down, 3 landscape right, 4 landscape left).
    virtual int statusBarOrientation() const { return 1; }

    // True when `GL_FRAMEBUFFER_BINDING` is destFrameBuffer (needs the GL lock).
    bool drawingIntoDestFrameBuffer() const;
};
