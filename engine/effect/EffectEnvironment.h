#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"
#include "platform/media/FaceFeature.h"

class GlobalMods;

// What an effect reads of the frame loop while it draws and takes touches: the main source's
// picture mapping and brightness, the framebuffer of the current pass, the source-wide global mods,
// whether a picture or movie is being made, and the GL view's touch rectangle.
//
// The answers here are neutral, as with no source (identity mapping, no flip, no global mods);
// the view's come from GLViewInterface::theView and the orientation from the main view controller.
// The layer that runs the frame loop installs its own environment with setFrameLoop (the source
// handler's main source answers there); tests install stand-ins over it with setCurrent.
class EffectEnvironment {
public:
    // One face found in the source picture, in source pixels.
    // In the main source's pixels, y counting up from the picture's bottom row.
    using Face = platform::FaceFeature;

    // The red, green and blue bytes of one pixel of the source's CPU copy.
    struct SourcePixel {
        std::uint8_t red = 0, green = 0, blue = 0;
    };

    virtual ~EffectEnvironment() = default;

    // Never null: the installed environment, else the frame loop's, else the neutral one.
    static std::shared_ptr<EffectEnvironment> current();
    // nullptr restores the frame loop's.
    static void setCurrent(std::shared_ptr<EffectEnvironment> environment);
    // The frame loop's environment, installed once by the layer that runs the frame loop.
    static void setFrameLoop(std::shared_ptr<EffectEnvironment> environment);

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
    // The main source is a camera (live), not a still picture or a movie.
    virtual bool isCamera() const;
    virtual float sourceWidth() const;
    virtual float sourceHeight() const;
    virtual std::vector<Face> faceFeatures() const;
    // The CPU copy's pixel at normalised (x, y), addressed as Source::getPixelAtX does and read at
    // the source's channel offsets; none while the source holds no copy.
    virtual std::optional<SourcePixel> sourcePixelAt(float x, float y) const;
    // Counts the frames the main source has delivered; 0 without a source.
    virtual std::int64_t sourceFrameNumber() const;
    // The pass draws a picture or a movie frame rather than the screen.
    virtual bool takingPictureOrVideo() const;
    // The pass shows the source's generated waiting picture instead of a real frame.
    virtual bool fillerFrame() const;
    // The controls over the effect are off while a picture or a movie is being made.
    virtual bool suppressUI() const;
    // Asks the main source to look for faces (the face-following warps ask every frame they
    // follow); nothing while there is no source.
    virtual void setNeedFaceDetection(bool need) const;

    // The source-wide global mods; without them no quarter turns and no flips.
    virtual bool hasGlobalMods() const;
    // The global mods themselves; nullptr without them.
    virtual std::shared_ptr<GlobalMods> globalMods() const;
    virtual int largeRotation() const;
    virtual int flipHorizontal() const;
    virtual int flipVertical() const;

    // The GL view: its height in points and where touches count (origin top left).
    virtual float viewHeight() const;
    virtual platform::Rect effectRectForTouches() const;
    // `size` cut to the aspect ratio the pictures are made at (the view's answer); unchanged while
    // there is no view.
    virtual platform::Size sizeWithCorrectAspect(platform::Size size, bool background) const;
    // Enables an attribute array in the pass's table, so that the end of the pass disables it.
    virtual void enableVertexAttribArray(int index) const;
    // The interface orientation (1 portrait, 2 upside down, 3 landscape right, 4 landscape left).
    virtual int statusBarOrientation() const;
    // Whether the device is a phone rather than a tablet (platform::isPhone; a desktop never is).
    virtual bool isPhone() const;
    // (short side, long side) of the screen the GL view fills (platform::portraitScreenSize); zero
    // while there is no view.
    virtual platform::Size portraitScreenSize() const;
    // Whether the screen's long side exceeds 1.7 times its short side (platform::isTallScreen).
    virtual bool isTallScreen() const;

    // True when `GL_FRAMEBUFFER_BINDING` is destFrameBuffer (needs the GL lock).
    bool drawingIntoDestFrameBuffer() const;
};
