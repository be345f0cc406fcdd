/*
 * Steers a ghost through the maze and runs its cycle of chasing, fright and being eaten.
 * Character::update calls processIntersection, which asks target for a goal tile and
 * chooseDirection for the way that suits it. The state decides the goal, the sign of the score,
 * the speed and which of two named timers runs, so state changes during play go through
 * setActiveState, which keeps these in step.
 */
#include "effects/games/scenegraph/Ghost.h"

#include <cmath>

#include "effects/games/scenegraph/PacMan.h"
#include "effects/games/scenegraph/PacManEffect.h"
#include "engine/render/Numeric.h"

using namespace platform;

namespace {

constexpr const char* almostFinishedTimer = "almostFinished";
constexpr const char* escapeEndedTimer = "escapeEnded";
constexpr float homeDistance = 32;

int reverseOf(int direction)
{
    switch (direction) {
    case Character::up: return Character::down;
    case Character::down: return Character::up;
    case Character::left: return Character::right;
    case Character::right: return Character::left;
    default: return Character::none;
    }
}

} // namespace

Ghost::Ghost(std::string name, int index, std::shared_ptr<TileMapInfo> map, float speed)
    : Character(std::move(name), index, std::move(map), speed), normalSpeed_(speed)
{
    setDirection(randomNext() % 4);
}

TileCoordinate Ghost::corner(int index)
{
    // Tiles as column and row; the index wraps, so 4 gives the first corner again.
    static constexpr TileCoordinate corners[] = {{1, 1}, {26, 1}, {26, 29}, {1, 29}};
    return corners[positiveModulo(index, 4)];
}

TileCoordinate Ghost::target()
{
    // While Character::update is still choosing, this is the tile from before the current step,
    // since the position is stored last.
    const TileCoordinate here = currentTile();
    auto player = player_.lock();
    TileCoordinate goal = player ? player->currentTile() : here;
    // Reaching the corner ends the scatter as a side effect, and this same call already returns
    // the player's tile. A frightened ghost keeps the flag and resumes scattering afterwards.
    if (scattering_ && state_ == chasing) {
        if (here == corner(index()))
            scattering_ = false;
        else
            goal = corner(index());
    }
    if (state_ == eaten)
        goal = map().tileCoordinateForPosition(spawnPosition());
    // Tested last so that it overrides both player and corner; an eaten ghost is exempt because
    // its goal is its spawn.
    if (TileMapInfo::tileCoordinateIsInBox(here) && state_ != eaten)
        goal = houseExit;
    return goal;
}

int Ghost::chooseDirection(TileCoordinate tile, TileCoordinate goal) const
{
    const bool insideHouse = TileMapInfo::tileCoordinateIsInBox(tile);
    float best = 1e8f;
    int choice = none;
    const int heading = direction();
    // Ties go to the earlier way, as only a strictly lower score replaces the best. Heading right
    // at (5,5) with the goal at (8,5), right scores 2 and up and down about 3.16, so it goes
    // right; frightened, the scores turn negative and up wins. With no heading, as after a stop at
    // a wall, the way back is allowed too.
    for (int way = up; way <= right; ++way) {
        if (heading != none && way == reverseOf(heading))
            continue;
        const Point v = directionVector(way);
        // Rows count downwards: up is y - 1.
        const TileCoordinate candidate{tile.x + static_cast<int>(v.x), tile.y - static_cast<int>(v.y)};
        if (map().isWallAtTileCoordinate(candidate))
            continue;
        // Only an eaten ghost may enter the house from outside; one already inside may still move
        // about in it.
        if (TileMapInfo::tileCoordinateIsInBox(candidate) && state_ != eaten && !insideHouse)
            continue;
        float score = std::hypot(static_cast<float>(candidate.x - goal.x), static_cast<float>(candidate.y - goal.y));
        if (state_ == frightened)
            score = -score;
        if (score < best) {
            best = score;
            choice = way;
        }
    }
    return choice;
}

Point Ghost::processIntersection(Point position)
{
    const TileCoordinate tile = map().tileCoordinateForPosition(position);
    // A ghost with no admissible way stays without direction and tries again next update.
    setDirection(chooseDirection(tile, target()));
    return position;
}

void Ghost::setActiveState(int state)
{
    // A pill must not turn an eaten ghost round on its way home.
    if (state == frightened && state_ == eaten)
        return;
    state_ = state;
    almostFinished_ = false;
    switch (state) {
    case chasing:
        setSpeed(normalSpeed_);
        unschedule(almostFinishedTimer);
        unschedule(escapeEndedTimer);
        break;
    case frightened:
        setSpeed(normalSpeed_ / 2);
        unschedule(escapeEndedTimer);
        // A fright already under way keeps its elapsed time.
        schedule(almostFinishedTimer, frightSeconds, [this](float) {
            unschedule(almostFinishedTimer);
            almostFinished_ = true;
            schedule(escapeEndedTimer, blinkSeconds, [this](float) { setActiveState(chasing); });
        });
        break;
    case eaten:
        setSpeed(normalSpeed_ * 2);
        unschedule(almostFinishedTimer);
        unschedule(escapeEndedTimer);
        break;
    default: break;
    }
}

void Ghost::update(float dt)
{
    Character::update(dt);
    const Point p = position(), home = spawnPosition();
    // Tested after the move, so the new position counts; the revived ghost heads for its corner
    // first.
    if (state_ == eaten && std::hypot(p.x - home.x, p.y - home.y) < homeDistance) {
        setActiveState(chasing);
        scattering_ = true;
    }
}

void Ghost::restart()
{
    setSpritePosition(spawnPosition());
    unschedule(almostFinishedTimer);
    unschedule(escapeEndedTimer);
    almostFinished_ = false;
    // Unlike a new ghost, a restarted one goes straight for the player. Its direction is left as
    // it was.
    scattering_ = false;
    setSpeed(normalSpeed_);
    state_ = chasing;
}

void Ghost::draw()
{
    if (auto* effect = dynamic_cast<PacManEffect*>(SceneGraphEffect::currentEffect()))
        effect->drawGhost(*this);
}
