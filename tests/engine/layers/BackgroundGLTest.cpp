/*
 * Gives background tests a fresh registry and stores, and one way to draw a background and read
 * its pixels back. SetUp resets the shared state before it makes the render-pass services, and
 * TearDown ends the texture loads and flushes the cache before it resets that state again. In
 * between, drawAs clears a target, draws through the effect pipeline or through the background's
 * own draw, and returns bytes that pixelOf indexes.
 */
#include "tests/engine/layers/BackgroundGLTest.h"

#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/layers/Background.h"
#include "engine/render/TextureCache.h"
#include "library/PhotoPickerDB.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/BundleResources.h"

namespace {

// Draws nothing, so that the pipeline leaves the background it draws first uncovered.
class TransparentEffect : public StandardEffect {
public:
    void draw() override {}
};

} // namespace

const char* BackgroundGLTest::name(Drawer drawer) {
    switch (drawer) {
    case Drawer::Pipeline: return "pipeline";
    case Drawer::Scene: return "scene";
    case Drawer::StripThumbnail: return "strip thumbnail";
    }
    return "?";
}

void BackgroundGLTest::SetUp() {
    PipelineGLTest::SetUp();
    platform::UserDefaults::resetStandardForTesting();
    PhotoPickerDB::resetSharedStoresForTesting();
    Background::resetForTesting();
    Effect::resetRegistriesForTesting();
    services = std::make_unique<RenderPassServices>(sharedContext());
}

void BackgroundGLTest::TearDown() {
    // Loads still under way must end first, so that the flush comes after the last of them.
    services->waitForTextureLoads();
    services->textureCache()->flush(true);
    Background::resetForTesting();
    Effect::resetRegistriesForTesting();
    PhotoPickerDB::resetSharedStoresForTesting();
    // bundle_ is set by useTestBundle alone, so the folder is put back just for tests that
    // replaced it.
    if (!bundle_.empty()) platform::BundleResources::setFolderForTesting({});
    glActiveTexture(GL_TEXTURE0);
    PipelineGLTest::TearDown();
}

void BackgroundGLTest::useTestBundle() {
    bundle_ = home.path() / "bundle";
    std::filesystem::create_directories(bundle_);
    platform::BundleResources::setFolderForTesting(bundle_);
}

std::vector<std::uint8_t> BackgroundGLTest::drawAs(Drawer drawer, Background& background, const RenderTarget& target,
                                                  Rgba clear) {
    target.bind();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const platform::Size size{static_cast<float>(target.width()), static_cast<float>(target.height())};
    if (drawer == Drawer::Pipeline) {
        auto effect = std::make_shared<TransparentEffect>();
        prepare(*effect, target);
        // shared_from_this needs a background already owned by a shared_ptr; one on the stack
        // would throw here.
        effect->effectMods()->setBackground(std::static_pointer_cast<Background>(background.shared_from_this()));
        effect->processWithBackground(true, false);
    } else {
        // A plain colour is drawn with alpha 0, so source-alpha blending would leave just the
        // clear colour.
        glDisable(GL_BLEND);
        background.setSize(size);
        // Set on each direct draw, so a background drawn as a thumbnail before returns to the full
        // view.
        background.setBackgroundMenu(drawer == Drawer::StripThumbnail);
        background.draw();
    }
    glDisable(GL_BLEND);
    return target.readPixels();
}

Rgba pixelOf(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // For width 16, pixel (8, 63) starts at byte (63 * 16 + 8) * 4 = 4064.
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
