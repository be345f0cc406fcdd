#pragma once

#include <memory>
#include <optional>

#include "effects/shape/tiles/DisplacementEffect.h"
#include "effects/shape/tiles/MapPair.h"

class Shader;

// The full-view map swirled in random discs: once per unit of time a new disc (radius 0.25 of
// the map) and a sense of turn are chosen, and every step turns the map inside it by a further
// 0.05 radians. A tap restores the identity. Menu cells advance one frame in three. Not in the
// effect list; made by name.
//
// Map coordinates here run 0..1 across and up the map.
class RectFlowEffect : public DisplacementEffect {
public:
    static constexpr float discRadius = 0.25f;
    static constexpr float turnPerStep = 0.05f;
    static constexpr int discRimPoints = 41;
    static constexpr int menuFramesPerStep = 3;

    void loadDisplacementTexture() override;
    void flushCache() override;
    void createShader() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point /*point*/) override {}
    bool supportsHighResolution(bool /*high*/) override { return false; }

    // Restores the identity in a square of half side 0.07 around a random point.
    void clearArea();
    // Copies a triangle or a quadrilateral of the map (corners in texels) into the scratch map,
    // shifted by (dx, dy) texels.
    void moveTriangleBase(float x1, float y1, float x2, float y2, float x3, float y3, float dx, float dy);
    void moveTrapezoidBase(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float dx,
                           float dy);

    const std::optional<MapPair>& maps() const { return maps_; }
    platform::Point discCenter() const { return center_; }
    float turn() const { return angDir_; }
    int steps() const { return steps_; }
    float pos() const { return pos_; }

private:
    void resetMap();
    void step();
    // Draws map texels from the current map into the scratch map: positions and texture
    // coordinates in map coordinates.
    void copyFromMap(unsigned mode, const float* positions, const float* tcoords, int count);
    void moveShape(unsigned mode, const float* corners, int count, float dx, float dy);

    std::optional<MapPair> maps_;
    std::shared_ptr<Shader> flowShader_;
    bool reset_ = true;
    int counter_ = 0;
    float pos_ = 0;
    float dir_ = -1;
    platform::Point center_{0.5f, 0.5f};
    float timer_ = -1;
    float angDir_ = turnPerStep;
    int steps_ = 0;
};
