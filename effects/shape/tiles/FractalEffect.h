#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "effects/shape/tiles/DisplacementEffect.h"
#include "engine/effect/MultiEffectChild.h"

class RenderTexture;
class Shader;

// The picture tiled over a plane warped by a few steps of an iteration formula. The warp is
// computed on the GPU into the full-view map (in view orientation) when the wanted size changes,
// after a flush and on every frame of a drag (at half size then); the picture is drawn through
// it every frame, scrolling with time in the variants that have a direction. A drag pans the
// plane under the finger; a pinch or turn shows at the next rebuild.
//
// As a sticker the effect is drawn at another size than on the main view in the same frames,
// so it keeps one map per size rather than rebuilding every draw.
//
// Touches arrive on the main thread and the draw runs on the render queue; the effect's own lock
// guards what both touch (the centre, the drag state and which maps are current).
class FractalEffect : public DisplacementEffect, public MultiEffectChild {
public:
    static constexpr float doneMult = 0.50505048f;
    static constexpr float doneVec = 0.99f;
    static constexpr std::size_t mapsKept = 3;

    FractalEffect() = default;
    FractalEffect(std::string function, float zoom, float tdirx, float tdiry);

    void setup() override;
    void loadDisplacementTexture() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void rotateBy(float rotation, float zoom) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool supportsHighResolution(bool /*high*/) override { return false; }
    bool needInterFrames() override { return tdirx_ != 0 || tdiry_ != 0; }
    // The plane's centre, zoom and turn, whether a drag is on and how many maps were built.
    std::string stateDescription() const override;

    static EffectList multiEffectList(const std::string& receiver);
    static void setupGroup(const std::string& receiver, MultiEffect& parent);

    // The plane point shown at an effect point.
    platform::Point planePointAt(platform::Point effectPoint) const;
    platform::Point center() const;
    float zoom() const;
    float rotation() const;
    bool dragging() const;
    // The size the current map was built for; (0, 0) until the next build.
    platform::Size textureSize() const;
    int builds() const { return builds_; }
    const std::shared_ptr<Shader>& fractalShader() const { return fractalShader_; }
    float tdirx() const { return tdirx_; }
    float tdiry() const { return tdiry_; }

private:
    struct SizedMap {
        platform::Size size;
        std::shared_ptr<RenderTexture> texture;
        bool current = false;
    };

    void loadFractalTexture();
    // The map kept for the size, made (in place of the least recently used) when there is none.
    SizedMap& mapFor(platform::Size size);

    std::string function_;
    float zoom_ = 1;
    float rotation_ = 0;
    platform::Point center_{0, 0};
    float tdirx_ = 0;
    float tdiry_ = 0;
    platform::Point dragPoint_{0, 0};
    bool dragging_ = false;
    platform::Size textureSize_{0, 0};
    std::shared_ptr<Shader> fractalShader_;
    std::vector<SizedMap> maps_;  // most recently used last
    int builds_ = 0;
    mutable std::recursive_mutex lock_;
};
