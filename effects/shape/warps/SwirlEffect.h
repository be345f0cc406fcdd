#pragma once

#include <utility>

#include "effects/shape/warps/RingMesh.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// The picture inside a circle turned about its centre, most at the centre and not at all at the
// rim: at radius r it turns by spin × (R - r). With `outer` the outside of the circle turns
// instead, out to radius 2, the more the farther from the rim. The circle follows the first face
// the source reports until the user places it with a tap.
//
// Drawn as the plain picture with a ring mesh over it (RingMesh.h). Touch hooks run on the main
// thread under the GL lock, drawing on the render queue under the same lock.
class SwirlEffect : public PlainEffect {
public:
    struct RingCounts {
        int segments = 0;
        int rings = 0;
    };
    // Coarser for a small circle and for a thumbnail; twice the rings for a circle wider than the
    // shorter side except on a phone.
    static RingCounts ringCounts(float radius, bool fullScreen, bool phone);
    // The inner and outer edge of ring k of n.
    static std::pair<RingEdge, RingEdge> ringEdges(int k, int n, float radius, float spin, bool outer);
    // Never used: the class is not made into a group.
    static EffectList multiEffectList();

    void setup() override;
    void draw() override;
    // The ring mesh over whatever is already drawn.
    void drawSwirlAt(platform::Point centre, float radius, float spin);
    // The ring mesh and the plain picture where the mesh leaves it, each pixel drawn once.
    void drawSwirlWithPictureAround(platform::Point centre, float radius, float spin);
    void tapAtPoint(platform::Point point) override;
    void rotateBy(float rotation, float zoom) override;
    void returnToMenu() override { movedManually_ = false; }

    float spin() const { return spin_; }
    void setSpin(float spin) { spin_ = spin; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    platform::Point center() const { return center_; }
    void setCenter(platform::Point center) { center_ = center; }
    bool outer() const { return outer_; }
    void setOuter(bool outer) { outer_ = outer; }
    bool movedManually() const { return movedManually_; }

private:
    // Centre and radius from the first reported face, unless the user placed the circle.
    void followFace();
    // A radius about `centre` whose polygon of that many segments holds the whole effect area.
    float beyondCorners(platform::Point centre, int segments) const;
    // The plain picture between two radii about `centre`.
    void drawPlainRing(const RingSegments& segments, platform::Point centre, float inner, float outer);

    float spin_ = 0;
    float radius_ = 0;
    platform::Point center_;
    bool outer_ = false;
    bool movedManually_ = false;
};
