#pragma once

#include "engine/layers/Frame.h"

// Darkens (positive strength) or lightens (negative) towards the edges: at distance r from the
// centre, in effect units, 1 - |cos(r x strength x 0.157)|^4 of black or white, worked out per
// vertex of a 10 x 10 grid.
class VignetteFrame : public Frame {
public:
    void setupWithArg(const std::string& arg) override;
    void createShader() override;
    void loadAttribs() override;
    void draw() override;

    float vignette() const { return vignette_; }
    void setVignette(float vignette) { vignette_ = vignette; }

private:
    float vignette_ = 0;
};
