#pragma once

#include <utility>

#include "effects/shape/warps/FingerSlots.h"
#include "effects/shape/warps/SpringSheet.h"
#include "engine/effect/DirectionsEffect.h"

// The picture as a rubber sheet (SpringSheet.h) that up to five fingers pull and that springs
// back when let go. Untouched it shows itself off: every 2 s it pulls a random interior point
// toward the upper right for 0.4 s. The sheet fills the view as the square from -1 to 1, and
// touches arrive in that square. Folds hide what they cover: triangles turned over by the pull
// are not drawn, and held points lie in front.
//
// A finger takes the nearest point no other finger holds; lifting a finger frees only its own
// point. The effect keeps its own time for the automatic pulls.
class DeformEffect : public DirectionsEffect {
public:
    static constexpr float pullLength = 0.4f;
    static constexpr float pullInterval = 2;
    // The effect's time at set-up and back from the menu: past the interval, so a pull starts.
    static constexpr float restartTime = 100;

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    bool wantMultiTouch() override { return true; }
    bool needInterFrames() override { return true; }
    std::string directions() override;
    void touch(const platform::Touch& touch, platform::Point point) override;
    void touchMoved(const platform::Touch& touch, platform::Point point) override;
    void touchDone(const platform::Touch& touch) override;
    void returnToMenu() override;
    std::string stateDescription() const override;

    // One step: the automatic pull, then relaxing about the held points or the free springs.
    void update();

    const SpringSheet& sheet() const { return sheet_; }
    bool autoRun() const { return autoRun_; }
    // The point being pulled automatically; (-1, -1) for none.
    std::pair<int, int> autoSelection() const { return {autoSelectX_, autoSelectY_}; }

protected:
    // The sheet with the bound program; the deform draws it as folding triangles.
    virtual void drawSheet();
    // Strip j's twenty vertices: points (i, j) and (i, j + 1) for i = 0..9, with depth or flat.
    void buildStrip(int j, bool withDepth, float* positions, float* tcoords) const;

private:
    struct Grab {
        int x = -1, y = -1;
    };
    void autoPull();
    void stopAutoPull();

    SpringSheet sheet_;
    FingerSlots<Grab> fingers_;
    bool autoRun_ = true;
    int autoSelectX_ = -1;
    int autoSelectY_ = -1;
    platform::Point autoMoveStart_;
    platform::Point autoMoveStop_;
};
