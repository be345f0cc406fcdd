#pragma once

#include <array>

#include "engine/layers/Frame.h"

// Four bars 0.1 wide (in effect units) along the edges, in the base colour.
class WhiteFrame : public Frame {
public:
    void setup() override;
    void createShader() override;
    void draw() override;
    virtual void drawFrame();
    // Rectangle x, y, width, height in effect coordinates, opaque.
    void drawRect(const std::array<float, 3>& color, float x, float y, float width, float height);
    // The four edge bars of a width.
    void drawBorder(const std::array<float, 3>& color, float width);

    std::array<float, 3> baseColor() const { return baseColor_; }

protected:
    void setBaseColor(const std::array<float, 3>& color) { baseColor_ = color; }

private:
    std::array<float, 3> baseColor_{1, 1, 1};
};

class BlackFrame : public WhiteFrame {
public:
    void setup() override;
};

// A white border with a thin black line inside it, from 1/15 to 0.1 from the edge.
class CleanFrame : public WhiteFrame {
public:
    void drawFrame() override;
};
