#pragma once

#include "engine/effect/StandardEffect.h"

// Every cell of a grid turns its own part of the picture about the cell's centre. On its own the
// grid breathes between 1 and 80 cells while the turn follows the effect's clock; a pinch takes
// over (2 … 400 cells, the turn by hand) until the menu shows again. A tap freezes the clock.
class TiledMatrixEffect : public StandardEffect {
public:
    static constexpr float minGrid = 2;
    static constexpr float maxGrid = 400;
    // Half a period of the breathing in units of 0.5 × time: e^4.382 is 80 cells.
    static constexpr float breathPeriod = 8.764053f;

    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point) override { stopped_ = !stopped_; }
    void dragToPoint(platform::Point) override {}
    void rotateBy(float rotation, float zoom) override;
    void returnToMenu() override { animated_ = 1; }
    bool needInterFrames() override { return true; }

    // Cells per two effect units at the clock's time: geometric from 1 up to 80 and back.
    static float breathingGrid(float tt);
    // The turn by `angle` about (0.5, 0.5) of a cell's own coordinates.
    static Mat3 turnAboutCentre(float angle);

    bool animated() const { return animated_ != 0; }
    bool stopped() const { return stopped_; }
    float grid() const { return grid_; }
    float angle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    void setGrid(float grid) { grid_ = grid; }

private:
    float animated_ = 1;
    float angle_ = 0;
    float grid_ = 1;
    float tt_ = 0;
    bool stopped_ = false;
};
