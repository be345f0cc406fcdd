/*
 * Draws effects over the coordinate picture into an offscreen target and judges the pixels read
 * back. SetUp installs the environment and the picture that every draw relies on; the public draw
 * variants all end in drawInto, which returns a DrawnFrame. That frame turns a pixel into an
 * effect point and its colour back into a picture coordinate, and its checks compare the two over
 * the whole area. The environment is shared by all draws of a test, so drawInto puts back what it
 * changes there.
 */
#include "tests/support/WarpFixture.h"

#include <cmath>
#include <sstream>

#include "engine/render/VertexAttribTable.h"
#include "effects/color/SwapColorsEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace {

// The half extents StandardEffect gives an area of this size.
platform::Point extentsOf(platform::Size size) {
    // The shorter side always has half extent 1: 96 x 64 gives (1.5, 1) and 64 x 96 gives (1,
    // 1.5).
    const float ratio = size.height / size.width;
    return ratio < 1 ? platform::Point{1 / ratio, 1} : platform::Point{1, ratio};
}

// The distance of two picture coordinates on one axis; the picture repeats (its shader samples
// at the fraction of the coordinate), so 0.01 and 0.99 lie 0.02 apart.
float repeatDistance(float a, float b) { return std::fabs(std::remainder(a - b, 1.0f)); }

} // namespace

Rgba DrawnFrame::pixel(int x, int y) const {
    // Four bytes a pixel, row after row; x and y must lie inside the frame, as nothing checks them
    // here.
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

platform::Point DrawnFrame::pointOfPixel(int x, int y) const {
    // The half moves from the pixel's corner to its middle: with width 96 and maxX 1.5, x = 0
    // gives -1.484 and not -1.5.
    return {((static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1) * maxX,
            ((static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2 - 1) * maxY};
}

Rgba DrawnFrame::pixelAt(platform::Point p) const {
    const platform::Point uv = pictureCoordinateOf(p, maxX, maxY);
    // A coordinate of exactly 1 would give column 96 in a frame 96 wide; the clamp keeps it at 95.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(width)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(height)), 0, height - 1);
    return pixel(x, y);
}

std::optional<platform::Point> DrawnFrame::shownAt(platform::Point p) const {
    const std::optional<platform::Point> shown = pictureCoordinateAt(pixelAt(p));
    if (!shown || !swapped) return shown;
    // The look exchanged red and green after the picture was encoded in them, so the decoded x and
    // y have changed places and are changed back.
    return platform::Point{shown->y, shown->x};
}

testing::AssertionResult DrawnFrame::showsEverywhere(const Expected& expected, float tolerance) const {
    int checked = 0, wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const platform::Point p = pointOfPixel(x, y);
            const std::optional<platform::Point> want = expected(p);
            // Points without an expectation are not counted, so a test can leave out seams and
            // edges.
            if (!want) continue;
            ++checked;
            const std::optional<platform::Point> shown = shownAt(p);
            const bool right = shown && repeatDistance(shown->x, want->x) <= tolerance &&
                               repeatDistance(shown->y, want->y) <= tolerance;
            if (right) continue;
            // Every wrong pixel is counted, but only the first four are described, to keep the
            // message readable.
            if (++wrong <= 4) {
                first << "\n  pixel (" << x << ", " << y << ") at (" << p.x << ", " << p.y << ") shows ";
                if (shown)
                    first << "(" << shown->x << ", " << shown->y << ")";
                else
                    first << "no picture";
                first << ", expected (" << want->x << ", " << want->y << ")";
            }
        }
    // An expectation that applies to no pixel fails, or a mistaken condition in a test would pass
    // unnoticed.
    if (checked == 0) return testing::AssertionFailure() << "no pixel had an expected picture coordinate";
    if (wrong == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " of " << checked << " pixels show the wrong place" << first.str();
}

testing::AssertionResult DrawnFrame::clearWhere(const std::function<bool(platform::Point)>& where) const {
    int checked = 0, drawn = 0;
    std::ostringstream first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!where(pointOfPixel(x, y))) continue;
            ++checked;
            const Rgba c = pixel(x, y);
            // All four channels must be 0: opaque black counts as drawn.
            if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0) continue;
            if (++drawn <= 4) first << "\n  pixel (" << x << ", " << y << ") is (" << c.r << ", " << c.g << ", " << c.b
                                    << ", " << c.a << ")";
        }
    if (checked == 0) return testing::AssertionFailure() << "no pixel was to be clear";
    if (drawn == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << drawn << " of " << checked << " pixels are drawn" << first.str();
}

testing::AssertionResult DrawnFrame::drawnEverywhere() const {
    int undrawn = 0;
    std::ostringstream first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            // The count goes up only for a clear pixel, because && stops before it otherwise; the
            // limit of four must stay last, or later pixels would go uncounted.
            if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0 && ++undrawn <= 4)
                first << "\n  pixel (" << x << ", " << y << ")";
        }
    if (undrawn == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << undrawn << " of " << width * height << " pixels are clear" << first.str();
}

void WarpTest::SetUp() {
    HeadlessGLTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked
    // about before GL is used here.
    if (HasFatalFailure()) return;
    // The shared shaders outlive a test, so only the first one to find them missing loads them.
    if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
    EffectEnvironment::setCurrent(environment);
    // Emptied before and after each test, so that no scratch texture passes from one test to the
    // next.
    RenderTexture::resetScratchPoolForTesting();
    picture.emplace();
}

void WarpTest::TearDown() {
    disableAllVertexAttribArrays();
    // The picture and the scratch textures go before the base TearDown, while the GL fixture is
    // still up.
    picture.reset();
    RenderTexture::resetScratchPoolForTesting();
    EffectEnvironment::setCurrent(nullptr);
    HeadlessGLTest::TearDown();
}

const std::vector<DrawCondition>& WarpTest::drawConditions() {
    // The thumbnail has the landscape size and differs only in its fullScreen flag, so the two
    // show what that flag alone changes.
    static const std::vector<DrawCondition> conditions = {
        {"landscape", landscape, true, false},
        {"portrait", portrait, true, false},
        {"thumbnail", landscape, false, false},
        {"over a colour look", portrait, true, true},
    };
    return conditions;
}

std::shared_ptr<MultiEffect> WarpTest::makeGroup(const std::string& className, platform::Size size) {
    auto group = std::make_shared<MultiEffect>();
    group->setUniqueName(className);
    // Name and size are set before setupWithArg, so the group already has them while it sets
    // itself up.
    resize(*group, size, true);
    group->setupWithArg(className);
    return group;
}

void WarpTest::resize(Effect& effect, platform::Size size, bool fullScreen) {
    // The three sizes always agree here, so an effect never sees itself in the middle of a size
    // change.
    effect.setSize(size);
    effect.setFullSize(size);
    effect.setStableSize(size);
    effect.setFullScreen(fullScreen);
}

DrawnFrame WarpTest::drawInto(Effect& effect, float dt, bool layered, int yFlip, bool destination) {
    const platform::Size size = effect.size();
    RenderTarget target(static_cast<int>(size.width), static_cast<int>(size.height), true);
    environment->flip = yFlip;
    // -1 stands for no destination, the value the environment also has between draws.
    environment->destination = destination ? static_cast<int>(target.framebuffer()) : -1;
    // Transparent black is what clearWhere and drawnEverywhere take for undrawn, so the clear
    // colour and those checks must change together.
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    picture->bind(0);
    // The frame number rises with every draw, even when dt is 0 and the clock stands still.
    effect.advanceTime(dt, ++frame_);
    if (layered) {
        auto look = SwapColorsEffect::withPermutation(0);
        look->createShader();
        look->setup();
        auto mods = std::make_shared<EffectMods>();
        mods->setSecondEffect(look);
        effect.setEffectMods(mods);
        effect.processWithEmbed(true, false, false, false);
        // Taken off again, so that the next plain draw of the same effect is not layered.
        effect.setEffectMods(nullptr);
    } else {
        effect.draw();
    }
    // An effect may leave arrays, blending or depth testing on; they are turned off so the next
    // draw starts from the same state.
    disableAllVertexAttribArrays();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    environment->flip = 1;
    environment->destination = -1;
    DrawnFrame frame;
    frame.width = target.width();
    frame.height = target.height();
    const platform::Point extents = extentsOf(size);
    frame.maxX = extents.x;
    frame.maxY = extents.y;
    // Tells shownAt to undo the look's exchange of red and green.
    frame.swapped = layered;
    frame.rgba = target.readPixels();
    return frame;
}

DrawnFrame WarpTest::draw(Effect& effect, float dt) { return drawInto(effect, dt, false, 1, false); }

DrawnFrame WarpTest::drawLayered(Effect& effect, float dt) { return drawInto(effect, dt, true, 1, false); }

DrawnFrame WarpTest::drawUnder(Effect& effect, const DrawCondition& condition, float dt) {
    // The effect keeps this size and flag afterwards; a later plain draw uses them.
    resize(effect, condition.size, condition.fullScreen);
    return drawInto(effect, dt, condition.layered, 1, false);
}

// The -1 flips y and the target's own framebuffer is reported as the destination; the clock does
// not move.
DrawnFrame WarpTest::drawIntoPictureTarget(Effect& effect) { return drawInto(effect, 0, false, -1, true); }

void WarpTest::showFace(const platform::Rect& bounds, platform::Point leftEye, platform::Point rightEye, float maxX,
                        float maxY) {
    // Effect units go to the 0 to 1 picture range and then to source pixels: a coordinate of 0.25
    // becomes 250.
    auto toSource = [&](platform::Point p) {
        const platform::Point uv = pictureCoordinateOf(p, maxX, maxY);
        return platform::Point{uv.x * WarpEnvironment::sourceSize, uv.y * WarpEnvironment::sourceSize};
    };
    const platform::Point low = toSource(bounds.origin);
    // Both corners are converted and then subtracted, because the mapping also shifts the origin
    // and a width cannot be put through it alone.
    const platform::Point high = toSource({bounds.maxX(), bounds.maxY()});
    // Replaces the list, so a second call moves the face and does not add another.
    environment->faces = {{platform::Rect::make(low.x, low.y, high.x - low.x, high.y - low.y), toSource(leftEye),
                           toSource(rightEye)}};
}

void WarpTest::tap(Effect& effect, platform::Point point, int count) {
    // The count is set first, so that the effect can read it while it handles the tap.
    effect.setTapCount(count);
    effect.tapAtPoint(point);
}

void WarpTest::drag(Effect& effect, const std::vector<platform::Point>& path) {
    if (path.empty()) return;
    // A drag begins with a single tap at its first point, so a path of one point is just a tap.
    tap(effect, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) effect.dragToPoint(path[i]);
}
