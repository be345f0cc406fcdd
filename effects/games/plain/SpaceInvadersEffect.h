#pragma once

#include <array>
#include <memory>

#include "effects/color/ColorMatrix.h"
#include "effects/games/plain/ParticleSystem.h"
#include "engine/effect/StandardEffect.h"

namespace platform {
class Label;
}
class Texture;

namespace invaders {

struct Gun {
    float x = 0;
    // Top and bottom of its base.
    float y1 = 0, y2 = 0;
    // Half its width.
    float r = 0.1f;
    float goal = 0;
    bool moving = false;
};

struct Shot {
    // The lower end, the length, the speed up.
    float x = 0, y = 0, h = 0, vy = 0;
    bool active = false;
    bool player = false;
};

} // namespace invaders

// The invaders game on a field of x -1..1 by y -1.5..1.5: a block of 6 x 5 picture invaders marches
// sideways, steps down at the edges and fires at the gun cut from the live picture; four shields
// erode where shots hit them and where invaders pass; hit invaders and a hit gun burst into picture
// dots. Taps in the bottom fifth steer the gun, taps above fire. Three labels explain the controls
// until each has been used once, which the effect keeps across restarts. In a menu cell the gun
// plays by itself.
//
// Touches, the labels and restoration come from the main thread and draw runs on the render queue;
// touches and draws both hold the GL lock.
class SpaceInvadersEffect : public StandardEffect, public ParticleSystemDelegate {
public:
    static constexpr int columns = 6;
    static constexpr int rows = 5;
    static constexpr int maskColumns = 200;
    static constexpr int maskRows = 20;
    static constexpr int shotSlots = 3;
    static constexpr float invaderWidth = 0.187f, invaderHeight = 0.16f;
    static constexpr float columnPitch = 0.233f, rowPitch = 0.2f;
    using Mask = std::array<std::array<std::uint8_t, maskColumns>, maskRows>;

    SpaceInvadersEffect();
    ~SpaceInvadersEffect() override;

    static ColorMatrix rowTint(int row);
    // The block's sideways speed with that many invaders left (not in the opening descent).
    static float blockSpeed(int invadersLeft);

    void loadMvpMatrix() override;
    bool drawBehindToolbar() override { return false; }
    void countInvaders();
    void startGame();
    void setup() override;
    std::shared_ptr<Background> defaultBackground() override;
    void createShader() override;
    void preload() override;
    bool needsPreload() override;
    void destroyShip();
    void moveShot(invaders::Shot& shot);
    void eraseShieldRect(const platform::Rect& rect);
    void takeShot();
    void takePlayerShot();
    void draw() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    void prepareToDrawParticleGroupWithId(int groupId) override;
    void createUIInView(platform::View* view) override;
    void positionUIInRect(const platform::Rect& rect, bool hidden) override;
    void setUIHidden(bool hidden) override;
    void dismissDirections();
    void setInvadersDirectionsDone(bool done);
    bool useCameraForPictureCount(int storedCount) override { return storedCount < 5; }
    void encodeRestorableState(platform::KeyedArchiver& state) const override;
    void restoreState(const platform::KeyedUnarchiver& state) override;
    std::string stateDescription() const override;

    // For tests and the tool.
    Mask& shields() { return shields_; }
    bool invader(int column, int row) const { return array_[std::size_t(column)][std::size_t(row)]; }
    void setInvader(int column, int row, bool alive) { array_[std::size_t(column)][std::size_t(row)] = alive; }
    int invadersLeft() const { return invadersLeft_; }
    float arrayX() const { return arrayX_; }
    float arrayY() const { return arrayY_; }
    void placeBlock(float x, float y) {
        arrayX_ = x;
        arrayY_ = y;
        arrayYMove_ = 0;
        starting_ = false;
    }
    std::array<invaders::Shot, shotSlots>& shots() { return shots_; }
    invaders::Gun& gun() { return gun_; }
    float deathTimer() const { return deathTimer_; }
    bool directionsDone() const { return invadersDirectionsDone_; }
    const std::shared_ptr<platform::Label>& label(int which) const { return labels_[std::size_t(which)]; }
    const ParticleSystem& particles() const { return partSystem_; }
    int solidShieldCells() const;

private:
    std::string directionsKey() const;
    void drawShields();
    void drawInvaders();
    void drawGun();
    void drawShots();
    void moveBlock();
    void moveGun();
    void buildShields();
    // Clears the hit cells of the shot's column; answers whether it hit the shield.
    bool hitShield(const invaders::Shot& shot);
    void hitBlock(invaders::Shot& shot);
    void hitGun(invaders::Shot& shot);
    void burstInvader(int column, int row);
    float yScale() const;

    std::shared_ptr<Shader> plainColor_, shieldShader_, dots_;
    std::shared_ptr<Texture> shieldsTexture_;
    ParticleSystem partSystem_;
    std::array<std::array<bool, rows>, columns> array_{};
    float arrayX_ = 0, arrayY_ = 0, arrayDirX_ = 1, arrayYMove_ = 0, arrayBottom_ = 0;
    int invadersLeft_ = 0, firstFullColumn_ = -1, lastFullColumn_ = -1;
    bool starting_ = false;
    invaders::Gun gun_;
    std::array<invaders::Shot, shotSlots> shots_{};
    Mask shields_{};
    float rebuildShieldsTimer_ = 0;
    float deathTimer_ = 0;
    bool playerTakeShot_ = false, playerLost_ = false, colors_ = true;
    float aspectAdjust_ = 1;
    float xScale_ = 1;
    // Left, right, fire.
    std::array<std::shared_ptr<platform::Label>, 3> labels_;
    bool tappedLeft_ = false, tappedRight_ = false, tappedFire_ = false;
    bool invadersDirectionsDone_ = false;
};
