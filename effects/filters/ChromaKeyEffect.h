#pragma once

#include <memory>

#include "effects/filters/PendingTap.h"
#include "effects/filters/PictureColor.h"
#include "engine/effect/StandardEffect.h"

// The colour under a tap becomes the key: pixels close to it turn see-through, so that the
// background drawn first (by default the effect background) shows there. There is one key for the
// whole class, green until the first tap; a menu cell keys on the colour of the picture's corner,
// sampled every second. A tap's key applies from the frame after the one that read it.
// Touches arrive on the main thread holding the GL lock, as draws do.
class ChromaKeyEffect : public StandardEffect {
public:
    static constexpr float thresholdSensitivity = 0.1f;
    static constexpr float smoothing = 0.1f;
    static constexpr PictureColor defaultKey{0, 1, 0};

    static PictureColor keyColor();
    static void setKeyColor(PictureColor colour);

    std::shared_ptr<Background> defaultBackground() override;
    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { tap_.tap(point); }
    std::string directions() override;
    bool needInterFrames() override { return true; }

    bool tapped() const { return tap_.pending(); }

private:
    // The mean colour of a small patch at the picture's corner, or none without the CPU copy.
    std::optional<PictureColor> cornerColor();

    PendingTap tap_;
};
