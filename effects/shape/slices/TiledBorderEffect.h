#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/color/ColorMatrix.h"
#include "effects/shape/slices/OptionChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;
class Shader;

// A ring of small round copies of the picture (a square crop of stored picture 1, or the live
// one) along the four edges of the view, tinted by a colour scheme's matrices counter-clockwise
// round the ring. With "moving" "yes" the ring slides one place a unit of time and the colours
// step along it; with "justColors" only the colours step; with "no" it stands still. The inside
// is left to the background.
class TiledBorderEffect : public StandardEffect, public OptionChild {
public:
    static constexpr float tileSize = 0.4f;
    static constexpr int schemeCount = 5;

    struct Tile {
        platform::Rect place;
        int colorIndex = 0;  // into the scheme's matrices
    };
    struct TileCounts {
        int nx = 0, ny = 0;
    };
    // How far the ring has slid (0 to 1) and how many places its colours have stepped.
    struct Motion {
        float slide = 0;
        int step = 0;
    };

    using OptionChild::OptionChild;
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);

    // The matrices of a scheme (any unknown scheme is scheme 0).
    static const std::vector<ColorMatrix>& scheme(int number);
    // Tiles across and up, the ring shortened on the denser side to a multiple of `schemeSize`.
    static TileCounts tileCounts(float maxX, float maxY, int schemeSize);
    // The ring at slide f (0 to 1) and colour step s.
    static std::vector<Tile> ring(float maxX, float maxY, int schemeSize, float f, int s);
    // The motion at effect time t for a "moving" mode.
    static Motion motion(const std::string& moving, float t);

    void createShader() override;
    std::shared_ptr<Background> defaultBackground() override;
    void draw() override;
    bool drawBehindToolbar() override { return false; }
    bool needInterFrames() override { return true; }

    int schemeNumber() const;

private:
    std::shared_ptr<Shader> borderShader_;
};
