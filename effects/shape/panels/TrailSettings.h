#pragma once

#include <string>

#include "engine/effect/MultiEffectChild.h"

using TrailValue = AttributeValue;
using TrailChoices = AttributeChoices;

// The settings the shape trails draw with, read from a group's attributes: numbers for "shape"
// and "type", words for "rotating" and "pause" ("yes", "no") and "delay" ("short", "long",
// "sine", "none", "noTrail").
struct TrailSettings {
    static constexpr const char* yesNo[] = {"yes", "no"};
    static constexpr const char* delays[] = {"short", "long", "sine", "none", "noTrail"};

    int shape = 0; // 0 star, 1 disc, 2 to 5 a polygon of shape + 1 sides
    bool rotating = true;
    bool pause = true;
    std::string delay = "short";
    int type = 0; // the path of the circle trails

    static TrailSettings from(const EffectAttributes& attributes);
    // Every word of a worded setting ("delay", "rotating", "pause"), in its order.
    static TrailChoices choices(const std::string& key);
};

// How the copies of a trail lag: how many there are, by how many seconds each lags the one
// before, and whether they lag in angle instead ("sine").
struct TrailCopies {
    int count = 10;
    float lag = 0.5f;
    bool sine = false;

    static TrailCopies forDelay(const std::string& delay);
    // Copy k's depth: the first, the present, farthest; the last, the most delayed, at -4.
    float depth(int k) const { return -4.0f - 2.0f * static_cast<float>(count - 1 - k); }
};
