/*
 * A plain colour value with makers for common colours and helpers that answer changed copies.
 */
#pragma once

namespace platform {

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Color {
    // A colour made without values is fully transparent, so isVisible is false for it.
    float r = 0, g = 0, b = 0, a = 0;

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white(float alpha = 1) { return {1, 1, 1, alpha}; }
    static constexpr Color grey(float white, float alpha = 1) { return {white, white, white, alpha}; }
    static constexpr Color rgba(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

    bool isVisible() const { return a > 0; }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Scales the present alpha, where withAlpha replaces it: 0.8 times 0.5 gives 0.4.
    Color multipliedAlpha(float factor) const { return {r, g, b, a * factor}; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace platform
