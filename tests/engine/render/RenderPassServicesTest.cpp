// The services around every render pass: the texture cache, the scratch pool marked per pass and
// file textures that load on the texture queue.
#include "engine/render/RenderPassServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "engine/effect/EffectMods.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "platform/gl/GLLock.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/engine/effect/PipelineTestSupport.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/ManualClockScope.h"
#include "tests/support/TempHome.h"

namespace {

class RenderPassServicesTest : public PipelineGLTest {
protected:
    void SetUp() override {
        PipelineGLTest::SetUp();
        std::filesystem::create_directories(bundle);
        platform::BundleResources::setFolderForTesting(bundle);
        services = std::make_unique<RenderPassServices>(sharedContext());
    }
    void TearDown() override {
        services->waitForTextureLoads();
        services->textureCache()->flush(true);
        platform::BundleResources::setFolderForTesting({});
        PipelineGLTest::TearDown();
    }

    TempHome home;
    ManualClockScope clock;
    const std::filesystem::path bundle = home.path() / "bundle";
    std::unique_ptr<RenderPassServices> services;
};

} // namespace

// A colour adjustment draws the picture through a viewport-sized scratch texture on every pass;
// without the pool marked at each pass's start every pass would make another.
TEST_F(RenderPassServicesTest, StagedPassesKeepTheCountOfLiveTexturesFlat) {
    RenderTarget target(64, 48);
    setSource(64, 48, solidPixels(64, 48, {200, 120, 40, 255}));
    auto effect = makeEffect<StandardEffect>(target);
    effect->effectMods()->setBrightness(0.7f);
    auto pass = [&] {
        RenderPassServices::beginPass();
        target.bind();
        effect->processWithEmbed(true, false, true, true);
    };

    pass();
    const std::size_t afterFirst = services->liveTextureCount();
    ASSERT_GT(afterFirst, 0u) << "the adjustment draws through a scratch texture of the cache";
    for (int frame = 2; frame <= 100; ++frame) pass();
    EXPECT_EQ(services->liveTextureCount(), afterFirst);
}

TEST_F(RenderPassServicesTest, APassIsDrawnAgainOnceTheTexturesItAskedForHaveLoaded) {
    struct Case {
        const char* file;
        bool written;
        std::vector<bool> drawnWithTexture; // one entry a pass
    };
    const Case cases[] = {
        {"look.png", true, {false, true}},
        // Nothing came in: the one pass stands.
        {"missing.png", false, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.written)
            testpictures::write(bundle / c.file, *platform::ImageCodec::encodePng(testpictures::quadrants(4, 4)));
        auto texture = TextureFile::cachedTextureFile(c.file);
        std::vector<unsigned> names;
        services->drawWithTexturesLoaded([&] {
            RenderPassServices::beginPass();
            names.push_back(texture->name());
        });
        std::vector<bool> drawnWithTexture;
        for (unsigned name : names) drawnWithTexture.push_back(name != 0);
        EXPECT_EQ(drawnWithTexture, c.drawnWithTexture);
    }
}

// The test holds the GL lock, as the tool's session does while its services go: a load on the
// texture queue, which uploads under that lock, must still have run by the time they are gone.
TEST_F(RenderPassServicesTest, LoadsAskedForFinishBeforeTheServicesGo) {
    auto uploaded = std::make_shared<std::atomic<bool>>(false);
    TextureCache::textureQueue().async([context = sharedContext(), uploaded] {
        platform::GLLock gl(*context);
        *uploaded = true;
    });
    services.reset();
    EXPECT_TRUE(*uploaded);
    services = std::make_unique<RenderPassServices>(sharedContext());
}
