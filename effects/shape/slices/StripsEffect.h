#pragma once

#include <array>

#include "effects/shape/slices/OptionChild.h"
#include "effects/shape/slices/QuadBatch.h"
#include "engine/effect/PlainEffect.h"

class MultiEffect;

// The picture cut into seven columns, seven rows or a 7 x 7 grid whose borders drift and bounce,
// each piece showing its part of the picture offset a little and optionally magnified or shrunk,
// steadily or swelling back and forth. Options of the group: "axes" ("x", "y", "xy", chosen by
// switching children), "scale" ("none", "up", "down") and "backAndForth" ("no", "yes"), stepped.
class StripsEffect : public PlainEffect, public OptionChild {
public:
    struct Division {
        float pos = 0;
        float vel = 0;
    };
    using Divisions = std::array<Division, 6>;
    using Borders = std::array<float, 8>;
    using Offsets = std::array<float, 7>;

    using OptionChild::OptionChild;
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);

    void setup() override;
    void draw() override;
    bool needInterFrames() override { return true; }

    // Moves the divisions by dt (bouncing at 0 and 1) and answers the eight borders of the seven
    // strips, ascending.
    static Borders updateDivisions(Divisions& divisions, float dt);
    // The strength of the offsets and scale at effect time t: 1, or with back and forth a swell
    // from 0 to 1 and back with a rest at 0, every six units.
    static float strength(float t, bool backAndForth);
    // The pieces for the borders, offsets and options, over half extents maxX, maxY.
    static QuadBatch pieces(const Borders& xBorders, const Borders& yBorders, const Offsets& xOffsets,
                            const Offsets& yOffsets, const std::string& axes, float strength, float scale,
                            float maxX, float maxY);

    const Divisions& xDivisions() const { return xDivisions_; }
    const Divisions& yDivisions() const { return yDivisions_; }
    const Offsets& xOffsets() const { return xOffsets_; }
    const Offsets& yOffsets() const { return yOffsets_; }
    void setOffsets(const Offsets& x, const Offsets& y) {
        xOffsets_ = x;
        yOffsets_ = y;
    }
    void setDivisions(const Divisions& x, const Divisions& y) {
        xDivisions_ = x;
        yDivisions_ = y;
    }

private:
    Divisions xDivisions_{};
    Divisions yDivisions_{};
    Offsets xOffsets_{};
    Offsets yOffsets_{};
};
