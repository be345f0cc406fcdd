#pragma once

#include "engine/effect/EffectEnvironment.h"

// The effects' environment while sources drive the frame loop: the source handler's main source
// answers for the picture and the pass, the handler for the global mods and the controls. Each
// answer stays neutral while there is no main source, and asking never makes a handler, except
// for suppressUI, which has always asked the handler itself. Installed as the frame loop's when
// the program starts.
class FrameLoopEffectEnvironment : public EffectEnvironment {
public:
    void loadMatrix(Mat3& matrix, platform::Size size) const override;
    int yFlip() const override;
    int destFrameBuffer() const override;
    float average() const override;
    bool gotSourceData() const override;
    void getTextureInfo(float info[3], platform::Size size) const override;
    bool hasMotion() const override;
    bool isStillPicture() const override;
    bool isCamera() const override;
    float sourceWidth() const override;
    float sourceHeight() const override;
    std::vector<Face> faceFeatures() const override;
    std::optional<SourcePixel> sourcePixelAt(float x, float y) const override;
    void setNeedFaceDetection(bool need) const override;
    std::int64_t sourceFrameNumber() const override;
    bool takingPictureOrVideo() const override;
    bool fillerFrame() const override;
    bool suppressUI() const override;
    std::shared_ptr<GlobalMods> globalMods() const override;
};
