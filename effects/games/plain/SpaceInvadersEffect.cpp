/*
 * Runs a shooting game in which a block of picture tiles marches down on a gun behind four shields
 * that can be shot away. Each draw call first paints the state left by the previous frame, then
 * moves the block, the gun and the shots, and last starts a new round if one is due and grows the
 * shields. Touches only set goals and flags, which draw picks up. The shields live in a byte mask
 * that is both the collision map and the texture they are drawn through. Outside interactive use
 * the gun steers and fires by itself.
 */
#include "effects/games/plain/SpaceInvadersEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "effects/games/plain/DriverRanges.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/layers/Background.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAnimator.h"

VANTOR_REGISTER_CLASS(SpaceInvadersEffect, StandardEffect);

using invaders::Shot;

namespace {

// The field runs from -1 to 1 across and from -1.5 to 1.5 upwards, so the invaders come down
// through falling y and the gun sits near -1.5.
constexpr float fieldHalfHeight = 1.5f;
constexpr float shieldBottom = -0.9f, shieldTop = -0.6f;
constexpr float shieldBuildSeconds = 3;
constexpr float deathSeconds = 4;
constexpr float playerShotSpeed = 4;
constexpr float invaderShotSpeed = -1;
// An invader's shape on screen, for its picture's crop.
constexpr float invaderAspect = 0.8556149f;
constexpr int shieldCount = 4;
// Indices into labels_; they must keep the order of the texts in createUIInView.
constexpr int leftLabel = 0, rightLabel = 1, fireLabel = 2;
constexpr double fadeSeconds = 0.5;

// Both columns belong to the shield, so each is 35 columns wide at a pitch of 50: shield 1 covers
// columns 57 to 91.
int shieldFirstColumn(int k) { return 7 + 50 * k; }
int shieldLastColumn(int k) { return 41 + 50 * k; }

// Values outside the mask land on its edge cell, so callers need to rule out shapes that miss the
// mask altogether.
int clampedCell(float value, int count) { return std::clamp(int(value), 0, count - 1); }

} // namespace

SpaceInvadersEffect::SpaceInvadersEffect() = default;
SpaceInvadersEffect::~SpaceInvadersEffect() = default;

// Particle groups carry the row as their id, so the fragments of a burst invader get the same tint
// as the row it stood in.
ColorMatrix SpaceInvadersEffect::rowTint(int row) {
    if (row == 1 || row == 2) return pushedColorMatrix(1, 0.6f, 0.6f);
    if (row == 3 || row == 4) return pushedColorMatrix(0.6f, 1, 0.6f);
    return identityColorMatrix();
}

// The fewer are left, the faster they go: 50 invaders move at 0.05 units a second, 5 at 0.5 and
// the last one at 2.5. Zero is caught to avoid dividing by it.
float SpaceInvadersEffect::blockSpeed(int invadersLeft) { return invadersLeft > 0 ? 2.5f / float(invadersLeft) : 0; }

void SpaceInvadersEffect::loadMvpMatrix() {
    setExtents(1, fieldHalfHeight);
    Mat4 m = mat4Identity();
    const platform::Size s = size();
    if (s.width <= 0 || s.height >= s.width) {
        m[0] = 1;
        m[5] = 1 / fieldHalfHeight;
        aspectAdjust_ = s.width > 0 ? (s.height / s.width) / fieldHalfHeight : 1;
    } else {
        // In a wide view the field becomes a column in the middle, half as wide as the view is
        // high: at 800 by 400 the scale is 0.25, so x from -1 to 1 covers 200 of the 800.
        m[0] = s.height / (2 * s.width);
        m[5] = 2.0f / 3;
        aspectAdjust_ = fieldHalfHeight;
    }
    // tapAtPoint divides by this scale to turn a touch back into a field position.
    xScale_ = m[0];
    setMvpMatrix(m);
    flipYMatrix();
}

// Must run after every change to array_: the speed of the block and the columns that touch the
// field's edges come from these results. With nobody left both columns are -1, and moveBlock
// returns before using them for its sideways step.
void SpaceInvadersEffect::countInvaders() {
    invadersLeft_ = 0;
    firstFullColumn_ = lastFullColumn_ = -1;
    for (int c = 0; c < columns; ++c) {
        const int alive = int(std::count(array_[std::size_t(c)].begin(), array_[std::size_t(c)].end(), true));
        invadersLeft_ += alive;
        if (alive == 0) continue;
        if (firstFullColumn_ < 0) firstFullColumn_ = c;
        lastFullColumn_ = c;
    }
}

void SpaceInvadersEffect::startGame() {
    // The block starts 2 units above the field's top edge, and arrayYMove_ brings it down to 1.5.
    // While starting_ is set it sinks at one unit a second whatever the number of invaders, so the
    // entry takes two seconds.
    arrayX_ = -0.676f;
    arrayY_ = 3.5f;
    arrayDirX_ = 1;
    arrayYMove_ = 2;
    starting_ = true;
    playerTakeShot_ = false;
    for (auto& column : array_) column.fill(true);
    countInvaders();
    playerLost_ = false;
    for (auto& row : shields_) row.fill(0);
    // An emptied mask and a timer at zero make buildShields grow the shields afresh. Shots in
    // flight and a running deathTimer_ are left as they are.
    rebuildShieldsTimer_ = 0;
}

void SpaceInvadersEffect::setup() {
    StandardEffect::setup();
    shieldsTexture_ = Texture::cachedTexture();
    partSystem_.setDelegate(this);
    partSystem_.setShader(dots_);
    startGame();
}

std::shared_ptr<Background> SpaceInvadersEffect::defaultBackground() {
    return Background::backgroundByClassName("SpaceBackground");
}

void SpaceInvadersEffect::createShader() {
    setShader(Shader::swapColorsShader());
    plainColor_ = Shader::plainColorShader();
    shieldShader_ = Shader::shaderWithName("SpaceInvadersShields");
    dots_ = Shader::shaderWithName("BreakoutParticles");
    // The particle system keeps its own reference to the shader, so it has to be told whenever
    // dots_ is replaced.
    partSystem_.setShader(dots_);
}

void SpaceInvadersEffect::preload() {
    StandardEffect::preload();
    for (const auto& program : {plainColor_, shieldShader_, dots_})
        if (program) preloadShader(*program);
}

bool SpaceInvadersEffect::needsPreload() {
    return StandardEffect::needsPreload() || (shieldShader_ && !shieldShader_->drawnWith()) || (dots_ && !dots_->drawnWith());
}

void SpaceInvadersEffect::destroyShip() {
    deathTimer_ = deathSeconds;
    const float cx = gun_.x, cy = (gun_.y1 + gun_.y2) / 2;
    const float now = t();
    // Group -1 stands for no row, so prepareToDrawParticleGroupWithId leaves these fragments
    // untinted.
    partSystem_.createParticleGroupWithId(-1, 400, [&](Particle& p, int) {
        p.x = cx;
        p.y = cy;
        p.tx = randomFloat();
        p.ty = randomFloat();
        p.endTime = now + 2 + 2 * randomFloat();
        const float a = 2 * float(M_PI) * randomFloat(), s = 0.5f * randomFloat();
        p.vx = 5 * s * std::cos(a);
        // The added 0.4 lifts the burst: the factor runs from -0.6 to 1.4, so more fragments fly
        // up than down.
        p.vy = 4 * s * (std::sin(a) + 0.4f);
    });
}

void SpaceInvadersEffect::eraseShieldRect(const platform::Rect& rect) {
    // Without this test clampedCell would pull a rectangle above or below the band onto the mask's
    // edge row and wipe cells it never touched.
    if (rect.maxY() < shieldBottom || rect.minY() > shieldTop) return;
    const float perColumn = maskColumns / (2 * maxX()), perRow = maskRows / (shieldTop - shieldBottom);
    const int left = clampedCell((rect.minX() + maxX()) * perColumn, maskColumns);
    const int right = clampedCell((rect.maxX() + maxX()) * perColumn, maskColumns);
    const int bottom = clampedCell((rect.minY() - shieldBottom) * perRow, maskRows);
    const int top = clampedCell((rect.maxY() - shieldBottom) * perRow, maskRows);
    for (int row = bottom; row <= top; ++row)
        for (int column = left; column <= right; ++column) shields_[std::size_t(row)][std::size_t(column)] = 0;
}

// Tests the one mask column under the shot over all rows the shot spans. Cells it meets are
// cleared at once; if none is solid the result is false and the shot flies on, so it can pass
// through holes made earlier.
bool SpaceInvadersEffect::hitShield(const Shot& shot) {
    const float perRow = maskRows / (shieldTop - shieldBottom);
    const int column = clampedCell((shot.x + maxX()) * maskColumns / (2 * maxX()), maskColumns);
    // The shot's rows reach past the mask when it pokes out of the band.
    const int first = clampedCell((shot.y - shieldBottom) * perRow, maskRows);
    const int last = clampedCell((shot.y + shot.h - shieldBottom) * perRow, maskRows);
    int firstHit = -1, lastHit = -1;
    for (int row = first; row <= last; ++row) {
        auto& cell = shields_[std::size_t(row)][std::size_t(column)];
        if (!cell) continue;
        cell = 0;
        if (firstHit < 0) firstHit = row;
        lastHit = row;
    }
    if (firstHit < 0) return false;
    // The crater sits in the middle of the solid cells met, not of the shot: hits from row 4 to
    // row 8 centre it on row 6.
    const int centre = (firstHit + lastHit) / 2;
    // A ragged crater: the checkerboard of the 7 x 7 block round the hit and its middle, clipped
    // to the mask.
    for (int j = -3; j <= 3; ++j)
        for (int k = -3; k <= 3; ++k) {
            const int c = column + j, r = centre + k;
            if (c < 0 || c >= maskColumns || r < 0 || r >= maskRows) continue;
            // Cells within a squared distance of 5 always go, such as offset (2, 1). Farther ones,
            // such as (2, 2) with 8, go only where column plus row is odd, which frays the rim.
            if ((c + r) % 2 == 1 || j * j + k * k <= 5) shields_[std::size_t(r)][std::size_t(c)] = 0;
        }
    return true;
}

void SpaceInvadersEffect::burstInvader(int column, int row) {
    float crop[8];
    selectTextureForShader(dots_.get(), row, crop, aspectAdjust_ * invaderAspect);
    const float left = arrayX_ + columnPitch * float(column), top = arrayY_ - rowPitch * float(row);
    const float now = t();
    // The hundred particles form a 10 by 10 grid over the invader, each starting with the piece of
    // the picture at its place: index 37 is column 3, row 7 from the top.
    partSystem_.createParticleGroupWithId(row, 100, [&](Particle& p, int index) {
        const int i = index / 10, k = index % 10;
        const float fi = float(i) / 10, fk = float(k) / 10;
        p.x = left + 0.0187f * float(i);
        p.y = top - 0.016f * float(k);
        p.tx = crop[0] + (crop[6] - crop[0]) * fi;
        p.ty = crop[1] + (crop[7] - crop[1]) * fk;
        p.endTime = now + randomFloat();
        // The speed points away from the middle of the grid, with a little noise, so the picture
        // flies apart outwards; the minus sign below is there because k counts downwards while y
        // grows upwards.
        p.vx = (fi - 0.5f) * 0.6f + (randomFloat() - 0.5f) * 0.2f;
        p.vy = (fk - 0.5f) * -0.6f + (randomFloat() - 0.5f) * 0.2f;
    });
}

void SpaceInvadersEffect::hitBlock(Shot& shot) {
    const float d = shot.x - arrayX_, e = arrayY_ - shot.y;
    // Negative distances must go before the conversion to int, which cuts towards zero and would
    // count a shot just left of or above the block as column or row 0.
    if (d < 0 || e < 0) return;
    const int column = int(d / columnPitch), row = int(e / rowPitch);
    if (column >= columns || row >= rows) return;
    // The remainder within a cell tells the invader from the gap beside or below it, so shots in
    // the gaps fly on.
    if (std::fmod(d, columnPitch) > invaderWidth || std::fmod(e, rowPitch) > invaderHeight) return;
    if (!invader(column, row)) return;
    setInvader(column, row, false);
    shot.active = false;
    burstInvader(column, row);
    // Updates the speed and the outer columns, and lets draw see when the last invader has gone.
    countInvaders();
}

void SpaceInvadersEffect::hitGun(Shot& shot) {
    if (deathTimer_ > 0 || playerLost_) return;
    // A hit needs the shot within the gun's half width and its span from y to y + h overlapping
    // the gun's body from y2 to y1; the pointed top is not counted.
    if (std::fabs(shot.x - gun_.x) > gun_.r || shot.y > gun_.y1 || shot.y + shot.h < gun_.y2) return;
    shot.active = false;
    destroyShip();
}

// The order matters: a shot leaving the field ends first, then a shield may stop it, and only what
// gets past the shield can reach an invader or the gun.
void SpaceInvadersEffect::moveShot(Shot& shot) {
    shot.y += shot.vy * dt();
    if (shot.y + shot.h > maxY() || shot.y < -maxY()) {
        shot.active = false;
        return;
    }
    if (shot.y + shot.h >= shieldBottom && shot.y <= shieldTop && hitShield(shot)) {
        shot.active = false;
        return;
    }
    if (shot.player) hitBlock(shot);
    else hitGun(shot);
}

void SpaceInvadersEffect::takeShot() {
    if (deathTimer_ > 0) return;
    const auto flying = std::count_if(shots_.begin(), shots_.end(), [](const Shot& s) { return s.active && !s.player; });
    // No more than two invader shots fly at once.
    if (flying >= 2) return;
    const int column = randomNext() % columns;
    // Rows count downwards, so the search from the last row finds the lowest living invader of the
    // column, the one with a clear view down. An empty column means no shot this time.
    int row = rows - 1;
    while (row >= 0 && !invader(column, row)) --row;
    if (row < 0) return;
    const auto free = std::find_if(shots_.begin(), shots_.end(), [](const Shot& s) { return !s.active; });
    if (free == shots_.end()) return;
    *free = Shot{arrayX_ + columnPitch * float(column) + 0.0935f, arrayY_ - rowPitch * float(row) - invaderHeight - 0.1f,
                 0.1f, invaderShotSpeed, true, false};
}

void SpaceInvadersEffect::takePlayerShot() {
    // Cleared before the tests, so a request made while a player shot is still flying is dropped
    // rather than kept for later.
    playerTakeShot_ = false;
    if (std::any_of(shots_.begin(), shots_.end(), [](const Shot& s) { return s.active && s.player; })) return;
    const auto free = std::find_if(shots_.begin(), shots_.end(), [](const Shot& s) { return !s.active; });
    if (free == shots_.end()) return;
    *free = Shot{gun_.x, gun_.y1, gun_.y1 - gun_.y2, playerShotSpeed, true, true};
}

void SpaceInvadersEffect::drawShields() {
    if (!shieldShader_ || !shieldsTexture_) return;
    const unsigned name = shieldsTexture_->name();
    if (name == 0) return;
    Shader& program = *shieldShader_;
    loadAttribsForShader(program);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name);
    // The mask is tightly packed bytes, while GL by default expects each row to start on a
    // multiple of four; the default is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, maskColumns, maskRows, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 shields_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The mask has no mipmaps, which GL's default minifying filter would require, and nearest
    // sampling keeps the edges of its cells hard.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unit 1 holds the mask; unit 0 has to be active again for the picture.
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.uniformWithNameQuiet("s_shield"), 1);
    float crop[8];
    // The picture is cropped to the shape of one shield, 0.35 wide and 0.3 high, and every shield
    // shows that same crop. Only the mask coordinates differ between them.
    getTextureCoords(crop, aspectAdjust_ * 0.3f / (2 * maxX() * 0.175f), 1);
    const GLint shieldTcoord = program.attributeWithNameQuiet("shieldTcoord");
    if (shieldTcoord < 0) return;
    glEnableVertexAttribArray(GLuint(shieldTcoord));
    for (int k = 0; k < shieldCount; ++k) {
        const float u0 = 0.0375f + 0.25f * float(k), u1 = 0.2125f + 0.25f * float(k);
        // Mask coordinates from 0 to 1 map to field x: shield 0 runs from u 0.0375 to 0.2125,
        // which is x from -0.925 to -0.575.
        const float left = (2 * u0 - 1) * maxX(), right = (2 * u1 - 1) * maxX();
        const float corners[8] = {left, shieldBottom, right, shieldBottom, left, shieldTop, right, shieldTop};
        const float mask[8] = {u0, 0, u1, 0, u0, 1, u1, 1};
        glVertexAttribPointer(GLuint(shieldTcoord), 2, GL_FLOAT, GL_FALSE, 0, mask);
        drawArrays(GL_TRIANGLE_STRIP, corners, crop, 4);
    }
    // Left on, the array would feed the next program's attribute of that index from this frame's stack.
    glDisableVertexAttribArray(GLuint(shieldTcoord));
}

// Draws each row with one call, since tint and picture change by row. On the way it also finds the
// lowest edge of the living invaders and wipes the shield cells they cover, so draw must reset
// arrayBottom_ beforehand and test it afterwards.
void SpaceInvadersEffect::drawInvaders() {
    Shader& program = *shader();
    for (int row = 0; row < rows; ++row) {
        uploadColorMatrix(program, colors_ ? rowTint(row) : identityColorMatrix());
        float crop[8];
        selectTextureForShader(&program, row, crop, aspectAdjust_ * invaderAspect);
        const float fu = crop[0], fv = crop[1], lu = crop[6], lv = crop[7];
        // Room for a full row: six vertices of two coordinates for each column. Missing invaders
        // are skipped, so the vertices used stay packed at the front.
        std::array<float, 12 * columns> positions{}, tcoords{};
        int vertices = 0;
        for (int column = 0; column < columns; ++column) {
            if (!invader(column, row)) continue;
            const float left = arrayX_ + columnPitch * float(column), right = left + invaderWidth;
            const float top = arrayY_ - rowPitch * float(row), bottom = top - invaderHeight;
            arrayBottom_ = std::min(arrayBottom_, bottom);
            eraseShieldRect(platform::Rect::make(left, bottom, invaderWidth, invaderHeight));
            const float corners[12] = {left, bottom, left, top, right, bottom, left, top, right, bottom, right, top};
            const float t[12] = {fu, lv, fu, fv, lu, lv, fu, fv, lu, lv, lu, fv};
            std::copy(corners, corners + 12, positions.begin() + 2 * vertices);
            std::copy(t, t + 12, tcoords.begin() + 2 * vertices);
            vertices += 6;
        }
        if (vertices > 0) drawArrays(GL_TRIANGLES, positions.data(), tcoords.data(), vertices);
    }
}

void SpaceInvadersEffect::drawGun() {
    uploadColorMatrix(*shader(), identityColorMatrix());
    const float height = gun_.y1 - gun_.y2;
    float crop[8];
    getTextureCoords(crop, aspectAdjust_ * 1.5f * height / (2 * gun_.r), 1);
    const float leftU = crop[0], rightU = crop[2], bottomV = crop[1], topV = crop[5];
    // The body takes the lower two thirds of the whole height and the point the rest, so the
    // picture is split in the same proportion to run on across the seam.
    const float middleV = 0.66f * topV + 0.33f * bottomV;
    const float left = gun_.x - gun_.r, right = gun_.x + gun_.r;
    const float quarterU = leftU + (rightU - leftU) / 4, threeQuarterU = leftU + 3 * (rightU - leftU) / 4;
    const float apexY = gun_.y1 + height / 2;
    // Nine vertices: two triangles for the body and one for the point, whose base is the middle
    // half of the body's top.
    const float positions[18] = {left, gun_.y2, right, gun_.y2, left, gun_.y1, right, gun_.y2, left, gun_.y1, right, gun_.y1,
                                 gun_.x - gun_.r / 2, gun_.y1, gun_.x + gun_.r / 2, gun_.y1, gun_.x, apexY};
    const float tcoords[18] = {leftU, bottomV, rightU, bottomV, leftU, middleV, rightU, bottomV, leftU, middleV,
                               rightU, middleV, quarterU, middleV, threeQuarterU, middleV, (leftU + rightU) / 2, topV};
    drawArrays(GL_TRIANGLES, positions, tcoords, 9);
}

void SpaceInvadersEffect::drawShots() {
    if (!plainColor_) return;
    Shader& plain = *plainColor_;
    loadAttribsForShader(plain);
    setConstantColor(plain, 1, 1, 1);
    setClampedLineWidth(3);
    std::array<float, 4 * shotSlots> lines{};
    int vertices = 0;
    for (const Shot& shot : shots_) {
        if (!shot.active) continue;
        const float line[4] = {shot.x, shot.y, shot.x, shot.y + shot.h};
        std::copy(line, line + 4, lines.begin() + 2 * vertices);
        vertices += 2;
    }
    const GLint position = plain.attributeWithNameQuiet("position");
    if (vertices == 0 || position < 0) return;
    glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, lines.data());
    glDrawArrays(GL_LINES, 0, vertices);
}

// The block either sinks or goes sideways, never both in a frame. While arrayYMove_ holds a
// distance still to sink, the sideways part is not reached.
void SpaceInvadersEffect::moveBlock() {
    const float f = starting_ ? 1 : blockSpeed(invadersLeft_);
    if (arrayYMove_ != 0) {
        const float step = f * dt();
        // The last step is cut to what remains, so the block stops exactly at the planned height.
        if (step >= arrayYMove_) {
            arrayY_ -= arrayYMove_;
            arrayYMove_ = 0;
            starting_ = false;
        } else {
            arrayY_ -= step;
            arrayYMove_ -= step;
        }
        return;
    }
    if (deathTimer_ > 0 || invadersLeft_ == 0) return;
    arrayX_ += arrayDirX_ * dt() * f;
    const float right = arrayX_ + columnPitch * float(lastFullColumn_) + invaderWidth;
    const float left = arrayX_ + columnPitch * float(firstFullColumn_);
    // The edges are those of the outermost columns still alive, so a thinned block travels
    // farther. An overshoot is taken back, so a right edge at 1.02 returns to 1; then the block
    // sinks by 0.1 and turns round.
    if (right > 1) arrayX_ -= right - 1;
    else if (left < -1) arrayX_ += -1 - left;
    else return;
    arrayYMove_ = 0.1f;
    arrayDirX_ = -arrayDirX_;
}

void SpaceInvadersEffect::moveGun() {
    const bool menu = !canInteract();
    if (menu) {
        // Left to itself the gun patrols between -0.8 and 0.8. The exact comparison works because
        // the last step is the whole remaining distance, and both goals lie inside the limit of
        // 0.9 below.
        if (gun_.x == gun_.goal) gun_.goal = gun_.goal >= 0 ? -0.8f : 0.8f;
        const int column = clampedCell((gun_.x + 1) * maskColumns / 2, maskColumns);
        // It asks for a shot only where the mask's bottom row is empty above it, which spares its
        // own shields.
        if (shields_[0][std::size_t(column)] == 0) playerTakeShot_ = true;
    }
    // The gun covers at most one unit a second, and under a player's control it moves only until
    // the touch ends.
    if (gun_.moving || menu) gun_.x += std::clamp(gun_.goal - gun_.x, -dt(), dt());
    const float limit = 1 - gun_.r;
    gun_.x = std::clamp(gun_.x, -limit, limit);
    gun_.goal = std::clamp(gun_.goal, -limit, limit);
}

void SpaceInvadersEffect::buildShields() {
    if (rebuildShieldsTimer_ >= shieldBuildSeconds) return;
    rebuildShieldsTimer_ += dt();
    // Rows rise from the bottom, half of them after 1.5 seconds. The minimum is needed because the
    // last step can carry the timer past 3 seconds, which would index beyond the mask.
    const int built = std::min(int(rebuildShieldsTimer_ * maskRows / shieldBuildSeconds), maskRows);
    // All rows built so far are filled again each frame, so damage done during the build is
    // mended; once the time is up it stays.
    for (int row = 0; row < built; ++row)
        for (int k = 0; k < shieldCount; ++k)
            for (int column = shieldFirstColumn(k); column <= shieldLastColumn(k); ++column)
                shields_[std::size_t(row)][std::size_t(column)] = 255;
}

void SpaceInvadersEffect::prepareToDrawParticleGroupWithId(int groupId) {
    if (!dots_) return;
    Shader& program = *dots_;
    uploadColorMatrix(program, colors_ && groupId >= 0 ? rowTint(groupId) : identityColorMatrix());
    glUniform1f(program.uniformWithNameQuiet("dotSize"), clampedPointSize(3 * scaleFactor()));
    float crop[8];
    // Called for its choice of the row's picture; the crop is not needed here, as each particle
    // has its own texture position.
    selectTextureForShader(&program, groupId, crop, 1);
}

void SpaceInvadersEffect::draw() {
    if (!shader()) return;
    if (deathTimer_ > 0) {
        // The timer falls by the full time step before the step is halved, so the explosion keeps
        // its 4 seconds while the game runs at half speed.
        deathTimer_ = std::max(deathTimer_ - dt(), 0.0f);
        setDt(dt() / 2);
    }
    loadAttribs();
    drawShields();
    // drawShields sets up the attributes of its own program, so those of the main shader are
    // loaded again.
    loadAttribs();
    gun_.y1 = 0.2f - maxY();
    gun_.y2 = 0.1f - maxY();
    gun_.r = 0.1f;
    // drawInvaders only lowers this value, so it starts each frame at the top of the field.
    arrayBottom_ = maxY();
    colors_ = !hasUniqueTextures(5);
    drawInvaders();
    loadAttribs();
    const bool alive = deathTimer_ <= 0 && !playerLost_;
    // The round is lost once an invader sinks below the tip of the gun, at -1.25 with these sizes.
    if (alive && arrayBottom_ < gun_.y1 + (gun_.y1 - gun_.y2) / 2) {
        destroyShip();
        playerLost_ = true;
        // More than the block could ever sink within the field, so it keeps going down, without
        // sideways steps or new shots, until it drops below the bottom edge and startGame is
        // called.
        arrayYMove_ = 100;
    }
    // Tested anew instead of using alive, since the gun may have been destroyed just above.
    if (deathTimer_ <= 0 && !playerLost_) drawGun();
    drawShots();
    if (dots_) {
        loadAttribsForShader(*dots_);
        partSystem_.drawAtTime(t(), dt());
    }
    moveBlock();
    moveGun();
    for (Shot& shot : shots_)
        if (shot.active) moveShot(shot);
    // New shots are made after the others have moved, so the next frame shows them at their
    // starting point.
    if (playerTakeShot_ && deathTimer_ <= 0 && !playerLost_) takePlayerShot();
    // On average one frame in ten tries a shot, but only while the block is not sinking and the
    // shields are complete.
    if (randomNext() % 10 == 3 && arrayYMove_ == 0 && rebuildShieldsTimer_ >= shieldBuildSeconds) takeShot();
    if (invadersLeft_ == 0 || arrayY_ < -maxY()) startGame();
    buildShields();
}

void SpaceInvadersEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    // The tap's height in -1..1 of the view: the bottom fifth steers.
    const float v = maxY() > 0 ? point.y / maxY() : 0;
    if (v < -0.6f) {
        gun_.moving = true;
        // The goal may lie outside the field in a wide view; moveGun limits it.
        gun_.goal = point.x / xScale_;
        (gun_.goal > gun_.x ? tappedRight_ : tappedLeft_) = true;
    } else {
        playerTakeShot_ = true;
        tappedFire_ = true;
    }
    // The directions go away once the player has steered both ways and fired.
    if (tappedLeft_ && tappedRight_ && tappedFire_) dismissDirections();
}

void SpaceInvadersEffect::dragDoneWithDx(float, float) { gun_.moving = false; }

void SpaceInvadersEffect::createUIInView(platform::View* view) {
    if (!view) return;
    const char* texts[3] = {"Tap here to go left", "Tap here to go right", "Tap up here to fire"};
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto label = std::make_shared<platform::Label>(platform::Rect{}, platform::localized(texts[i]));
        label->setNumberOfLines(0);
        label->setAlpha(0.9f);
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setFontSize(12);
        label->setBackgroundColor(platform::Color::grey(0.8f));
        // The directions may already be done before the labels exist, for example after a restored
        // state.
        label->setHidden(invadersDirectionsDone_);
        view->addSubview(label);
        labels_[i] = std::move(label);
    }
}

void SpaceInvadersEffect::positionUIInRect(const platform::Rect& rect, bool hidden) {
    // The three labels are created together, so testing one is enough.
    if (!labels_[fireLabel]) return;
    const float w = rect.size.width, h = rect.size.height;
    // Hidden positions lie just outside the rectangle: above the top here, and past the left and
    // right edges for the other two.
    labels_[fireLabel]->setFrame(platform::Rect::make(w / 8, hidden ? -40 : 20, 3 * w / 4, 40));
    labels_[leftLabel]->setFrame(platform::Rect::make(hidden ? -120 : 20, h - 100, 120, 40));
    labels_[rightLabel]->setFrame(platform::Rect::make(hidden ? w : w - 140, h - 100, 120, 40));
}

void SpaceInvadersEffect::setUIHidden(bool hidden) {
    const bool hide = hidden || invadersDirectionsDone_ || !canInteract();
    for (const auto& label : labels_)
        if (label) label->setHidden(hide);
}

void SpaceInvadersEffect::dismissDirections() {
    if (invadersDirectionsDone_) return;
    invadersDirectionsDone_ = true;
    if (!labels_[0]) return;
    // The copies keep the labels alive until the animation has ended, even if the effect goes
    // first.
    const auto labels = labels_;
    platform::ViewAnimator::animate(
        fadeSeconds,
        [labels] {
            for (const auto& label : labels) label->setAlpha(0);
        },
        [labels](bool) {
            for (const auto& label : labels) label->setHidden(true);
        });
}

void SpaceInvadersEffect::setInvadersDirectionsDone(bool done) {
    // False is ignored: directions once dismissed do not come back.
    if (done) dismissDirections();
}

std::string SpaceInvadersEffect::directionsKey() const { return uniqueName() + ".invadersDirectionsDone"; }

void SpaceInvadersEffect::encodeRestorableState(platform::KeyedArchiver& state) const {
    StandardEffect::encodeRestorableState(state);
    state.encodeBool(invadersDirectionsDone_, directionsKey());
}

void SpaceInvadersEffect::restoreState(const platform::KeyedUnarchiver& state) {
    StandardEffect::restoreState(state);
    // A state without the key leaves the flag as it is.
    if (state.containsValueForKey(directionsKey())) setInvadersDirectionsDone(state.decodeBool(directionsKey()));
}

int SpaceInvadersEffect::solidShieldCells() const {
    int n = 0;
    for (const auto& row : shields_) n += int(std::count_if(row.begin(), row.end(), [](std::uint8_t c) { return c != 0; }));
    return n;
}

std::string SpaceInvadersEffect::stateDescription() const {
    std::vector<int> alive;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) alive.push_back(invader(column, row) ? 1 : 0);
    const auto flying = [&](bool player) {
        return int(std::count_if(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.active && s.player == player; }));
    };
    return GameStateLine()
        .number("invaders", invadersLeft_)
        .decimals("block", {arrayX_, arrayY_})
        .decimal("gun", gun_.x)
        .number("shots", flying(true))
        .number("bombs", flying(false))
        .decimal("exploding", deathTimer_, 2)
        .number("shields", solidShieldCells())
        .flag("directions", !invadersDirectionsDone_)
        .list("alive", alive)
        .text();
}
