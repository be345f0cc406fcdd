#include "capture/sources/FrameLoopEffectEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/GlobalMods.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/TempHome.h"

namespace {

// A picture of a size the test chooses, without any GL behind it.
class SizedSource : public Source {
public:
    SizedSource(int width, int height) { setSourceSize(width, height); }
    bool isImage() const override { return true; }
    // A CPU copy of BGRA pixels, `width` a row.
    void holdPixels(std::vector<std::uint8_t>& bgra, int width, int height) {
        // Byte positions of red, green and blue within a pixel: with B, G, R, A order, red is byte
        // 2 and blue byte 0.
        setOffsets(2, 1, 0);
        setSourceData(bgra.data(), width, height, width);
    }
};

class FrameLoopEffectEnvironmentTest : public TempHomeTest {
protected:
    // Reset before as well as after, since the first test needs a process in which no main source
    // is set.
    void SetUp() override { SourceHandler::resetForTesting(); }
    void TearDown() override { SourceHandler::resetForTesting(); }
};

} // namespace

TEST_F(FrameLoopEffectEnvironmentTest, WithoutAMainSourceEffectsSeeNoPicture) {
    auto environment = EffectEnvironment::current();
    ASSERT_NE(dynamic_cast<FrameLoopEffectEnvironment*>(environment.get()), nullptr)
        << "the source handler's environment is the frame loop's from the start";
    Mat3 matrix{};
    environment->loadMatrix(matrix, {640, 480});
    EXPECT_EQ(matrix, mat3Identity());
    EXPECT_EQ(environment->yFlip(), 1);
    EXPECT_EQ(environment->destFrameBuffer(), -1);
    EXPECT_FLOAT_EQ(environment->average(), 0.5f);
    EXPECT_FALSE(environment->gotSourceData());
    EXPECT_FALSE(environment->isStillPicture());
    EXPECT_EQ(environment->sourceWidth(), 0);
    EXPECT_TRUE(environment->faceFeatures().empty());
    EXPECT_FALSE(environment->takingPictureOrVideo());
    EXPECT_FALSE(environment->hasGlobalMods());
    EXPECT_FALSE(environment->sourcePixelAt(0.5f, 0.5f));
    EXPECT_EQ(SourceHandler::currentMainSource(), nullptr) << "asking made no handler";
}

TEST_F(FrameLoopEffectEnvironmentTest, TheMainSourceAndItsHandlerAnswer) {
    auto source = std::make_shared<SizedSource>(320, 240);
    source->setYFlip(-1);
    source->setDestFrameBuffer(7);
    source->setTakingPictureOrVideo(true);
    source->setFaceFeatures({{platform::Rect::make(10, 20, 30, 40), {19, 44}, {31, 45}}});
    auto handler = SourceHandler::theHandler();
    handler->setMainSource(source);
    handler->setSuppressUI(true);
    // Set after setMainSource(), which puts the adjustments back to neutral and would wipe the
    // rotation.
    handler->globalMods()->setLargeRotation(1);

    auto environment = EffectEnvironment::current();
    EXPECT_EQ(environment->yFlip(), -1);
    EXPECT_EQ(environment->destFrameBuffer(), 7);
    EXPECT_TRUE(environment->isStillPicture());
    EXPECT_EQ(environment->sourceWidth(), 320);
    EXPECT_EQ(environment->sourceHeight(), 240);
    ASSERT_EQ(environment->faceFeatures().size(), 1u);
    EXPECT_EQ(environment->faceFeatures()[0].bounds, platform::Rect::make(10, 20, 30, 40));
    EXPECT_EQ(environment->faceFeatures()[0].leftEye, (platform::Point{19, 44}));
    EXPECT_EQ(environment->faceFeatures()[0].rightEye, (platform::Point{31, 45}));
    EXPECT_TRUE(environment->takingPictureOrVideo());
    EXPECT_TRUE(environment->suppressUI());
    EXPECT_EQ(environment->globalMods(), handler->globalMods());
    EXPECT_EQ(environment->largeRotation(), 1);
    EXPECT_FALSE(environment->sourcePixelAt(0.5f, 0.5f)) << "no CPU copy is held";
    // Two pixels in a row, blue-green-red-alpha: the right one is pure red.
    std::vector<std::uint8_t> bgra{10, 20, 30, 255, 0, 0, 255, 255};
    source->holdPixels(bgra, 2, 1);
    // 0.75 of 2 columns is 1.5, cut to column 1, and 0.5 of a single row is row 0, so the bytes
    // read are 0, 0, 255, 255.
    const auto pixel = environment->sourcePixelAt(0.75f, 0.5f);
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->red, 255);
    EXPECT_EQ(pixel->green, 0);
    EXPECT_EQ(pixel->blue, 0);
    float info[3] = {};
    environment->getTextureInfo(info, {320, 240});
    // 320 / 240 gives 1.333 for the width, while the shorter height keeps 1.
    EXPECT_FLOAT_EQ(info[0], 320.0f / 240.0f) << "the longer side gets the larger scale";
    EXPECT_FLOAT_EQ(info[1], 1);
}

TEST_F(FrameLoopEffectEnvironmentTest, AnInstalledStandInGoesOverItUntilRemoved) {
    SourceHandler::theHandler()->setMainSource(std::make_shared<SizedSource>(320, 240));
    {
        TestEnvironmentScope standIn;
        standIn->flip = -1;
        // The environment is looked up anew each time; one fetched before the scope opened would
        // not show the change.
        EXPECT_EQ(EffectEnvironment::current(), standIn.environment);
        EXPECT_EQ(EffectEnvironment::current()->yFlip(), -1);
    }
    // The scope has closed, so the lookup reaches the main source set at the top, which stayed in
    // place underneath.
    EXPECT_EQ(EffectEnvironment::current()->sourceWidth(), 320);
}
