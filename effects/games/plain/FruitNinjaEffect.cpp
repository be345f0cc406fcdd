/*
 * Throws discs showing pictures up through the field, where a stroke cuts them into halves with a
 * spray of dots, or sets off a bomb. Discs, halves and dot groups live in fixed sets of slots
 * whose active flag marks them as in use; a full set takes nothing new. draw moves and paints all
 * three, so motion advances only with frames. A stroke begins in tapAtPoint, which records its
 * start, and goes on in dragToPoint, which looks for discs near its ends and calls slice. Touches
 * and motion share field coordinates, which loadMvpMatrix lays sideways on a tall view.
 */
#include "effects/games/plain/FruitNinjaEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/color/ColorMatrix.h"
#include "effects/games/GameStateLine.h"
#include "effects/games/plain/DriverRanges.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(FruitNinjaEffect, DirectionsEffect);

using fruitninja::Fruit;
using fruitninja::Piece;
using fruitninja::SplatterGroup;

namespace {

constexpr float pi = float(M_PI);
constexpr int discRim = 33;
constexpr int halfRim = 32;
constexpr float bombChance = 0.04f;
constexpr float splatterSeconds = 1, bombSplatterSeconds = 3;
constexpr int bombBursts = 5;

} // namespace

FruitNinjaEffect::FruitNinjaEffect() = default;
FruitNinjaEffect::~FruitNinjaEffect() = default;

// The factors fit a gravity of 4: a rise of h - y then needs vy * vy = 8 * (h - y), and the disc
// is back at its starting height after vy / 2 seconds, at xTarget. From (0, -1.5) with h = 0.5 and
// xTarget = 1, vy is 4, the flight takes 2 seconds and vx is 0.5. h must lie above fruit.y, or the
// root is zero or undefined.
void FruitNinjaEffect::aim(Fruit& fruit, float xTarget, float h) {
    fruit.vy = std::sqrt(8 * (h - fruit.y));
    fruit.vx = (xTarget - fruit.x) / (fruit.vy / 2);
}

// Remainders 0 to 5 stand as they are and 6 to 14 become 1, so ten of the fifteen give a single
// disc: 17 gives 2, 23 gives 1, and 15 gives an empty volley.
int FruitNinjaEffect::volleySize(int random) {
    const int n = random % 15;
    return n > 5 ? 1 : n;
}

// The disc program takes the colour matrix that turns bombs into negatives. Without dots_ the game
// still runs and drawSplatter paints nothing.
void FruitNinjaEffect::createShader() {
    setShader(Shader::swapColorsShader());
    dots_ = Shader::shaderWithName("FruitParticles");
}

void FruitNinjaEffect::loadMvpMatrix() {
    const platform::Size s = size();
    // The width test also keeps the division below from a zero.
    tall_ = s.height > s.width && s.width > 0;
    if (!tall_) {
        StandardEffect::loadMvpMatrix();
        return;
    }
    // The field's x runs up the view, its y across.
    const float x = s.height / s.width, y = 1;
    setExtents(x, y);
    Mat4 m = mat4Identity();
    // Column-major, so m[4] sends the field's y across the view and m[1] sends its x up it. On a
    // 100 x 200 view x is 2, and the field corner (2, 1) lands on clip (1, 1) before the flip.
    m[0] = 0;
    m[5] = 0;
    m[4] = 1 / y;
    m[1] = 1 / x;
    setMvpMatrix(m);
    flipYMatrix();
}

platform::Point FruitNinjaEffect::fieldPoint(platform::Point point) const {
    // Touches arrive in the view's extents (maxX across it, maxY up it); up the view is the field's
    // x, so both are rescaled onto the field as they are exchanged.
    if (!tall_) return point;
    // With maxX() = 2 a touch at (2, 0.5), on the right edge, becomes (1, 1): half way from the
    // middle to the end of the field's x, and at the top of its y.
    return {point.y * maxX(), point.x / maxX()};
}

void FruitNinjaEffect::throwFruit(Fruit& fruit) {
    fruit.r = 0.1f + 0.4f * randomFloat();
    fruit.x = (maxX() - fruit.r) * 2 * (randomFloat() - 0.5f);
    // Only 0.01 above the line at which drawFruits retires a disc, so it starts below the view and
    // its first step upwards keeps it active.
    fruit.y = -0.49f - maxY();
    fruit.z = randomFloat();
    fruit.bomb = randomFloat() < bombChance;
    fruit.texture = randomNext();
    // A bomb's size, depth and picture replace the random ones before the aim is taken, since the
    // target and the height below depend on r.
    if (fruit.bomb) {
        fruit.r = 0.3f;
        fruit.z = -0.1f;
        fruit.texture = 0;
    }
    const float xTarget = (maxX() - fruit.r) * 2 * (randomFloat() - 0.5f);
    // Taking r off leaves room for the disc's edge at the top of its flight.
    const float h = (maxY() - fruit.r) * randomFloat();
    aim(fruit, xTarget, h);
    fruit.rotation = 2 * pi * randomFloat();
    fruit.vrotation = 8 * (randomFloat() - 0.5f);
    fruit.active = true;
}

void FruitNinjaEffect::throwVolley() {
    if (bombActive_ || t() < fruitTimer_) return;
    int thrown = 0;
    for (int i = 0; i < fruitLaunchCount_; ++i) {
        const auto free = std::find_if(fruits_.begin(), fruits_.end(), [](const Fruit& f) { return !f.active; });
        if (free == fruits_.end()) break;
        throwFruit(*free);
        ++thrown;
    }
    ++volleys_[std::size_t(thrown)];
    fruitLaunchCount_ = volleySize(randomNext());
    // The pause belongs to the next volley: four discs wait 2 seconds, while an empty one waits
    // for nothing and the following frame picks a new size.
    fruitTimer_ = t() + 0.5f * float(fruitLaunchCount_);
}

// GL reads from the caller's memory here, so the arrays must live until the call returns and no
// array buffer may be bound. The method neither selects the program nor enables the attributes;
// draw calls loadAttribs first.
void FruitNinjaEffect::drawFan(const float* positions, const float* tcoords, int count) {
    Shader& program = *shader();
    const GLint position = program.attributeWithNameQuiet("position");
    const GLint tcoord = program.attributeWithNameQuiet("tcoord");
    if (position < 0) return;
    glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, positions);
    if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, count);
}

void FruitNinjaEffect::drawFruits() {
    Shader& program = *shader();
    for (Fruit& fruit : fruits_) {
        if (!fruit.active) continue;
        float crop[8];
        selectTextureForShader(&program, fruit.texture, crop, 1);
        // Kept from before the move, so the disc is painted where it stood when the frame began.
        const float x = fruit.x, y = fruit.y;
        fruit.x += dt() * fruit.vx;
        fruit.y += dt() * fruit.vy;
        fruit.vy -= gravity * dt();
        fruit.rotation += dt() * fruit.vrotation;
        if (fruit.y < -0.5f - maxY()) {
            fruit.active = false;
            continue;
        }
        uploadColorMatrix(program, fruit.bomb ? negativeColorMatrix() : identityColorMatrix());
        // Half the crop's width and height, given a crop centred on 0.5: an edge at 0.75 gives U =
        // 0.25.
        const float U = crop[2] - 0.5f, V = crop[7] - 0.5f;
        std::array<float, 3 * (discRim + 1)> positions{};
        std::array<float, 2 * (discRim + 1)> tcoords{};
        positions[0] = x;
        positions[1] = y;
        positions[2] = fruit.z;
        tcoords[0] = tcoords[1] = 0.5f;
        for (int k = 0; k < discRim; ++k) {
            const float a = float(k) * pi / 16;
            const auto v = std::size_t(k + 1);
            positions[3 * v] = x + fruit.r * std::cos(a);
            positions[3 * v + 1] = y + fruit.r * std::sin(a);
            positions[3 * v + 2] = fruit.z;
            tcoords[2 * v] = 0.5f + U * std::cos(a - fruit.rotation);
            tcoords[2 * v + 1] = 0.5f + V * std::sin(a - fruit.rotation);
        }
        drawFan(positions.data(), tcoords.data(), discRim + 1);
    }
}

// A half's rotation stays as it was at the cut, so both go on showing the parts of the picture
// they had in the disc. Bombs leave no halves, so one identity matrix serves the whole loop.
void FruitNinjaEffect::drawPieces() {
    Shader& program = *shader();
    uploadColorMatrix(program, identityColorMatrix());
    for (Piece& piece : pieces_) {
        if (!piece.active) continue;
        float crop[8];
        selectTextureForShader(&program, piece.texture, crop, 1);
        piece.x += dt() * piece.vx;
        piece.y += dt() * piece.vy;
        piece.vy -= gravity * dt();
        if (piece.y < -0.5f - maxY()) {
            piece.active = false;
            continue;
        }
        const float U = crop[2] - 0.5f, V = crop[7] - 0.5f;
        std::array<float, 3 * (halfRim + 1)> positions{};
        std::array<float, 2 * (halfRim + 1)> tcoords{};
        for (int k = 0; k < halfRim; ++k) {
            // Dividing by halfRim - 1 puts the last point on angle2 itself, so the two halves meet
            // at the ends of the cut.
            const float a = piece.angle1 + (piece.angle2 - piece.angle1) * float(k) / float(halfRim - 1);
            const auto v = std::size_t(k + 1);
            positions[3 * v] = piece.x + piece.r * std::cos(a);
            positions[3 * v + 1] = piece.y + piece.r * std::sin(a);
            positions[3 * v + 2] = piece.z;
            tcoords[2 * v] = 0.5f + U * std::cos(a - piece.rotation);
            tcoords[2 * v + 1] = 0.5f + V * std::sin(a - piece.rotation);
        }
        // The fan starts at the middle of the cut edge.
        const std::size_t last = halfRim;
        for (std::size_t c = 0; c < 3; ++c) positions[c] = (positions[3 + c] + positions[3 * last + c]) / 2;
        for (std::size_t c = 0; c < 2; ++c) tcoords[c] = (tcoords[2 + c] + tcoords[2 * last + c]) / 2;
        drawFan(positions.data(), tcoords.data(), halfRim + 1);
    }
}

void FruitNinjaEffect::drawSplatter() {
    if (!dots_) return;
    Shader& program = *dots_;
    loadAttribsForShader(program);
    glUniform1f(program.uniformWithNameQuiet("scale"), 0.2f);
    const GLint position = program.attributeWithNameQuiet("position");
    const GLint tcoord = program.attributeWithNameQuiet("tcoord");
    const GLint dotSize = program.attributeWithNameQuiet("dotSize");
    if (position < 0) return;
    for (SplatterGroup& group : sgroups_) {
        if (!group.active) continue;
        if (t() > group.expires) {
            group.active = false;
            continue;
        }
        float crop[8];
        selectTextureForShader(&program, group.texture, crop, 1);
        uploadColorMatrix(program, group.bomb ? negativeColorMatrix() : identityColorMatrix());
        std::array<float, 3 * SplatterGroup::dots> positions{};
        std::array<float, 2 * SplatterGroup::dots> tcoords{};
        std::array<float, SplatterGroup::dots> sizes{};
        for (std::size_t i = 0; i < group.splatter.size(); ++i) {
            auto& dot = group.splatter[i];
            positions[3 * i] = dot.x;
            positions[3 * i + 1] = dot.y;
            // Shifted a little in depth so that the dots do not tie with the halves cut at the
            // same z.
            positions[3 * i + 2] = dot.z - 0.0001f;
            tcoords[2 * i] = dot.tx;
            tcoords[2 * i + 1] = dot.ty;
            sizes[i] = clampedPointSize(dot.r * scaleFactor());
            dot.x += dt() * dot.vx;
            dot.y += dt() * dot.vy;
            dot.vy -= gravity * dt();
        }
        glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, positions.data());
        if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords.data());
        if (dotSize >= 0) {
            glEnableVertexAttribArray(GLuint(dotSize));
            glVertexAttribPointer(GLuint(dotSize), 1, GL_FLOAT, GL_FALSE, 0, sizes.data());
        }
        glDrawArrays(GL_POINTS, 0, SplatterGroup::dots);
    }
    // Left on, the array would feed the next program's attribute of that index from this stack.
    if (dotSize >= 0) glDisableVertexAttribArray(GLuint(dotSize));
}

void FruitNinjaEffect::draw() {
    if (!shader()) return;
    if (bombActive_) {
        // Must come before the steps that read dt(), so that discs, halves and dots all slow down
        // together. No volley is thrown until bombActive_ is cleared.
        if (t() - bombExploded_ < bombSeconds) setDt(dt() / 2);
        else bombActive_ = false;
    }
    loadAttribs();
    enableDepthTest();
    throwVolley();
    drawFruits();
    drawPieces();
    drawSplatter();
    glDisable(GL_DEPTH_TEST);
}

void FruitNinjaEffect::tapAtPoint(platform::Point point) {
    dismissDirections();
    EffectSceneServices::current()->disableUI(*this);
    dragPoint_ = fieldPoint(point);
}

SplatterGroup* FruitNinjaEffect::freeSplatterGroup() {
    const auto free = std::find_if(sgroups_.begin(), sgroups_.end(), [](const SplatterGroup& g) { return !g.active; });
    return free == sgroups_.end() ? nullptr : &*free;
}

void FruitNinjaEffect::slice(Fruit& fruit, int, float a, float b) {
    if (fruit.bomb) {
        explodeBomb(fruit);
        return;
    }
    Piece* halves[2] = {nullptr, nullptr};
    int found = 0;
    for (Piece& piece : pieces_)
        if (!piece.active && found < 2) halves[found++] = &piece;
    // Without two free halves the disc stays whole.
    if (found < 2) return;
    // At right angles to direction a, 0.6 units a second each way: for a = 0 and b = pi the first
    // half, the upper arc, gains 0.6 in vy and the second loses 0.6.
    const float s[2] = {0.6f * std::sin(a), -0.6f * std::cos(a)};
    for (int i = 0; i < 2; ++i) {
        Piece& half = *halves[i];
        half.x = fruit.x;
        half.y = fruit.y;
        half.z = fruit.z;
        half.r = fruit.r;
        half.rotation = fruit.rotation;
        half.texture = fruit.texture;
        const float sign = i == 0 ? -1.0f : 1.0f;
        half.vx = fruit.vx + sign * s[0];
        half.vy = fruit.vy + sign * s[1];
        half.active = true;
    }
    // Both arcs run upwards and together make the full circle, the end being raised by a turn
    // where needed: a = 3 and b = 1 give 3 to 7.28 and 1 to 3.
    halves[0]->angle1 = a;
    halves[0]->angle2 = b < a ? b + 2 * pi : b;
    halves[1]->angle1 = b;
    halves[1]->angle2 = a < b ? a + 2 * pi : a;
    fruit.active = false;
    ++cuts_;
    SplatterGroup* group = freeSplatterGroup();
    // The cut stands even when no group is free; only the spray is missing.
    if (!group) return;
    group->active = true;
    group->bomb = false;
    group->texture = fruit.texture;
    group->expires = t() + splatterSeconds;
    for (int i = 0; i < SplatterGroup::dots; ++i) {
        auto& dot = group->splatter[std::size_t(i)];
        const float along = fruit.r * 2 * (randomFloat() - 0.5f);
        dot.x = fruit.x + along * std::cos(a);
        dot.y = fruit.y + along * std::sin(a);
        dot.z = fruit.z;
        if (i < SplatterGroup::dots / 2) {
            // Half of the large dots' speed comes from this fixed push of 1.5 * 2 = 3 units a
            // second, directed away from angle a along the cut; the random part only spreads them.
            // The small dots have no such push.
            dot.vx = (-1.5f * std::cos(a) + (randomFloat() - 0.5f)) * 2;
            dot.vy = (-1.5f * std::sin(a) + (randomFloat() - 0.5f)) * 2;
            dot.r = 8;
        } else {
            dot.vx = (randomFloat() - 0.5f) * 5;
            dot.vy = (randomFloat() - 0.5f) * 5;
            dot.r = 3;
        }
        dot.tx = randomFloat();
        dot.ty = randomFloat();
    }
}

void FruitNinjaEffect::explodeBomb(Fruit& fruit) {
    fruit.active = false;
    bombExploded_ = t();
    // Set before the bursts, because running out of groups returns early and the slow motion must
    // begin all the same.
    bombActive_ = true;
    for (int burst = 0; burst < bombBursts; ++burst) {
        SplatterGroup* group = freeSplatterGroup();
        if (!group) return;
        group->active = true;
        group->bomb = true;
        group->texture = fruit.texture;
        group->expires = t() + bombSplatterSeconds;
        for (int i = 0; i < SplatterGroup::dots; ++i) {
            auto& dot = group->splatter[std::size_t(i)];
            const bool large = i < SplatterGroup::dots / 2;
            const float m = large ? 6.0f : 10.0f;
            dot.x = fruit.x;
            dot.y = fruit.y;
            dot.z = fruit.z;
            dot.vx = (randomFloat() - 0.5f) * m;
            dot.vy = (randomFloat() - 0.5f) * m;
            dot.r = large ? 12.0f : 6.0f;
            dot.tx = randomFloat();
            dot.ty = randomFloat();
        }
    }
}

void FruitNinjaEffect::dragToPoint(platform::Point point) {
    // Tested once for the whole stroke, so a step that sets off a bomb still cuts the other discs
    // within reach.
    if (bombActive_) return;
    const platform::Point p = fieldPoint(point);
    for (std::size_t i = 0; i < fruits_.size(); ++i) {
        Fruit& fruit = fruits_[i];
        if (!fruit.active) continue;
        const bool near = std::hypot(p.x - fruit.x, p.y - fruit.y) < cutReach ||
                          std::hypot(dragPoint_.x - fruit.x, dragPoint_.y - fruit.y) < cutReach;
        if (!near) continue;
        const float a = std::atan2(p.y - fruit.y, p.x - fruit.x);
        float b = std::atan2(dragPoint_.y - fruit.y, dragPoint_.x - fruit.x);
        if (std::fabs(b - a) < pi) b = std::fmod(b + pi, 2 * pi);
        slice(fruit, int(i), a, b);
    }
    // Updated after the loop, because all discs are compared with the same previous point. It
    // becomes the start of the next step.
    dragPoint_ = p;
}

std::string FruitNinjaEffect::stateDescription() const {
    const auto count = [](const auto& slots) {
        return int(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s.active; }));
    };
    std::vector<float> positions;
    std::vector<int> xrays;
    for (const Fruit& fruit : fruits_)
        if (fruit.active) {
            // Three numbers a disc, against one flag in xrays, both in slot order so that the
            // lists can be matched.
            positions.insert(positions.end(), {fruit.x, fruit.y, fruit.r});
            xrays.push_back(fruit.bomb ? 1 : 0);
        }
    return GameStateLine()
        .number("discs", count(fruits_))
        .decimals("positions", positions)
        .list("xrays", xrays)
        .number("halves", count(pieces_))
        .number("cuts", cuts_)
        .number("splatter", count(sgroups_))
        .flag("bomb", bombActive_)
        .number("volley", fruitLaunchCount_)
        .text();
}
