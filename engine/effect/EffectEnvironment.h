#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"

class GlobalMods;

// What an effect reads of the frame loop while it draws and takes touches: the main source's
// picture mapping and brightness, the framebuffer of the current pass, the source handler's global
// mods and the GL view's touch rectangle. The answers here come from SourceHandler's main source,
// its global mods and ZizivEzereView::theView; each is neutral while that object does not exist
// (identity mapping, no flip, no global mods). Tests install stand-ins with setCurrent.
class EffectEnvironment {
public:
    // One face found in the source picture, in source pixels.
    struct Face {
        platform::Rect bounds;
        platform::Point leftEye;
        platform::Point rightEye;
    };

    virtual ~EffectEnvironment() = default;

    // Never null: the installed environment, else the frame loop's.
    static std::shared_ptr<EffectEnvironment> current();
    // nullptr restores the frame loop's.
    static void setCurrent(std::shared_ptr<EffectEnvironment> environment);

    // The main source.
    // Fills the zeroed 3 x 3 texture base matrix for a view of `size`.
    virtual void loadMatrix(Mat3& matrix, platform::Size size) const;
    virtual int yFlip() const;
    // The GL framebuffer of the current pass; -1 without a source.
    virtual int destFrameBuffer() const;
    virtual float average() const;
    virtual bool gotSourceData() const;
    // {x scale, y scale, average}.
    virtual void getTextureInfo(float info[3], platform::Size size) const;
    virtual bool hasMotion() const;
    virtual bool isStillPicture() const;
    virtual float sourceWidth() const;
    virtual float sourceHeight() const;
    virtual std::vector<Face> faceFeatures() const;
    // Render passes made from the main source; -1 without one (every draw is then a new frame).
    virtual std::int64_t frameNumber() const;
    // The pass shows the source's generated waiting picture instead of a real frame.
    virtual bool fillerFrame() const;
    // The pass draws a picture being taken or a movie frame being recorded.
    virtual bool takingPictureOrVideo() const;

    // The source handler's global mods; without them no quarter turns and no flips.
    virtual bool hasGlobalMods() const;
    // The source handler's global mods themselves; nullptr without them.
    virtual std::shared_ptr<GlobalMods> globalMods() const;
    virtual int largeRotation() const;
    virtual int flipHorizontal() const;
    virtual int flipVertical() const;

    // The GL view: its height in points and where touches count (origin top left).
    virtual float viewHeight() const;
    virtual platform::Rect effectRectForTouches() const;
    // Enables an attribute array in the pass's table, so that the end of the pass disables it.
    virtual void enableVertexAttribArray(int index) const;
    // The interface orientation (1 portrait, 2 upside down, 3 landscape right, 4 landscape left).
    virtual int statusBarOrientation() const;
    // Whether the device is a phone rather than a tablet; a desktop never is.
    virtual bool isPhone() const { return false; }

    // True when `GL_FRAMEBUFFER_BINDING` is destFrameBuffer (needs the GL lock).
    bool drawingIntoDestFrameBuffer() const;
};
