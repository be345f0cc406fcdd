/*
 * Checks that copying a camera picture into a frame turns it the right way, by drawing a test
 * picture, copying it with each turn and comparing both as RGBA images. imageOf brings NV12 and
 * BGRA buffers to that common form, so one comparison serves both formats. A second test expects a
 * refusal when the frame's shape or format does not suit the turn.
 */
#include "platform/media/capture/SensorTurn.h"

#include "platform/media/capture/NV12ToBGRA.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "tests/support/PictureOrientation.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// A BGRA or NV12 buffer as an RGBA picture, rows top first.
Image imageOf(PixelBuffer& buffer) {
    auto bgra = PixelBuffer::create(PixelFormat::BGRA, buffer.width(), buffer.height());
    if (buffer.isPlanar()) {
        EXPECT_TRUE(convertNV12ToBGRA(buffer, *bgra));
    } else {
        // Rows are copied one by one because the two buffers may pad theirs differently.
        for (int y = 0; y < buffer.height(); ++y)
            std::copy_n(buffer.baseAddress(0) + y * buffer.bytesPerRow(0), buffer.width() * 4,
                        bgra->baseAddress(0) + y * bgra->bytesPerRow(0));
    }
    Image image = Image::blank(buffer.width(), buffer.height());
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x) {
            const std::uint8_t* in = bgra->baseAddress(0) + y * bgra->bytesPerRow(0) + x * 4;
            std::uint8_t* out = image.pixel(x, y);
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    return image;
}

} // namespace

// Each turn lands the scene in the frame as the picture turned that way, in both formats (NV12's
// chroma pairs move with their pixels, or the colours smear).
TEST(SensorTurn, CopiesTheSceneTurnedIntoTheFrame) {
    struct Case {
        SensorTurn turn;
        PictureTurn seen;
    };
    const Case cases[] = {{SensorTurn::None, PictureTurn::Upright},
                          {SensorTurn::HalfTurn, PictureTurn::HalfTurn},
                          {SensorTurn::QuarterClockwise, PictureTurn::QuarterClockwise},
                          {SensorTurn::QuarterAnticlockwise, PictureTurn::QuarterAnticlockwise}};
    for (PixelFormat format : {PixelFormat::NV12VideoRange, PixelFormat::BGRA})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << pixelFormatCode(format) << ", turn " << int(c.turn));
            // A quarter turn of the 96 x 64 scene needs a 64 x 96 frame, while the other turns
            // keep the shape.
            const bool exchanged = exchangesSides(c.turn);
            auto scene = PixelBuffer::create(format, 96, 64);
            auto frame = PixelBuffer::create(format, exchanged ? 64 : 96, exchanged ? 96 : 64, 16);
            // Both buffers name the same matrix, so a difference in colour cannot come from how
            // they are labelled.
            scene->setYCbCrMatrix(YCbCrMatrix::ITU_R_601);
            frame->setYCbCrMatrix(YCbCrMatrix::ITU_R_601);
            SyntheticTestPicture::draw(*scene, 5);
            ASSERT_TRUE(copyTurned(*scene, *frame, c.turn));
            EXPECT_TRUE(showsTurned(imageOf(*scene), imageOf(*frame), c.seen));
        }
}

TEST(SensorTurn, RefusesAFrameOfAnotherShapeOrFormat) {
    auto scene = PixelBuffer::create(PixelFormat::BGRA, 96, 64);
    auto wide = PixelBuffer::create(PixelFormat::BGRA, 96, 64);
    auto planar = PixelBuffer::create(PixelFormat::NV12FullRange, 64, 96);
    // The first frame has the right format but unturned sides, the second the right sides but
    // another format. The half turn then succeeds with the first frame, which shows that only the
    // combination was refused.
    EXPECT_FALSE(copyTurned(*scene, *wide, SensorTurn::QuarterClockwise));
    EXPECT_FALSE(copyTurned(*scene, *planar, SensorTurn::QuarterClockwise));
    EXPECT_TRUE(copyTurned(*scene, *wide, SensorTurn::HalfTurn));
}
