/*
 * Draws the countdown picture in software as one grey byte per pixel, top row first. The elapsed
 * time alone decides the content: its whole seconds pick the digit and its fraction the angle of
 * the clockwise sweep. Shapes go through a canvas that clips and flips rows, while the digit is
 * blended straight into the buffer. Painting order matters, since each layer covers the ones
 * before it.
 */
#include "capture/sources/CameraWaitFrame.h"

#include "platform/media/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace CameraWaitFrame {

namespace {

constexpr std::uint8_t background = 204; // 0.8
constexpr std::uint8_t sectorGrey = 128; // 0.5
constexpr std::uint8_t black = 0;
constexpr std::uint8_t white = 255;
constexpr float digitSize = 180;

double positiveFraction(double value) { return value - std::floor(value); }

// Coordinates with the origin at the centre and y pointing up, as the sweep's angles read.
struct Canvas {
    std::vector<std::uint8_t>& pixels;
    int width, height;

    void plot(int x, int y, std::uint8_t grey) {
        // Clipping here lets the line and circle code run past the edges, as the hand's end can,
        // without writing outside the buffer.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[std::size_t(height - 1 - y) * width + x] = grey;
    }

    void line(float x0, float y0, float x1, float y1, std::uint8_t grey) {
        // One step more than the longer axis distance keeps neighbouring points less than a pixel
        // apart, so the line has no gaps.
        const int steps = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            plot(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), grey);
        }
    }

    void circle(float cx, float cy, float radius, std::uint8_t grey) {
        if (radius <= 0) return;
        const int steps = int(std::ceil(2 * std::numbers::pi * radius)) * 2;
        for (int i = 0; i < steps; ++i) {
            const double angle = 2 * std::numbers::pi * i / steps;
            plot(int(std::lround(cx + radius * std::cos(angle))), int(std::lround(cy + radius * std::sin(angle))),
                 grey);
        }
    }
};

// True when the direction of (dx, dy) lies within the sweep that starts straight up and runs clockwise.
bool insideSweep(float dx, float dy, float sweepAngle) {
    // A direction straight up has angle 0 and would pass the final comparison, leaving a grey
    // streak in the centre column of an odd width when the sweep is empty.
    if (sweepAngle <= 0) return false;
    // Clockwise from straight up, 0 to 2 pi.
    double angle = std::atan2(dx, dy);
    // The left half comes out negative: pointing left gives -pi/2, which becomes 3 pi/2, three
    // quarters of the way round.
    if (angle < 0) angle += 2 * std::numbers::pi;
    return angle <= sweepAngle;
}

void drawDigit(std::vector<std::uint8_t>& pixels, int width, int height, int value) {
    auto& text = platform::TextRasterizer::shared();
    const std::string label = std::to_string(value);
    const platform::Size box = text.measure(label, "Helvetica", digitSize);
    // The text is rasterized into its own coverage mask, which then darkens the picture in
    // proportion: coverage 255 gives black, 0 leaves the pixel as it was.
    std::vector<std::uint8_t> coverage(pixels.size(), 0);
    text.draw(label, "Helvetica", digitSize, coverage.data(), width, height, width, (width - box.width) / 2,
              (height - box.height) / 2);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(pixels[i] * (255 - coverage[i]) / 255);
}

} // namespace

platform::PixelSize size(bool tallScreen, bool phone, bool portrait) {
    const int shortSide = tallScreen ? 270 : phone ? 320 : 360;
    return portrait ? platform::PixelSize{shortSide, 480} : platform::PixelSize{480, shortSide};
}

int digit(double elapsed) {
    const long long seconds = (long long)std::floor(elapsed);
    // Counts 4, 3, 2, 1, 0 and repeats. At 7.3 seconds, 7 % 5 is 2, so the digit is 2. Adding 5
    // before the second remainder keeps negative times in range: -0.5 floors to -1 and gives 0.
    return 4 - int(((seconds % 5) + 5) % 5);
}

float sweep(double elapsed) { return float(2 * std::numbers::pi * positiveFraction(elapsed)); }

std::vector<std::uint8_t> draw(int width, int height, double elapsed) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> pixels(std::size_t(width) * height, background);
    Canvas canvas{pixels, width, height};
    const float cx = width / 2.0f, cy = height / 2.0f;
    const float angle = sweep(elapsed);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (insideSweep(x + 0.5f - cx, y + 0.5f - cy, angle)) canvas.plot(x, y, sectorGrey);

    // Half the shorter side, so the hand and both rings fit whichever way the picture is turned.
    const float hand = std::min(width, height) / 2.0f;
    canvas.line(cx, cy, cx + hand * std::sin(angle), cy + hand * std::cos(angle), black);
    canvas.line(cx, 0, cx, float(height - 1), black);
    canvas.line(0, cy, float(width - 1), cy, black);
    canvas.circle(cx, cy, hand - 10, white);
    canvas.circle(cx, cy, hand - 20, white);
    drawDigit(pixels, width, height, digit(elapsed));
    return pixels;
}

} // namespace CameraWaitFrame
