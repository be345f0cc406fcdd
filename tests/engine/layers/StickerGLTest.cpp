/*
 * Sets up and takes down the GL state that the sticker tests share, and gives them helpers to
 * build stickers and inspect what was drawn. Source pictures keep their top row first while GL
 * counts rows from the bottom, so both the upload and the read-back turn rows over. The pixel
 * helpers read whichever framebuffer is bound, so a test has to keep its target bound until it has
 * finished checking.
 */
#include "tests/engine/layers/StickerGLTest.h"

#include <cstdlib>

#include "engine/effect/EffectMods.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "tests/engine/effect/PipelineTestSupport.h"
#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"

void StickerGLTest::SetUp() {
    TextureGLTest::SetUp();
    // A fatal failure in the base class only returns from its own SetUp, so without this check the
    // GL work below would still run.
    if (HasFatalFailure()) return;
    // The flag is static, so the programs load once per process, not once for each test.
    static bool sharedShadersLoaded = false;
    if (!sharedShadersLoaded) Shader::loadSharedShaders();
    sharedShadersLoaded = true;
    RenderTexture::resetScratchPoolForTesting();
    StickerClass::resetForTesting();
    view.setBounds(platform::Rect::make(0, 0, 64, 48));
}

void StickerGLTest::TearDown() {
    disableAllVertexAttribArrays();
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    if (source_) glDeleteTextures(1, &source_);
    source_ = 0;
    StickerClass::resetForTesting();
    RenderTexture::resetScratchPoolForTesting();
    TextureGLTest::TearDown();
}

void StickerGLTest::writeBundlePicture(const std::string& name, const platform::Image& image) {
    testpictures::write(bundle() / name, *platform::ImageCodec::encodePng(image));
}

void StickerGLTest::setSource(const platform::Image& picture) {
    std::vector<std::uint8_t> bottomFirst;
    // The last picture row goes in first because GL takes the first row of the data as the bottom
    // one: for a 48 x 32 picture that is y = 31.
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            bottomFirst.insert(bottomFirst.end(), p, p + 4);
        }
    if (source_) glDeleteTextures(1, &source_);
    // Unit 0 is selected first, so the picture is bound there even when a test left another unit
    // active.
    glActiveTexture(GL_TEXTURE0);
    source_ = createTexture(picture.width, picture.height, bottomFirst);
    glBindTexture(GL_TEXTURE_2D, source_);
}

std::shared_ptr<StandardEffect> StickerGLTest::makeEffect(const RenderTarget& target) {
    auto effect = std::make_shared<StandardEffect>();
    prepare(*effect, target);
    return effect;
}

void StickerGLTest::prepare(Effect& effect, const RenderTarget& target) { prepareFullScreen(effect, target); }

std::shared_ptr<StickerClass> StickerGLTest::kind(const std::string& spec) {
    auto made = StickerClass::createStickerClassFromString(spec);
    // A spec that makes no kind gives null, which is passed on to the caller.
    if (made) made->setRestoreKey(spec);
    return made;
}

std::shared_ptr<Sticker> StickerGLTest::placed(std::shared_ptr<StickerClass> kind, float x, float y, float width,
                                               float height, platform::AffineTransform transform) {
    auto sticker = std::make_shared<Sticker>();
    sticker->setStickerClass(std::move(kind));
    sticker->setX(x);
    sticker->setY(y);
    sticker->setWidth(width);
    sticker->setHeight(height);
    // Height over width: 1 x 0.5 gives 0.5. A width of zero gives 0 instead of a division by zero.
    sticker->setAspectRatio(width > 0 ? height / width : 0);
    sticker->setTransform(transform);
    return sticker;
}

void StickerGLTest::clearTo(Rgba c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgba StickerGLTest::pixelFromTop(const RenderTarget& target, int x, int row) {
    // On a target 64 high, row 0 reads y = 63 and row 63 reads y = 0.
    return pixelAt(x, target.height() - 1 - row);
}

std::pair<int, int> StickerGLTest::extentOfLine(int at, int length, Rgba background, int tolerance, bool column) {
    int first = -1, last = -1;
    for (int i = 0; i < length; ++i) {
        const Rgba p = column ? pixelAt(at, i) : pixelAt(i, at);
        if (near(p, background, tolerance)) continue;
        if (first < 0) first = i;
        // Moves on with each differing pixel, so background between two drawn parts counts as
        // inside the extent.
        last = i;
    }
    return {first, last};
}

void StickerGLTest::itemViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}
