#pragma once

#include <array>
#include <memory>

#include "engine/effect/DirectionsEffect.h"

class Shader;

namespace fruitninja {

// A thrown picture disc.
struct Fruit {
    float rotation = 0, vrotation = 0;
    bool active = false;
    bool bomb = false;
    int texture = 0;
    float x = 0, y = 0, vx = 0, vy = 0, r = 0, z = 0;
};

// One half of a cut disc: the arc from angle1 to angle2.
struct Piece {
    float angle1 = 0, angle2 = 0, rotation = 0, r = 0;
    float x = 0, y = 0, vx = 0, vy = 0, z = 0;
    bool active = false;
    int texture = 0;
};

struct Splatter {
    float x = 0, y = 0, vx = 0, vy = 0, z = 0;
    // The dot's size and where in the picture it samples.
    float r = 0, tx = 0, ty = 0;
};

struct SplatterGroup {
    static constexpr int dots = 50;
    bool active = false;
    bool bomb = false;
    float expires = 0;
    int texture = 0;
    std::array<Splatter, dots> splatter{};
};

} // namespace fruitninja

// The slicing game: picture discs are thrown up from below in volleys, spinning; a swipe through a
// disc cuts it into two halves that fly apart with a splash of picture dots. A few throws are
// X-ray bombs (the picture in negative): cutting one sets off bursts of negative dots and 5 s of
// slow motion without throws or cuts. The field lies across the view's longer side.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock.
class FruitNinjaEffect : public DirectionsEffect {
public:
    static constexpr int fruitSlots = 10;
    static constexpr int pieceSlots = 30;
    static constexpr int splatterSlots = 10;
    static constexpr float gravity = 4;
    static constexpr float bombSeconds = 5;
    // A swipe cuts every disc whose centre comes within this of it, whatever the disc's size.
    static constexpr float cutReach = 0.5f;

    FruitNinjaEffect();
    ~FruitNinjaEffect() override;

    // The throw from (x, y) whose arc peaks at height h and comes back to y at xTarget.
    static void aim(fruitninja::Fruit& fruit, float xTarget, float h);
    // The size of the next volley from a random number: values above 5 count as 1.
    static int volleySize(int random);

    void createShader() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void slice(fruitninja::Fruit& fruit, int fruitNo, float entryAngle, float exitAngle);
    void explodeBomb(fruitninja::Fruit& fruit);
    void dragToPoint(platform::Point point) override;
    bool needInterFrames() override { return true; }
    std::string directions() override { return "Tap to slice pictures.  Avoid X-rays."; }
    bool useCameraForPictureCount(int storedCount) override { return storedCount < 3; }
    std::string stateDescription() const override;

    // A point of the view (effect units as touches arrive) on the field.
    platform::Point fieldPoint(platform::Point point) const;
    bool tall() const { return tall_; }
    std::array<fruitninja::Fruit, fruitSlots>& fruits() { return fruits_; }
    std::array<fruitninja::Piece, pieceSlots>& pieces() { return pieces_; }
    const std::array<fruitninja::SplatterGroup, splatterSlots>& splatterGroups() const { return sgroups_; }
    bool bombActive() const { return bombActive_; }
    // Volleys thrown so far by their size (0 to 5 discs).
    const std::array<int, 6>& volleys() const { return volleys_; }

private:
    void throwVolley();
    void throwFruit(fruitninja::Fruit& fruit);
    void drawFruits();
    void drawPieces();
    void drawSplatter();
    void drawFan(const float* positions, const float* tcoords, int count);
    fruitninja::SplatterGroup* freeSplatterGroup();

    std::shared_ptr<Shader> dots_;
    std::array<fruitninja::Fruit, fruitSlots> fruits_{};
    std::array<fruitninja::Piece, pieceSlots> pieces_{};
    std::array<fruitninja::SplatterGroup, splatterSlots> sgroups_{};
    platform::Point dragPoint_;
    float fruitTimer_ = 0;
    int fruitLaunchCount_ = 0;
    // Discs cut into halves since the effect was made.
    int cuts_ = 0;
    float bombExploded_ = 0;
    bool bombActive_ = false;
    bool tall_ = false;
    std::array<int, 6> volleys_{};
};
