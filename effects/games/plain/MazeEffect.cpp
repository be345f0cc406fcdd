/*
 * Carves a random maze, draws its walls in perspective from inside, and moves the viewer by
 * quarter turns and whole squares, on its own or by touch. Position is a whole square plus
 * moveStep_, the signed distance along the current heading, and rotation_ counts quarter turns. A
 * turn and a step exclude each other: whichever starts first runs until it reaches a whole number,
 * where the flags clear and the next move may begin. Each draw shows the current state and then
 * advances it through update. A touch ends the automatic walk, drags set the position directly,
 * and the release gives the speed at which it glides on.
 */
#include "effects/games/plain/MazeEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameStateLine.h"
#include "effects/shape/panels/PanelGrouper.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(MazeEffect, StandardEffect);

namespace {

// Places lie on the even coordinates 2 to 22 and the squares between them are walls or passages.
// Halved, the places become maze squares 1 to 11.
constexpr int workSide = 25;
// Must be even: walls add two triangles each, and the buffers hold exactly this many before a
// flush.
constexpr int trianglesABatch = 80;
constexpr float stepSpeed = 3, turnSpeed = 3;
constexpr float glideSpeed = 1.5f;
// Caps one frame's time, so that after a stall a step at speed 3 advances at most 0.6 of a square.
constexpr float maxStep = 0.2f;
constexpr float pi = float(M_PI);

// Whether a value moving at `speed` has reached, on its way from `from` to `to`, the next whole
// number in its direction; `whole` is that number. A glide ends there however far one frame of a
// fast flick would carry it, so that it ends on the next square or quarter turn.
bool crossedWhole(float from, float to, float speed, float& whole) {
    // The target lies strictly beyond the start: going up, 2.3 and 2 both lead to 3; going down,
    // 2.3 leads to 2 and 2 leads to 1.
    whole = speed > 0 ? std::floor(from) + 1 : std::ceil(from) - 1;
    return speed > 0 ? to >= whole : to <= whole;
}

} // namespace

MazeEffect::MazeEffect() = default;
MazeEffect::~MazeEffect() = default;

void MazeEffect::setup() {
    StandardEffect::setup();
    generateMaze();
    automoving_ = true;
}

void MazeEffect::returnToMenu() {
    automoving_ = true;
    // In row 11 only the exit square has no wall below it, so this holds when the viewer stands at
    // the exit. generateMaze locks again, which needs a recursive lock.
    if (locationY_ == 11 && !(maze_[11][std::size_t(locationX_)] & 1)) {
        std::lock_guard guard(lock_);
        generateMaze();
    }
}

void MazeEffect::generateMaze() {
    std::lock_guard guard(lock_);
    viewpoint_ = {2.5f, 2.5f};
    locationX_ = locationY_ = 2;
    rotation_ = 0;
    moveStep_ = 0;
    moving_ = rotating_ = justRotated_ = false;
    walls_.clear();
    std::array<std::uint8_t, workSide * workSide> work{};
    // The outermost ring stays 0. Carving only enters squares that hold 1, so the ring stops it at
    // the border.
    for (int r = 1; r < workSide - 1; ++r)
        for (int c = 1; c < workSide - 1; ++c) work[std::size_t(r * workSide + c)] = 1;
    // Depth first from place (2, 2); each carved square keeps 2 + the move that reached it.
    constexpr int moves[4] = {2, -2, 2 * workSide, -2 * workSide};
    int here = 2 * workSide + 2;
    work[std::size_t(here)] = 0;
    for (;;) {
        // Tries all four directions from a random one on, so a place is given up only when no
        // neighbour two squares away is uncarved.
        const int first = randomNext() % 4;
        bool moved = false;
        for (int i = 0; i < 4 && !moved; ++i) {
            const int move = (first + i) % 4, target = here + moves[move];
            if (target < 0 || target >= workSide * workSide || work[std::size_t(target)] != 1) continue;
            // Opens the wall between the two places as well as the target itself.
            work[std::size_t(here + moves[move] / 2)] = 0;
            work[std::size_t(target)] = std::uint8_t(2 + move);
            here = target;
            moved = true;
        }
        if (moved) continue;
        const int mark = work[std::size_t(here)];
        // Only the starting place holds 0, so being stuck there means every place has been carved.
        if (mark == 0) break;
        // Undoes the move that led here: mark 4 stands for moves[2], two rows on, so this goes two
        // rows back.
        here -= moves[mark - 2];
    }
    // Opens the exit below the last place, which becomes the missing lower wall of maze square
    // (11, 11).
    work[std::size_t(23 * workSide + 22)] = 0;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            // Bit 1 is a wall below the square, bit 2 a wall to its right. Both lookups have one
            // odd coordinate, so they never hit the backtracking marks, which lie on even ones.
            const bool below = 2 * r + 1 < workSide && 2 * c < workSide && work[std::size_t((2 * r + 1) * workSide + 2 * c)];
            const bool right = 2 * r < workSide && 2 * c + 1 < workSide && work[std::size_t(2 * r * workSide + 2 * c + 1)];
            maze_[std::size_t(r)][std::size_t(c)] = (below ? 1 : 0) | (right ? 2 : 0);
        }
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (maze_[std::size_t(r)][std::size_t(c)] & 1) walls_.push_back({c, r + 1, c + 1, r + 1, nullptr});
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r)
            if (maze_[std::size_t(r)][std::size_t(c)] & 2) walls_.push_back({c + 1, r, c + 1, r + 1, nullptr});
    wallsNew_ = true;
}

// Rotation 0 faces +x, 1 faces -y, 2 faces -x and 3 faces +y, where +y leads to higher rows.
// Rounding removes the tiny remainders of cos and sin; halfway through a turn both results can be
// non-zero.
void MazeEffect::heading(float rotation, int& dx, int& dy) {
    dx = int(std::lround(std::cos(rotation * pi / 2)));
    dy = int(std::lround(-std::sin(rotation * pi / 2)));
}

bool MazeEffect::canMovePx(int x, int y, int dx, int dy) const {
    // Keeps the viewer inside at the exit, where no wall would stop the step.
    if (y + dy > 11) return false;
    const auto bits = [&](int row, int column) {
        // Squares outside the grid count as walled. Walls are stored on one side only, so moves to
        // lower x or y ask the square being entered.
        return row < 0 || row >= side || column < 0 || column >= side ? 3 : maze_[std::size_t(row)][std::size_t(column)];
    };
    if (dx > 0 && (bits(y, x) & 2)) return false;
    if (dx < 0 && (bits(y, x - 1) & 2)) return false;
    if (dy > 0 && (bits(y, x) & 1)) return false;
    if (dy < 0 && (bits(y - 1, x) & 1)) return false;
    return true;
}

// Counts the free squares ahead and behind: three open ahead and one behind give a range of -1 to
// 3. The heading must not be zero, or the loops would not end.
void MazeEffect::setMoveBounds() {
    const int dx = int(std::lround(moveDx_)), dy = int(std::lround(moveDy_));
    moveMax_ = 0;
    for (int x = locationX_, y = locationY_; canMovePx(x, y, dx, dy); x += dx, y += dy) ++moveMax_;
    moveMin_ = 0;
    for (int x = locationX_, y = locationY_; canMovePx(x, y, -dx, -dy); x -= dx, y -= dy) --moveMin_;
}

void MazeEffect::setViewpoint() {
    viewpoint_ = {float(locationX_) + 0.5f + moveStep_ * moveDx_, float(locationY_) + 0.5f + moveStep_ * moveDy_};
}

void MazeEffect::loadMvpMatrix() {
    Mat4 m = mat4MakePerspective(pi / 4, maxX() / maxY(), 0.1f, 50);
    m = mat4Scale(m, 1, 1, 5);
    m = mat4RotateX(m, -pi / 2);
    // Rotation 0 faces +x, which needs one extra quarter turn to lie straight ahead. The eye is at
    // half the wall height.
    m = mat4RotateZ(m, (rotation_ + 1) * pi / 2);
    setMvpMatrix(mat4Translate(m, -viewpoint_.x, -viewpoint_.y, -maxY() / 2));
    flipYMatrix();
}

void MazeEffect::dealEffects() {
    const auto effects = Effect::embeddableShaders();
    // Dealing again only for new walls or a changed number of effects keeps each wall's picture
    // steady from frame to frame.
    if (int(effects.size()) == lastEffectCount_ && !wallsNew_) return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < walls_.size(); ++i) {
        walls_[i].effect = nullptr;
        // Every third wall gets an effect, taken in turn: with four effects, walls 0, 3, 6 and 9
        // use each once and wall 12 starts over.
        if (i % 3 != 0 || effects.empty()) continue;
        walls_[i].effect = effects[next++ % effects.size()];
    }
    lastEffectCount_ = int(effects.size());
    wallsNew_ = false;
}

void MazeEffect::drawWalls() {
    PanelGrouper grouper(int(walls_.size()), *this);
    for (std::size_t i = 0; i < walls_.size(); ++i)
        grouper.addPanel(int(i), std::dynamic_pointer_cast<StandardEffect>(walls_[i].effect), int(i));
    std::array<float, 9 * trianglesABatch> positions{};
    std::array<float, 6 * trianglesABatch> tcoords{};
    const float top = maxY();
    for (int group = -1; grouper.nextGroup(group);) {
        const std::shared_ptr<StandardEffect> embedded = grouper.effectForGroup();
        float crop[8];
        grouper.getTextureCoords(crop);
        // The group's quad comes top left, top right, bottom left, bottom right; the walls take
        // top left, bottom left, top right and bottom left, top right, bottom right, so that the
        // picture's top runs along the wall's top.
        const float tl[2] = {crop[0], crop[1]}, tr[2] = {crop[2], crop[3]}, bl[2] = {crop[4], crop[5]}, br[2] = {crop[6], crop[7]};
        int triangles = 0;
        const auto flush = [&] {
            if (triangles == 0) return;
            if (embedded) {
                embedded->drawVertices(positions.data(), 3, tcoords.data(), GL_TRIANGLES, 3 * triangles, this);
                // The embedded effect has drawn with its own state, so this effect's attributes
                // are set up again for the next batch.
                loadAttribs();
            } else {
                const GLint position = shader()->attributeWithNameQuiet("position");
                const GLint tcoord = shader()->attributeWithNameQuiet("tcoord");
                glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, positions.data());
                if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords.data());
                glDrawArrays(GL_TRIANGLES, 0, 3 * triangles);
            }
            triangles = 0;
        };
        for (int index = group; grouper.nextPanel(index);) {
            const MazeWall& wall = walls_[std::size_t(index)];
            const float x1 = float(wall.x1), y1 = float(wall.y1), x2 = float(wall.x2), y2 = float(wall.y2);
            const float corners[6][3] = {{x1, y1, top}, {x1, y1, 0}, {x2, y2, top}, {x1, y1, 0}, {x2, y2, top}, {x2, y2, 0}};
            const float* t[6] = {tl, bl, tr, bl, tr, br};
            for (int v = 0; v < 6; ++v) {
                // Three vertices a triangle, three floats a vertex: with 2 triangles stored, the
                // next wall starts at float 18, and at 12 in tcoords.
                const auto at = std::size_t(3 * triangles) * 3 + std::size_t(v) * 3;
                std::copy(corners[v], corners[v] + 3, positions.begin() + std::ptrdiff_t(at));
                const auto tat = std::size_t(3 * triangles) * 2 + std::size_t(v) * 2;
                tcoords[tat] = t[v][0];
                tcoords[tat + 1] = t[v][1];
            }
            triangles += 2;
            if (triangles >= trianglesABatch) flush();
        }
        flush();
    }
}

void MazeEffect::draw() {
    if (!shader()) return;
    {
        std::lock_guard guard(lock_);
        loadAttribs();
        dealEffects();
        // Walls are drawn by group and not by distance, so the depth test decides which one hides
        // another. It is switched off again for whatever draws next.
        enableDepthTest();
        drawWalls();
        glDisable(GL_DEPTH_TEST);
    }
    update();
}

// Callers check first that the square ahead is open; the bounds 0 to 1 let the step cover just
// that one.
void MazeEffect::startStep() {
    // The step goes the way the viewer faces now, whatever the last drag's heading was.
    int dx = 0, dy = 0;
    heading(rotation_, dx, dy);
    moveDx_ = float(dx);
    moveDy_ = float(dy);
    moving_ = true;
    moveSpeed_ = stepSpeed;
    moveStep_ = 0.001f;
    moveMin_ = 0;
    moveMax_ = 1;
}

void MazeEffect::autoWalk() {
    int dx = 0, dy = 0;
    // Follows the wall on one side: turn to rotation_ + 1 if that way is open, else go ahead, else
    // turn the other way. Right after a turn the side is not tested, because it may be the square
    // just left, and the walk would turn back. A dead end takes two turns.
    if (!justRotated_) {
        heading(rotation_ + 1, dx, dy);
        if (canMovePx(locationX_, locationY_, dx, dy)) {
            rotating_ = true;
            rotationSpeed_ = turnSpeed;
            rotation_ += 0.001f;
            return;
        }
        heading(rotation_, dx, dy);
        if (!canMovePx(locationX_, locationY_, dx, dy)) {
            rotating_ = true;
            rotationSpeed_ = -turnSpeed;
            rotation_ -= 0.001f;
            return;
        }
        justRotated_ = true;
    }
    heading(rotation_, dx, dy);
    if (canMovePx(locationX_, locationY_, dx, dy)) startStep();
    else justRotated_ = false;
}

void MazeEffect::turn(float dt) {
    const float r = rotation_ + rotationSpeed_ * dt;
    float whole = 0;
    // Stops on the quarter turn: from 0.95 at speed 3 a frame of 0.1 s would reach 1.25, and
    // rotation_ becomes 1. At speed 0, under a resting finger, the turn stays unfinished.
    if (rotationSpeed_ != 0 && crossedWhole(rotation_, r, rotationSpeed_, whole)) {
        rotation_ = whole;
        rotating_ = false;
        return;
    }
    rotation_ = r;
}

void MazeEffect::walk(float dt) {
    float s = moveStep_ + dt * moveSpeed_;
    float whole = 0;
    bool ended = false;
    if (moveSpeed_ != 0 && crossedWhole(moveStep_, s, moveSpeed_, whole)) {
        s = whole;
        ended = true;
    }
    // Needed besides the whole-number test: a drag can leave the step exactly at moveMax_, say 3,
    // and a glide onwards would aim for 4. The clamp holds it at 3 and ends the move.
    if (s <= float(moveMin_) || s >= float(moveMax_)) {
        s = std::clamp(s, float(moveMin_), float(moveMax_));
        ended = ended || moveSpeed_ != 0;
    }
    moveStep_ = s;
    if (ended) {
        moving_ = false;
        // Whole squares: cos and sin of a quarter turn are not exactly 0 and 1.
        locationX_ += int(std::lround(moveStep_ * moveDx_));
        locationY_ += int(std::lround(moveStep_ * moveDy_));
        moveStep_ = 0;
    }
    setViewpoint();
}

void MazeEffect::update() {
    std::lock_guard guard(lock_);
    const float dt = std::min(this->dt(), maxStep);
    if (automoving_ && !rotating_ && !moving_) autoWalk();
    // Set after autoWalk has read the old value and before turn can clear rotating_, so the frame
    // after a finished turn still sees it.
    justRotated_ = rotating_;
    if (rotating_) turn(dt);
    if (moving_) walk(dt);
}

void MazeEffect::tapAtPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    automoving_ = false;
    lastPoint_ = point;
    // Freezes a glide without clearing its flag, so that the drag takes over the same turn or step
    // where it stands.
    moveSpeed_ = rotationSpeed_ = 0;
    if (!moving_ && !rotating_) {
        rotation_ = std::round(rotation_);
        moveStep_ = 0;
    }
}

void MazeEffect::dragToPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    const float dx = point.x - lastPoint_.x, dy = point.y - lastPoint_.y;
    if (!moving_ && !rotating_) {
        if (dx == 0 && dy == 0) return;
        // The first movement fixes the axis until the motion ends: mostly sideways turns, anything
        // else walks. One unit of drag makes a quarter turn or 0.7 of a square.
        if (std::fabs(dx) > std::fabs(dy)) {
            rotating_ = true;
        } else {
            int hx = 0, hy = 0;
            heading(rotation_, hx, hy);
            moveDx_ = float(hx);
            moveDy_ = float(hy);
            moving_ = true;
            setMoveBounds();
        }
    }
    lastPoint_ = point;
    if (rotating_) {
        rotation_ -= dx;
    } else if (moving_) {
        moveStep_ = std::clamp(moveStep_ - 0.7f * dy, float(moveMin_), float(moveMax_));
        setViewpoint();
    }
}

void MazeEffect::dragDoneWithDx(float vx, float vy) {
    std::lock_guard guard(lock_);
    if (rotating_) {
        rotationSpeed_ = -vx;
        // A slow release settles on the nearest quarter turn: 1.3 goes back to 1 and 1.7 on to 2.
        // A faster flick keeps its own direction.
        if (std::fabs(vx) < glideSpeed) rotationSpeed_ = std::round(rotation_) < rotation_ ? -glideSpeed : glideSpeed;
    } else if (moving_) {
        moveSpeed_ = -0.7f * vy;
        // A slow walk keeps its direction instead of seeking the nearest square, and a release at
        // rest glides forward.
        if (std::fabs(moveSpeed_) < glideSpeed) moveSpeed_ = moveSpeed_ < 0 ? -glideSpeed : glideSpeed;
    }
}

std::string MazeEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    int dx = 0, dy = 0;
    heading(rotation_, dx, dy);
    return GameStateLine()
        .number("x", locationX_)
        .number("y", locationY_)
        .decimal("rotation", rotation_)
        .decimal("step", moveStep_)
        .flag("ahead", canMovePx(locationX_, locationY_, dx, dy))
        .flag("auto", automoving_)
        .number("walls", int(walls_.size()))
        .text();
}
