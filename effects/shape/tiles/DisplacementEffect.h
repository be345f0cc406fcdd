#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

class RenderTexture;

// The picture re-placed through a full-view displacement map: a render texture whose texels name,
// in the 10-bit coordinate encoding (DisplacementEncoding.h), the picture coordinate each output
// position shows. A subclass makes the map in loadDisplacementTexture and fills or evolves it on
// the GPU; this base draws the picture through it with one quad, the map on unit 1.
//
// forcePortrait (set by setup): in a view wider than high the map lies across it turned by a
// quarter, so that a map made for a portrait view serves a landscape one; both the map lookup
// and the picture coordinates it holds swap axes.
class DisplacementEffect : public StandardEffect {
public:
    static constexpr unsigned mapUnit = 1;

    void setup() override;
    virtual void loadDisplacementTexture() {}
    void flushCache() override;
    void createShader() override;
    void loadAttribs() override;
    void draw() override;

    const std::shared_ptr<RenderTexture>& displacementTexture() const { return displacementTexture_; }
    bool forcePortrait() const { return forcePortrait_; }
    void setForcePortrait(bool force) { forcePortrait_ = force; }

protected:
    void setDisplacementTexture(std::shared_ptr<RenderTexture> texture) { displacementTexture_ = std::move(texture); }
    // The map lies turned in this view: forcePortrait in a size wider than high.
    bool mapTurnedIn(platform::Size view) const { return forcePortrait_ && view.width > view.height; }
    // Draws the quad (±maxX, ±maxY) as a 4-vertex strip with map coordinates over 0..1 (turned
    // when the map lies turned) through the program loadAttribs bound.
    void drawMapQuad(bool turned);

private:
    std::shared_ptr<RenderTexture> displacementTexture_;
    bool forcePortrait_ = true;
};
