#pragma once

#include <memory>

#include "effects/shape/panels/ShapeRenderer.h"
#include "engine/effect/StandardEffect.h"

class Background;

// What the panel, trail and wall effects share: the perspective they look into the depth with,
// where a touch meets a panel's plane, the batches they draw through an embedded effect or with
// their own plain texture program, and the whole still picture or movie frame for the pass.
class PanelSceneEffect : public StandardEffect {
public:
    static constexpr float fieldOfView = 0.7853982f;

    // The perspective of the panels: a vertical field of view of π/4, aspect maxX / maxY, near 1.
    static Mat4 perspective(float maxX, float maxY, float farZ = 100);
    // Where the effect point meets the plane at distance z in front of the viewer, under a
    // projection with the x and y scales m0 and m5 (yFlip turns y over for a flipped source).
    static platform::Point pointOnPlane(platform::Point point, float z, float m0, float m5, float maxX, float maxY,
                                        float yFlip);

    void loadMvpMatrix() override;
    bool needInterFrames() override { return true; }

protected:
    // The far plane of loadMvpMatrix's perspective.
    virtual float farZ() const { return 100; }
    // The point on the plane at distance z under this effect's perspective, with the source's yFlip.
    platform::Point touchOnPlane(platform::Point point, float z, bool withYFlip) const;
    // Triangles or a fan of 3-float vertices: through `embedded` with this effect's sizes and
    // matrix, or with the program bound now. The embedded effect is shared, so its size is given
    // back afterwards.
    void drawBatch(StandardEffect* embedded, const float* vertices, const float* tcoords, unsigned type,
                   int vertexCount);
    // The flush block that draws the renderer's batches with drawBatch.
    ShapeRenderer::FlushBlock flushThrough(std::shared_ptr<StandardEffect> embedded);
    static std::shared_ptr<Background> space3DBackground();

    // A still picture or movie maps its whole picture while it lives (the pieces crop for
    // themselves); every way out of the pass ends it.
    class WholeSourcePicture {
    public:
        WholeSourcePicture();
        ~WholeSourcePicture();
        WholeSourcePicture(const WholeSourcePicture&) = delete;
        WholeSourcePicture& operator=(const WholeSourcePicture&) = delete;
    };
};
