/*
 * Runs an effect without a window: the driver sizes and sets it up, draws frames into an offscreen
 * target, and turns scripted touches into the effect's input calls. Time passes only as frames are
 * drawn, and the touch velocities are measured on that clock, so results don't depend on the
 * machine's speed. Touches are given as fractions of the view from its top left corner. GameTest
 * prepares the services, shaders and picture store around each test and takes them away again.
 */
#include "tests/support/GameDriver.h"

#include <cmath>

#include "engine/effect/StandardEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/runloop/TouchInput.h"

namespace {

// The half extents StandardEffect gives an area of this size.
platform::Point extentsOf(platform::Size size) {
    // The shorter side gets 1 and the longer one the ratio: 400 by 800 gives {1, 2}, and 800 by
    // 400 gives {2, 1}. Both sides must be above zero.
    const float ratio = size.height / size.width;
    return ratio < 1 ? platform::Point{1 / ratio, 1} : platform::Point{1, ratio};
}

// The one finger of the driver's touches.
constexpr std::uintptr_t fingerIdentity = 1;

// Global because the provider below is a plain function and cannot carry state. It is set from
// SetUp to TearDown.
std::shared_ptr<PictureStoreInterface> countedPictures;

std::shared_ptr<PictureStoreInterface> countedPicturesProvider() { return countedPictures; }

} // namespace

GameDriver::GameDriver(std::shared_ptr<Effect> effect, platform::Size size, bool fullScreen,
                       GameEnvironment& environment, const CoordinatePicture& picture)
    : effect_(std::move(effect)), size_(size), environment_(environment), picture_(picture),
      target_(std::make_unique<RenderTarget>(int(size.width), int(size.height), true)) {
    // The view and all sizes are in place before createShader and setup, so both can rely on them.
    environment_.view = size;
    effect_->setSize(size);
    effect_->setFullSize(size);
    effect_->setStableSize(size);
    effect_->setFullScreen(fullScreen);
    effect_->createShader();
    effect_->setup();
}

GameDriver::~GameDriver() = default;
GameDriver::GameDriver(GameDriver&&) noexcept = default;

void GameDriver::drawFrame(float dt) {
    target_->bind();
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    picture_.bind(0);
    effect_->advanceTime(dt, ++frameNumber_);
    clock_ += dt;
    effect_->draw();
    // Leaves attribute arrays, blending and depth test off, so state from this frame does not
    // reach whatever draws next.
    disableAllVertexAttribArrays();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

void GameDriver::frame(float dt) { drawFrame(dt); }

void GameDriver::frames(int count) {
    for (int i = 0; i < count; ++i) drawFrame(step);
}

// Rounds to whole steps but draws at least one frame, so even a run of zero seconds advances the
// effect.
void GameDriver::run(float seconds) { frames(std::max(1, int(std::lround(seconds / step)))); }

DrawnFrame GameDriver::lastFrame() const {
    DrawnFrame frame;
    frame.width = target_->width();
    frame.height = target_->height();
    const platform::Point extents = extentsOf(size_);
    frame.maxX = extents.x;
    frame.maxY = extents.y;
    frame.rgba = target_->readPixels();
    return frame;
}

// On a view of 400 by 800, the fraction {0.25, 0.25} becomes the point {100, 600}.
platform::Point GameDriver::viewPoint(platform::Point fraction) const {
    // Scenes get points with the origin at the bottom left.
    return {fraction.x * size_.width, (1 - fraction.y) * size_.height};
}

// Turns a scene position, centered and with y upward, into the fraction that press and moveTo
// take. With extents {1, 2}, the point {0.5, 1} gives {0.75, 0.25}. The effect's own extents are
// used when it has them, otherwise those derived from the view size.
platform::Point GameDriver::fractionOf(platform::Point p) const {
    auto* standard = dynamic_cast<const StandardEffect*>(effect_.get());
    const platform::Point extents = extentsOf(size_);
    const float maxX = standard && standard->maxX() > 0 ? standard->maxX() : extents.x;
    const float maxY = standard && standard->maxY() > 0 ? standard->maxY() : extents.y;
    return {(p.x / maxX + 1) / 2, (1 - p.y / maxY) / 2};
}

void GameDriver::press(platform::Point at) {
    const platform::Point p = viewPoint(at);
    touching_ = true;
    lastPoint_ = p;
    // Negative means no move yet, so the first move after a press records a time but gives no
    // velocity.
    lastMoveTime_ = -1;
    velocity_ = {0, 0};
    effect_->setTapCount(1);
    const platform::Point mapped = effect_->mapPoint(p);
    if (effect_->wantMultiTouch())
        effect_->touch(platform::Touch{fingerIdentity, platform::TouchPhase::Began, p, p, 1}, mapped);
    effect_->tapAtPoint(mapped);
}

void GameDriver::moveTo(platform::Point at) {
    if (!touching_) return;
    const platform::Point p = viewPoint(at);
    const platform::Point mapped = effect_->mapPoint(p);
    if (effect_->wantMultiTouch())
        effect_->touchMoved(platform::Touch{fingerIdentity, platform::TouchPhase::Moved, p, lastPoint_, 1}, mapped);
    effect_->dragToPoint(mapped);
    // Needs time to have passed since the last move; two moves within one frame would divide by
    // zero, so the earlier velocity stays. Going from x 100 to 120 in 0.1 s gives 200 points a
    // second, which release passes on as 0.5 for a width of 400.
    if (lastMoveTime_ >= 0 && clock_ > lastMoveTime_)
        velocity_ = {(p.x - lastPoint_.x) / (clock_ - lastMoveTime_), (p.y - lastPoint_.y) / (clock_ - lastMoveTime_)};
    lastPoint_ = p;
    lastMoveTime_ = clock_;
}

void GameDriver::release() {
    if (!touching_) return;
    touching_ = false;
    if (effect_->wantMultiTouch())
        effect_->touchDone(platform::Touch{fingerIdentity, platform::TouchPhase::Ended, lastPoint_, lastPoint_, 1});
    effect_->dragDoneWithDx(velocity_.x / size_.width, velocity_.y / size_.height);
}

// No frame is drawn in between, so the effect sees both ends of the touch at the same time, with
// zero velocity.
void GameDriver::tap(platform::Point at) {
    press(at);
    release();
}

void GameDriver::drag(platform::Point from, platform::Point to, float seconds) {
    press(from);
    const int steps = std::max(1, int(std::lround(seconds / step)));
    for (int i = 1; i <= steps; ++i) {
        // A frame comes before each move so that the clock advances between moves; otherwise the
        // drag would end without velocity. Four steps move to 0.25, 0.5, 0.75 and 1 of the way,
        // ending on the target. A drag of one step has a single move and so releases at zero
        // velocity.
        drawFrame(step);
        const float f = float(i) / float(steps);
        moveTo({lerpFloat(from.x, to.x, f), lerpFloat(from.y, to.y, f)});
    }
    release();
}

void GameTest::SetUp() {
    HeadlessGLTest::SetUp();
    // Returns from a failed base setup before anything below uses GL.
    if (HasFatalFailure()) return;
    // Shared shaders are loaded once and serve later tests as well.
    if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
    EffectEnvironment::setCurrent(environment);
    EffectSceneServices::install(scene);
    countedPictures = std::make_shared<CountedPictures>();
    previousPictures_ = PictureStoreInterface::setUserPicturesProvider(&countedPicturesProvider);
    RenderTexture::resetScratchPoolForTesting();
    picture.emplace();
    // A fixed seed gives each test the same random sequence.
    randomSeed(1);
}

void GameTest::TearDown() {
    disableAllVertexAttribArrays();
    // The picture and the pooled textures go before the base class tears down the GL side they
    // belong to.
    picture.reset();
    RenderTexture::resetScratchPoolForTesting();
    // The earlier provider returns before the store is dropped, so the provider in place does not
    // hand out an empty pointer.
    PictureStoreInterface::setUserPicturesProvider(previousPictures_);
    countedPictures.reset();
    EffectSceneServices::install(nullptr);
    EffectEnvironment::setCurrent(nullptr);
    HeadlessGLTest::TearDown();
}

// Counts as a change even when the number stays the same. Outside SetUp and TearDown there is no
// store, and the call does nothing.
void GameTest::setStoredPictures(int count) {
    if (auto* counted = dynamic_cast<CountedPictures*>(countedPictures.get())) {
        counted->pictures = count;
        ++counted->changes;
    }
}

// The count of pictures stays while the change counter rises, as when pictures are swapped for
// others.
void GameTest::replaceStoredPictures() {
    if (auto* counted = dynamic_cast<CountedPictures*>(countedPictures.get())) ++counted->changes;
}
