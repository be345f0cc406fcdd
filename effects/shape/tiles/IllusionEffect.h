#pragma once

#include <memory>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// A fan of slowly turning wedges about a point over the plain picture, each showing the picture
// pushed out along its first edge and fading to nothing at the apex. Type 1 breathes, type 2
// blanks every fourth wedge in turn. A drag moves the apex.
class IllusionEffect : public StandardEffect, public MultiEffectChild {
public:
    struct Wedges {
        std::vector<float> positions, tcoords, alphas;
    };

    IllusionEffect() = default;
    IllusionEffect(int count, int type) : count_(count), type_(type) {}
    static EffectList multiEffectList();

    void createShader() override;
    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    bool needInterFrames() override { return true; }

    // The wedges' triangles at the given turn and effect time, for half extents maxX, maxY.
    static Wedges wedges(platform::Point center, float rotation, int count, int type, float t, float maxX, float maxY);

    int count() const { return count_; }
    int type() const { return type_; }
    platform::Point center() const { return center_; }
    float rotation() const { return rotation_; }

private:
    std::shared_ptr<Shader> alphaShader_;
    platform::Point center_;
    float rotation_ = 0;
    int count_ = 20;
    int type_ = 0;
};
