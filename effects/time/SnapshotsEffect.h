#pragma once

#include <atomic>
#include <memory>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class RenderTexture;

// A grid of frames taken one after another: the live picture goes into the current cell, which
// moves on every 0.4 s of effect time, and every other cell keeps the last frame it received. A
// tap makes the touched cell the live one until the menu shows again; the 8 x 8 variant
// refreshes a random cell every frame. The waiting picture is never left frozen in a cell.
//
// Taps arrive on the main thread, draws on the render queue.
class SnapshotsEffect : public StandardEffect, public MultiEffectChild {
public:
    static constexpr float advanceSeconds = 0.4f;

    SnapshotsEffect() = default;
    SnapshotsEffect(int gridX, int gridY, bool randomize = false);

    // 3 x 3, 2 x 1, 2 x 2, 3 x 1, 4 x 1, 5 x 1, then 8 x 8 at random.
    static EffectList multiEffectList();

    void setup() override;
    void returnToMenu() override { autoAdvance_ = true; }
    bool needsMotion() override { return true; }
    bool supportsHighResolution(bool /*high*/) override { return false; }
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void flushCache() override;
    std::string stateDescription() const override;
    bool drawBehindToolbar() override { return false; }
    // The effect draws the chosen second effect over its grid itself.
    std::int32_t flags() const override { return StandardEffect::flags() | flagDrawsSecondEffect; }

    int gridX() const { return gridX_; }
    int gridY() const { return gridY_; }
    bool randomize() const { return randomize_; }
    int currentShot() const { return currentShot_; }
    bool autoAdvance() const { return autoAdvance_; }
    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }

protected:
    // The store's size for this draw.
    virtual platform::Size storeSize() { return scaledStableSize(); }
    // Draws the live picture into the current cell of the bound store.
    virtual void writeLiveCell(int cell);
    // The touched cell, or none.
    virtual std::optional<int> cellAtPoint(platform::Point point);
    void setCurrentShot(int cell) { currentShot_ = cell; }
    void stopAutoAdvance() { autoAdvance_ = false; }

private:
    void advance();
    void showStore();

    std::shared_ptr<RenderTexture> shotTexture_;
    std::atomic<int> currentShot_{0};
    std::atomic<bool> autoAdvance_{true};
    bool wroteFiller_ = false;
    bool randomize_ = false;
    int gridX_ = 1;
    int gridY_ = 1;
};
