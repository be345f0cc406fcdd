/*
 * Turns touches, or random vectors when the effect is not interactive, into a heading for the
 * player. The touch methods only record a point and flags; update then offers the vector to
 * computeDirection before Character::update moves the sprite, so an accepted turn counts in the
 * same frame. isNewTouch_ marks a turn still waiting and stays set until one is accepted.
 */
#include "effects/games/scenegraph/PacMan.h"

#include <cmath>

#include "effects/games/scenegraph/PacManEffect.h"
#include "engine/render/Numeric.h"

using namespace platform;

namespace {

constexpr float deadZone = 8, lookAhead = 10, wanderSeconds = 1;
// The menu wanderer's clock, one for the process.
float wanderClock = 0;

} // namespace

PacMan::PacMan(std::shared_ptr<TileMapInfo> map, float speed) : Character("PacMan", 0, std::move(map), speed) {}

void PacMan::touchBegan(Point nodePoint)
{
    touchPoint_ = nodePoint;
    isTouching_ = isNewTouch_ = true;
}

// Moves the goal of a waiting turn, but does not start a new one once a turn has been accepted.
void PacMan::touchMoved(Point nodePoint) { touchPoint_ = nodePoint; }

// Leaves isNewTouch_ alone, so a short tap still takes effect at the next opening.
void PacMan::touchEnded() { isTouching_ = false; }

bool PacMan::computeDirection(Point vector)
{
    if (std::fabs(vector.x) < deadZone && std::fabs(vector.y) < deadZone)
        return false;
    const float length = std::hypot(vector.x, vector.y);
    vector = {vector.x / length, vector.y / length};
    int choice;
    float rotation;
    // The longer axis wins and a tie goes to the vertical: (30, -40) becomes (0.6, -0.8), so down
    // with rotation 270.
    if (std::fabs(vector.x) > std::fabs(vector.y)) {
        choice = vector.x < 0 ? left : right;
        rotation = vector.x < 0 ? 0 : 180;
    } else {
        choice = vector.y < 0 ? down : up;
        rotation = vector.y < 0 ? 270 : 90;
    }
    const Point v = directionVector(choice), p = position();
    const TileCoordinate ahead = map().tileCoordinateForPosition({p.x + v.x * lookAhead, p.y + v.y * lookAhead});
    // A refusal changes nothing, so the player keeps its old heading and update can try again
    // further on.
    if (map().isWallAtTileCoordinate(ahead) || TileMapInfo::tileCoordinateIsInBox(ahead))
        return false;
    setDirection(choice);
    setSpriteRotation(rotation);
    isNewTouch_ = false;
    return true;
}

void PacMan::update(float dt)
{
    SceneGraphEffect* effect = SceneGraphEffect::currentEffect();
    const bool interactive = effect && effect->canInteract();
    if (!interactive) {
        wanderClock += dt;
        if (wanderClock > wanderSeconds) {
            wanderClock = 0;
            isNewTouch_ = true;
        }
    }
    if (isNewTouch_) {
        const Point p = position();
        // Measured from the present position on each try, as the player moves while a turn waits.
        // Random components reach 10 either way if randomFloat spans 0 to 1, so many fall in the
        // dead zone and are drawn again next update.
        const Point vector = interactive ? Point{touchPoint_.x - p.x, touchPoint_.y - p.y}
                                         : Point{(randomFloat() - 0.5f) * 20, (randomFloat() - 0.5f) * 20};
        computeDirection(vector);
    }
    Character::update(dt);
}

void PacMan::restart()
{
    setSpritePosition(spawnPosition());
    setDirection(none);
    // Drops a waiting turn too, or the player would set off from its spawn toward an old touch.
    isTouching_ = isNewTouch_ = false;
}

void PacMan::draw()
{
    if (auto* effect = dynamic_cast<PacManEffect*>(SceneGraphEffect::currentEffect()))
        effect->drawPlayer(*this);
}
