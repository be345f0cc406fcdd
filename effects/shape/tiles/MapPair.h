#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

class RenderTexture;
class Shader;
class StandardEffect;

// The pair of 640 × 960 full-view maps an evolving displacement effect draws one into the other
// and exchanges after every step. The identity ("ResetDisplacement") makes every texel name its
// own middle. A new or flushed pair reports `needsIdentity`, so the owner redraws the identity
// before the frame's draw rather than showing an empty map for a frame.
class MapPair {
public:
    static constexpr platform::Size mapSize{640, 960};

    MapPair();

    const std::shared_ptr<RenderTexture>& current() const { return current_; }
    const std::shared_ptr<RenderTexture>& scratch() const { return scratch_; }
    void exchange();
    void flush();
    bool needsIdentity() const;

    // The identity over the quad (in the effect's units, through the effect's projection) in the
    // current map. Without a quad, over the whole map, and the pair counts as fresh again.
    void drawIdentity(StandardEffect& effect, const float* quad = nullptr);
    const std::shared_ptr<Shader>& identityShader() const { return identity_; }

private:
    std::shared_ptr<RenderTexture> current_;
    std::shared_ptr<RenderTexture> scratch_;
    std::shared_ptr<Shader> identity_;
};
