/*
 * Plays the game by keeping two views of the field in step: grid_ with a colour for each cell, and
 * field_ with the nodes, whose tags repeat cell and colour. A shot flies in moveBubbleStep(), is
 * snapped into both views by collisionBubble(), and then getlink() collects its colour group; a
 * group of three or more goes through removeBubble(), which also drops whatever no longer hangs
 * from the ceiling. The searches consume work_, a scratch copy of the grid, so each must start
 * from a fresh copy. A separate one-second timer fires idle shots and lowers the ceiling. Clearing
 * the field rebuilds everything for the next level, while a bubble too low restarts the layer.
 */
#include "effects/games/scenegraph/BobbleLayer.h"

#include <algorithm>
#include <cmath>

#include "effects/games/scenegraph/BobbleEffect.h"
#include "effects/games/scenegraph/SceneCallbackNode.h"
#include "effects/games/scenegraph/SubClass.h"
#include "engine/render/Numeric.h"
#include "platform/scenegraph/SceneAction.h"
#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneTexture.h"

using namespace platform;

namespace {

constexpr float stepSeconds = 1.0f / 60;
// 33.3 units, a little less than the 35 between neighbours in a row and the 34.5 between diagonal
// ones, so a shot resting in the next cell would not count as touching.
constexpr float stopDistance = 0.9f * BobbleLayer::bubbleSize;
// These cannot clash with field bubbles: columns end at 7, so no field tag has 9 as its tens
// digit, and the highest field tag is 1678.
constexpr int arrowTag = 290, baseTag = 3001, borderTag = 10000, barTag = 2000;
constexpr int autoShotSeconds = 10, ceilingSeconds = 60, shakesBeforeDrop = 20;
constexpr const char* scenery[] = {"bottom.png", "border.png", "arrow.png", "compress.png", "compress_ext.png"};

// Rows 16 down to 9 of each map, top first; the eighth entry of a shifted row is never used.
constexpr int maps[5][8][8] = {
    {{6, 6, 4, 4, 2, 2, 3, 3}, {6, 6, 4, 4, 2, 2, 3, 0}, {2, 2, 3, 3, 6, 6, 4, 4}, {2, 3, 3, 6, 6, 4, 4, 0}},
    {{0, 0, 0, 8, 8, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 0}, {0, 0, 0, 3, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 0},
     {0, 0, 0, 5, 0, 0, 0, 0}, {0, 0, 0, 3, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}},
    {{3, 0, 0, 0, 0, 0, 0, 3}, {6, 3, 2, 4, 6, 3, 2, 0}, {4, 0, 0, 0, 0, 0, 0, 4}, {2, 4, 6, 3, 2, 4, 6, 0},
     {0, 0, 0, 6, 0, 0, 0, 0}, {0, 0, 0, 3, 0, 0, 0, 0}, {0, 0, 0, 6, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {{0, 8, 8, 0, 0, 2, 2, 0}, {0, 1, 0, 0, 0, 5, 0, 0}, {0, 2, 0, 0, 0, 3, 0, 0}, {0, 1, 0, 0, 0, 3, 0, 0},
     {0, 1, 0, 0, 0, 3, 0, 0}, {0, 6, 0, 0, 0, 3, 0, 0}, {0, 1, 0, 0, 0, 2, 0, 0}, {0, 6, 0, 0, 0, 1, 0, 0}},
    {{0, 4, 0, 4, 0, 4, 0, 5}, {3, 0, 5, 0, 2, 0, 6, 0}, {6, 0, 2, 0, 4, 0, 5, 0}, {0, 3, 0, 4, 0, 2, 0, 0},
     {0, 6, 0, 5, 0, 7, 0, 0}, {2, 0, 3, 0, 3, 0, 0, 0}, {0, 0, 5, 0, 4, 0, 0, 0}, {0, 0, 0, 6, 0, 0, 0, 0}},
};

// Works for every kind of bubble because the bases 90, 190 and 390 are multiples of ten.
int colorOfTag(int tag) { return positiveModulo(tag, 10); }

// Halves go away from zero, so 2.5 gives 3 and -0.5 gives -1; a column can therefore come out as
// -1.
int roundHalfAway(float value) { return static_cast<int>(std::lround(value)); }

void restartGame()
{
    if (SceneGraphEffect* effect = SceneGraphEffect::currentEffect())
        effect->restartLayer();
}

} // namespace

BobbleLayer::BobbleLayer()
{
    // All pictures are checked before anything starts, so a layer without one of them has no
    // timers, no touches and no bubbles.
    for (const char* name : scenery)
        if (!SceneTexture::cachedTexture(name))
            return;
    ready_ = true;
    // The level is kept outside the layer, so a newly made layer has to set it back to 1.
    SubClass::sharedSubClass().m_nlevel = 1;
    variableInit();
    displayLevel();
    // Needs the field in place, since the colours on offer are read from it. The bubble made here
    // moves to the launcher in the next call, which also makes its successor.
    newBubble();
    shootBubbleReady();
    showArrow();
    schedule("TimeCounter", 1, [this](float) { timeCounter(); });
}

BobbleLayer::~BobbleLayer() = default;

Point BobbleLayer::tableToPosition(int row, int column, int moveClip)
{
    column = std::clamp(column, 0, columns - 1);
    // Rows are limited to the highest one below the lowered ceiling, before the shift is worked
    // out. With moveClip 0, cell (16, 0) lies at (35, 450) and cell (15, 0), in a shifted row, at
    // (52, 420).
    row = std::min(row, rows - 1 - moveClip);
    const float x = 35 + 35 * static_cast<float>(column) + (isShifted(row, moveClip) ? 17 : 0);
    return {x, 30 * static_cast<float>(row) - 30};
}

std::vector<BobbleLayer::Cell> BobbleLayer::neighbours(int row, int column, int moveClip)
{
    // An unshifted cell touches columns c - 1 and c in the rows above and below, a shifted one c
    // and c + 1. For (16, 3) with moveClip 0, at x = 140, the cells below are (15, 2) and (15, 3),
    // at x = 122 and 157.
    const int near = isShifted(row, moveClip) ? 0 : -1;
    const Cell candidates[] = {{row - 1, column + near},     {row - 1, column + near + 1}, {row, column - 1},
                               {row, column + 1},            {row + 1, column + near},     {row + 1, column + near + 1}};
    std::vector<Cell> cells;
    // Only the bounds of the array are checked, so column 7 of a shifted row and rows blocked by
    // the ceiling can be in the result; callers look at the cell's value.
    for (const Cell& cell : candidates)
        if (cell.first >= 0 && cell.first < rows && cell.second >= 0 && cell.second < columns)
            cells.push_back(cell);
    return cells;
}

BobbleLayer::Grid BobbleLayer::levelMap(int level)
{
    // Levels outside 1 to 5 use the nearest map, so level 7 plays the fifth.
    const int index = std::clamp(level, 1, 5) - 1;
    Grid grid{};
    for (int i = 0; i < 8; ++i)
        for (int c = 0; c < columns; ++c) {
            const int value = maps[index][i][c];
            // The first map line goes to row 16 and the eighth to row 9; rows 0 to 8 start empty.
            grid[static_cast<std::size_t>(16 - i)][static_cast<std::size_t>(c)] = value >= 0 && value <= 8 ? value : 0;
        }
    return grid;
}

float BobbleLayer::aimAngle(Point touch)
{
    float angle = std::atan2(touch.y - launcherY, touch.x - launcherX) * 180 / 3.141592f;
    // Brings the angle to 0 ... 360, so touches below the launcher can be divided at straight
    // down: 300 degrees, to the lower right, becomes 20, and 200, to the lower left, becomes 160.
    if (angle < 0)
        angle += 360;
    if (angle > 270 || angle < 20)
        return 20;
    if (angle > 160)
        return 160;
    return angle;
}

int BobbleLayer::cellOfTag(int tag, int& row, int& column)
{
    // Tag 1234 is row 12, column 3, colour 4. Row and column mean something only for a field
    // bubble's tag.
    row = tag / 100;
    column = (tag / 10) % 10;
    return colorOfTag(tag);
}

std::shared_ptr<SceneCallbackNode> BobbleLayer::bubbleNode(int tag, Point at)
{
    auto node = SceneCallbackNode::withSelector(&BobbleEffect::drawBubble);
    node->setContentSize({bubbleSize, bubbleSize});
    // The anchor in the middle makes the node's position the bubble's centre, which the collision
    // distances and wall tests rely on.
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(at);
    node->setTag(tag);
    return node;
}

std::shared_ptr<SceneCallbackNode> BobbleLayer::fieldBubbleAt(int row, int column, int color) const
{
    // Cell and colour must both match, so a grid value that differs from the node's tag finds
    // nothing.
    const int tag = 100 * row + 10 * column + color;
    for (const auto& bubble : field_)
        if (bubble->tag() == tag)
            return bubble;
    return nullptr;
}

// Resets the values of one level. It must run before the field is drawn, because the positions
// depend on moveClip_; the burst count goes on across levels.
void BobbleLayer::variableInit()
{
    shootingAllowed_ = true;
    seconds_ = waiting_ = 0;
    moveClip_ = 0;
    angle_ = 90;
    shakeWidth_ = 3;
    shakeCount_ = 0;
    grid_ = {};
    work_ = {};
}

void BobbleLayer::displayLevel()
{
    grid_ = levelMap(SubClass::sharedSubClass().m_nlevel);
    drawBubble();
    setTouchEnabled(true);
}

// Makes a node for each coloured cell of grid_ and appends it to field_ without clearing either
// the list or the scene, so callers remove the old bubbles first. Empty and blocked cells get no
// node.
void BobbleLayer::drawBubble()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int color = grid_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (color <= 0)
                continue;
            auto bubble = bubbleNode(100 * r + 10 * c + color, tableToPosition(r, c, moveClip_));
            addChild(bubble);
            field_.push_back(bubble);
        }
}

std::vector<int> BobbleLayer::checkRemainBubbleColor() const
{
    std::vector<int> colors;
    for (const auto& bubble : field_) {
        const int color = colorOfTag(bubble->tag());
        if (std::find(colors.begin(), colors.end(), color) == colors.end())
            colors.push_back(color);
    }
    return colors;
}

// Replaces the waiting bubble with one in a colour still present in the field, so no colour is
// offered that has nothing left to match.
void BobbleLayer::newBubble()
{
    if (next_)
        next_->removeFromParent(true);
    next_.reset();
    nextColor_ = 0;
    const std::vector<int> colors = checkRemainBubbleColor();
    // With the field empty there is no colour to offer; the level clear follows.
    if (colors.empty())
        return;
    const int draw = static_cast<int>(static_cast<double>(randomNext()) * std::ldexp(1.0, -31) * 200);
    // Each distinct colour counts once, however many bubbles have it. With five colours, a draw of
    // 137 picks index 137 % 5 = 2, the third.
    nextColor_ = colors[static_cast<std::size_t>(draw % static_cast<int>(colors.size()))];
    next_ = bubbleNode(nextColor_ + nextTag, {80, 32});
    addChild(next_, 1);
}

void BobbleLayer::shootBubbleReady()
{
    ready_node_ = next_;
    readyColor_ = nextColor_;
    // Must come before newBubble(), which takes the node in next_ out of the scene; that node is
    // now the one on the launcher.
    next_.reset();
    if (ready_node_) {
        ready_node_->setPosition({launcherX, launcherY});
        ready_node_->setTag(readyColor_ + readyTag);
    }
    newBubble();
}

void BobbleLayer::showArrow()
{
    auto base = SceneSprite::withFile("bottom.png");
    auto border = SceneSprite::withFile("border.png");
    if (base) {
        base->setPosition({launcherX, launcherY});
        addChild(base, 0, baseTag);
    }
    if (border) {
        border->setAnchorPoint({0, 0});
        border->setPosition({0, 0});
        addChild(border, 0, borderTag);
    }
    removeChildByTag(arrowTag, true);
    if (auto arrow = SceneSprite::withFile("arrow.png")) {
        arrow->setPosition({launcherX, launcherY});
        // The pivot lies 30% along the arrow, and that point sits on the launcher, so the arrow
        // turns about it.
        arrow->setAnchorPoint({0.3f, 0.5f});
        arrow->setScale(1.2f);
        arrow->setRotation(-angle_);
        addChild(arrow, 0, arrowTag);
    }
}

void BobbleLayer::aimAt(Point layerPoint)
{
    // angle_ is read at every step of a flight, so refusing to aim until the shot has landed keeps
    // its course fixed.
    if (!shootingAllowed_)
        return;
    angle_ = aimAngle(layerPoint);
    if (auto arrow = childByTag(arrowTag))
        arrow->setRotation(-angle_);
    // Aiming counts as activity and postpones the automatic shot.
    waiting_ = 0;
}

void BobbleLayer::touchesBegan(const std::vector<SceneTouch>& touches)
{
    if (!touches.empty())
        aimAt(convertToNodeSpace(touches.front().location));
}

void BobbleLayer::touchesMoved(const std::vector<SceneTouch>& touches) { touchesBegan(touches); }

void BobbleLayer::touchesEnded(const std::vector<SceneTouch>& touches)
{
    // A finger lifted during a flight neither aims nor shoots.
    if (touches.empty() || !shootingAllowed_)
        return;
    aimAt(convertToNodeSpace(touches.front().location));
    shootBubble();
}

void BobbleLayer::shootBubble()
{
    if (!shootingAllowed_ || !ready_node_)
        return;
    shot_ = ready_node_;
    ready_node_.reset();
    shot_->setTag(readyColor_ + shotTag);
    shootingAllowed_ = false;
    factorX_ = factorY_ = 17;
    // Refills the launcher at once. This is possible only because the flying bubble has moved to
    // shot_ and ready_node_ was released.
    shootBubbleReady();
    schedule("MoveBubble", 0.01f, [this](float elapsed) { moveBubble(elapsed); });
}

// Splits the elapsed time into steps of at most 1/60 s, so a slow frame does not carry the shot
// through a bubble. At 0.04 s it makes two full steps and one of about 0.0067 s. A step that lands
// the shot empties shot_ and ends the loop.
void BobbleLayer::moveBubble(float elapsed)
{
    while (elapsed >= stepSeconds && shot_) {
        moveBubbleStep(stepSeconds);
        elapsed -= stepSeconds;
    }
    if (elapsed > 1e-5f && shot_)
        moveBubbleStep(elapsed);
}

Point BobbleLayer::shotPosition() const { return shot_ ? shot_->position() : Point{}; }

void BobbleLayer::moveBubbleStep(float seconds)
{
    if (!shot_)
        return;
    const float radians = angle_ * 3.141592f / 180;
    // The factors are units per 1/60 s. At 60 degrees a full step moves 8.5 across and about 14.7
    // up.
    const float dx = std::cos(radians) * factorX_ * seconds * 60, dy = std::sin(radians) * factorY_ * seconds * 60;
    Point p = shot_->position();
    p.x += dx;
    p.y += dy;
    const float half = bubbleSize / 2;
    if (p.x - half < leftWall) {
        // A bounce reverses the horizontal factor and leaves angle_ alone, so the arrow keeps its
        // direction. The centre is put back to 35.5 at the left wall or 284.5 at the right, which
        // prevents a second reversal in the next step.
        factorX_ = -factorX_;
        p.x = leftWall + half;
    } else if (p.x + half > rightWall) {
        factorX_ = -factorX_;
        p.x = rightWall - half;
    }
    shot_->setPosition(p);
    const int color = colorOfTag(shot_->tag());
    if (collisionBubble(p.x, p.y, dx, dy)) {
        unschedule("MoveBubble");
        shootingAllowed_ = true;
        // Emptying shot_ first marks the flight as over for the loop in moveBubble(), and the
        // local pointer keeps the bubble alive during the search.
        auto shot = std::move(shot_);
        int row, column;
        cellOfTag(shot->tag(), row, column);
        sameColor_ = {shot};
        work_ = grid_;
        // The shot is already in the group, so its own cell is cleared to keep getlink() from
        // adding it again.
        if (row >= 0 && row < rows)
            work_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 0;
        getlink(row, column, color);
        if (sameColor_.size() >= 3)
            removeBubble();
        else
            sameColor_.clear();
    } else if (p.y < 0) {
        shot_->removeFromParent(true);
        shot_.reset();
        shootingAllowed_ = true;
    }
}

bool BobbleLayer::collisionBubble(float x, float y, float dx, float dy)
{
    // The limit is the centre height of the highest open row: 450 at first, 420 once the ceiling
    // has come down by one.
    bool stops = y > 450 - 30 * static_cast<float>(moveClip_);
    for (const auto& bubble : field_) {
        const Point c = bubble->position();
        stops = stops || std::hypot(c.x - x, c.y - y) < stopDistance;
    }
    if (!stops)
        return false;
    int largest = columns - 1;
    int row = 0, column = 0;
    // Step back along the flight until an empty cell of the field takes the shot; a point beyond
    // a side column in the direction of flight snaps onto the side column if that cell is free.
    for (int tries = 0; tries < 1000; ++tries) {
        // The inverse of tableToPosition(): y = 200 gives 230 / 30 = 7.67, so row 8, whose centre
        // is at 210. The column follows in the same way, from 35 or, in a shifted row, 52.
        row = roundHalfAway((y + 30) / 30);
        if (row < 5)
            break;
        const bool shifted = isShifted(row, moveClip_);
        if (shifted)
            largest = columns - 2;
        column = roundHalfAway((x - (shifted ? 52.0f : 35.0f)) / 35);
        const bool inField = row <= rows - 1 - moveClip_ && column >= 0 && column <= largest;
        const bool beyondSide = row <= rows - 1 - moveClip_ && ((column < 0 && dx > 0) || (column > largest && dx < 0));
        if (inField || beyondSide) {
            const int clamped = std::clamp(column, 0, largest);
            if (grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(clamped)] == 0) {
                column = clamped;
                break;
            }
        }
        x -= dx;
        y -= dy;
    }
    column = std::clamp(column, 0, largest);
    row = std::clamp(row, 0, rows - 1);
    const int color = colorOfTag(shot_->tag());
    const Point at = tableToPosition(row, column, moveClip_);
    // While the field shakes, the bubble is placed directly, since a running move would set its
    // position against the offsets waveBubble() adds. Otherwise it glides into its cell.
    if (shakeCount_ > 0)
        shot_->setPosition(at);
    else
        shot_->runAction(SceneMoveTo::make(0.3f, at));
    // From here on the tag names a cell. Tag, field_ and grid_ change together, because the group
    // searches go from grid values to nodes by tag.
    shot_->setTag(100 * row + 10 * column + color);
    field_.push_back(shot_);
    grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = color;
    // A bubble coming to rest in row 4 or lower ends the game.
    if (row <= 4)
        gameOverNow();
    return true;
}

// Flood fill over neighbours of one colour. A cell is set to 0 before the search goes on from it,
// so each is taken once and the recursion ends.
void BobbleLayer::getlink(int row, int column, int color)
{
    if (row < 0 || row >= rows)
        return;
    for (const Cell& cell : neighbours(row, column, moveClip_)) {
        int& value = work_[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)];
        if (value != color)
            continue;
        if (auto bubble = fieldBubbleAt(cell.first, cell.second, color))
            sameColor_.push_back(bubble);
        value = 0;
        getlink(cell.first, cell.second, color);
    }
}

// Takes the group out of grid and field at once, so it no longer stops shots, while the nodes stay
// in the scene for half a second to grow and fade.
void BobbleLayer::removeBubble()
{
    ++bursts_;
    for (const auto& bubble : sameColor_) {
        int row, column;
        cellOfTag(bubble->tag(), row, column);
        if (row >= 0 && row < rows)
            grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 0;
        field_.erase(std::remove(field_.begin(), field_.end(), bubble), field_.end());
        bubble->runAction(SceneSequence::make(
            {SceneSpawn::make({SceneScaleTo::make(0.5f, 3), SceneFadeOut::make(0.5f)}),
             SceneCallFunc::withNode([](SceneNode& node) { node.removeFromParent(true); })}));
    }
    sameColor_.clear();
    if (field_.empty()) {
        gameLevelClear();
        return;
    }
    checkDroped();
    // Rebuilds the grid from the remaining bubbles once the loose ones have left field_.
    getSpritesTable();
}

void BobbleLayer::checkDroped()
{
    work_ = grid_;
    const int top = rows - 1 - moveClip_;
    bool anything = false;
    // addDropedBubble() erases from field_ inside the loop, so the loop runs over a copy.
    const auto snapshot = field_;
    for (const auto& bubble : snapshot) {
        int row, column;
        cellOfTag(bubble->tag(), row, column);
        // Bubbles in the top open row hang from the ceiling and never start a group. A cell
        // already set to 0 belonged to an earlier group, so each connected group is examined once.
        if (row < 0 || row >= rows || row == top ||
            work_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] <= 0)
            continue;
        group_ = {bubble};
        work_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 0;
        // The group counts as loose until checkBubbles() meets a bubble in the top row.
        isBroken_ = true;
        checkBubbles(row, column);
        if (isBroken_) {
            addDropedBubble();
            anything = true;
        }
        group_.clear();
    }
    if (anything) {
        // All falling bubbles share one speed, so a group still on its way down from an earlier
        // burst starts again from rest too.
        fallSpeed_ = 0;
        schedule("DropBalls", 0.01f, [this](float dt) { dropBalls(dt); });
    }
    const std::vector<int> colors = checkRemainBubbleColor();
    // The waiting bubble is exchanged if its colour has just vanished from the field; the one on
    // the launcher keeps its colour.
    if (!colors.empty() && std::find(colors.begin(), colors.end(), nextColor_) == colors.end())
        newBubble();
}

// Flood fill like getlink(), but across all colours. It goes on after reaching the ceiling, so the
// whole group is used up in work_ and none of its members is tried again.
void BobbleLayer::checkBubbles(int row, int column)
{
    const int top = rows - 1 - moveClip_;
    for (const Cell& cell : neighbours(row, column, moveClip_)) {
        int& value = work_[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)];
        if (value < 1 || value > 8)
            continue;
        // The group's cells are kept in a list that grows as needed: a field holds at most every cell.
        if (auto bubble = fieldBubbleAt(cell.first, cell.second, value))
            group_.push_back(bubble);
        value = 0;
        if (cell.first >= top)
            isBroken_ = false;
        checkBubbles(cell.first, cell.second);
    }
}

void BobbleLayer::addDropedBubble()
{
    for (const auto& bubble : group_) {
        int row, column;
        cellOfTag(bubble->tag(), row, column);
        if (row >= 0 && row < rows)
            grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 0;
        field_.erase(std::remove(field_.begin(), field_.end(), bubble), field_.end());
        // Keeps each bubble in falling_ once, or dropBalls() would move it twice per tick.
        if (std::find(falling_.begin(), falling_.end(), bubble) == falling_.end())
            falling_.push_back(bubble);
    }
}

void BobbleLayer::dropBalls(float dt)
{
    const float speed = fallSpeed_;
    fallSpeed_ += 2000 * dt;
    bool allDown = true;
    for (const auto& bubble : falling_) {
        Point p = bubble->position();
        // Constant acceleration of 2000 units/s², using the speed from before this tick. With two
        // ticks of 0.1 s the bubble falls 10 and then 30, together 40 = ½ · 2000 · 0.2².
        p.y -= speed * dt + 1000 * dt * dt;
        bubble->setPosition(p);
        allDown = allDown && p.y <= 0;
    }
    // The bubbles are removed together, once the last has reached the bottom; earlier ones keep
    // falling until then.
    if (!allDown)
        return;
    for (const auto& bubble : falling_)
        bubble->removeFromParent(true);
    falling_.clear();
    unschedule("DropBalls");
    // When the last burst leaves only loose bubbles, field_ is empty before they land, so the
    // level is cleared here and not in removeBubble().
    if (field_.empty())
        gameLevelClear();
}

void BobbleLayer::getSpritesTable()
{
    grid_ = {};
    // Marks the rows the ceiling has covered: with moveClip_ 2, rows 15 and 16 become -1.
    for (int r = rows - moveClip_; r < rows; ++r)
        grid_[static_cast<std::size_t>(r)].fill(-1);
    for (const auto& bubble : field_) {
        int row, column;
        const int color = cellOfTag(bubble->tag(), row, column);
        if (row >= 0 && row < rows)
            grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = color;
    }
}

void BobbleLayer::timeCounter()
{
    ++seconds_;
    ++waiting_;
    // The count passes 60 on the 61st tick, which starts the shaking that ends with the ceiling
    // coming down.
    if (seconds_ > ceilingSeconds) {
        seconds_ = 0;
        shakeCount_ = 0;
        schedule("WaveBubble", 0.01f, [this](float) { waveBubble(); });
    }
    if (waiting_ >= autoShotSeconds) {
        // Shoots at the current angle after ten ticks without aiming; while a shot is in flight
        // the call does nothing.
        shootBubble();
        waiting_ = 0;
    }
}

void BobbleLayer::waveBubble()
{
    for (const auto& bubble : field_)
        bubble->setPosition({bubble->position().x + shakeWidth_, bubble->position().y});
    // The offset alternates between +3 and -3, so over the 20 shakes a bubble ends where it began
    // and shakeWidth_ is 3 again.
    shakeWidth_ = -shakeWidth_;
    if (++shakeCount_ < shakesBeforeDrop)
        return;
    unschedule("WaveBubble");
    shakeCount_ = 0;
    pushToBottomBubble();
}

void BobbleLayer::pushToBottomBubble()
{
    // A row number drops by one as moveClip_ rises by one, so their sum, and with it the row's
    // shift, stays the same. That is why the bubbles only move down by 30 and keep their x.
    ++moveClip_;
    for (int r = 0; r + 1 < rows; ++r)
        grid_[static_cast<std::size_t>(r)] = grid_[static_cast<std::size_t>(r + 1)];
    grid_[rows - 1].fill(-1);
    for (const auto& bubble : field_) {
        bubble->setPosition({bubble->position().x, bubble->position().y - 30});
        // Takes one row off the tag, matching the grid rows copied down above: 1234 becomes 1134.
        bubble->setTag(bubble->tag() - 100);
    }
    for (int i = 0; i < moveClip_; ++i) {
        // The newest bar is always at 450 and the older ones are pushed 30 lower each time: with
        // moveClip_ 2, bar 0 moves to 420 and bar 1 appears at 450.
        const Point at{160, 480 - 30 * static_cast<float>(moveClip_ - i)};
        if (i == moveClip_ - 1) {
            if (auto bar = SceneSprite::withFile(moveClip_ == 1 ? "compress.png" : "compress_ext.png")) {
                bar->setPosition(at);
                addChild(bar, 0, barTag + i);
            }
        } else if (auto bar = childByTag(barTag + i)) {
            bar->setPosition(at);
        }
    }
    // After the descent, a bubble in any of the rows 0 to 3 ends the game.
    for (int r = 0; r < 4; ++r)
        for (int value : grid_[static_cast<std::size_t>(r)])
            if (value != 0) {
                gameOverNow();
                return;
            }
}

void BobbleLayer::gameLevelClear()
{
    // Stops every timer first, including a fall or shake still running, so none of them acts on
    // the new level.
    unscheduleAllSelectors();
    setTouchEnabled(false);
    ++SubClass::sharedSubClass().m_nlevel;
    field_.clear();
    sameColor_.clear();
    falling_.clear();
    group_.clear();
    next_.reset();
    ready_node_.reset();
    shot_.reset();
    removeAllChildren(true);
    // The same order as in the constructor: reset values, field, waiting bubble, launcher. The
    // level number was raised before, because displayLevel() picks the map by it.
    variableInit();
    displayLevel();
    newBubble();
    shootBubbleReady();
    showArrow();
    // The one-second timer starts two seconds late, so idle shots and the ceiling wait, though
    // touches already work.
    scheduleOnce("LevelPause", 2, [this](float) { schedule("TimeCounter", 1, [this](float) { timeCounter(); }); });
}

void BobbleLayer::gameOverNow()
{
    gameOver_ = true;
    restartGame();
}

void BobbleLayer::setField(const Grid& grid)
{
    for (const auto& bubble : field_)
        bubble->removeFromParent(true);
    field_.clear();
    // The grid must be set before the nodes are made from it, and the new waiting bubble takes its
    // colour from those nodes.
    grid_ = grid;
    drawBubble();
    newBubble();
}

void BobbleLayer::setReadyColor(int color)
{
    if (!ready_node_)
        return;
    readyColor_ = color;
    // The tag has to change with the colour, since drawing and landing both read the colour from
    // the tag.
    ready_node_->setTag(color + readyTag);
}
