/*
 * Checks how two-plane YCbCr frames become RGB, first which conversion is picked for a matrix and
 * range, then what the GPU makes of it. The parameterised test draws synthetic colour bars into a
 * pixel buffer, uploads its two planes as textures, renders them through the shader into a
 * RenderTexture and reads pixels back. Those are compared with the same formula worked out on the
 * CPU from the buffer's own samples, and with the known bar colours. Formula and shader share one
 * YUVConversion, so the known colours are what would expose a wrong matrix.
 */
#include "capture/sources/YUVConversion.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/media/capture/VideoTexture.h"
#include "platform/media/capture/VideoTextureCache.h"

#include "tests/support/HeadlessGL.h"

#include <algorithm>
#include <cmath>
#include <string>

using platform::PixelBuffer;
using platform::PixelFormat;
using platform::SyntheticTestPicture;
using platform::YCbCrMatrix;

namespace {

// One run of the bar test. The name becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
struct ConversionCase {
    const char* name;
    PixelFormat format;
    YCbCrMatrix matrix;
};

std::string caseName(const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; }

// Clamps before rounding, because a conversion can overshoot the byte range: -3.2 becomes 0 and
// 255.7 becomes 255, as when the GPU writes to a byte target.
int clampByte(double value) { return int(std::lround(std::clamp(value, 0.0, 255.0))); }

// RGB from the frame's own samples by the conversion's formula: matrix x (Y - offset, Cb - 0.5, Cr - 0.5).
Rgba formulaColour(const YUVConversion& conversion, int y, int cb, int cr) {
    // Samples are scaled to 0..1 as a texture read does, and the luma offset is in the same unit.
    // With an offset of 16/255 a luma byte of 16 becomes 0.
    const double v[3] = {y / 255.0 - conversion.lumaOffset, cb / 255.0 - 0.5, cr / 255.0 - 0.5};
    const auto& m = conversion.matrix;
    double rgb[3];
    // The matrix is stored by columns: entries 0 to 2 weigh luma, 3 to 5 Cb and 6 to 8 Cr. A luma
    // byte of 235 with offset 16/255 and factor 1.164 gives 219 x 1.164 = 254.9 before chroma is
    // added.
    for (int row = 0; row < 3; ++row) rgb[row] = m[row] * v[0] + m[3 + row] * v[1] + m[6 + row] * v[2];
    return {clampByte(rgb[0] * 255), clampByte(rgb[1] * 255), clampByte(rgb[2] * 255), 255};
}

class YUVConversionTest : public HeadlessGLTest, public testing::WithParamInterface<ConversionCase> {};

} // namespace

TEST(YUVConversionChoice, MatrixAttachmentAndRangeChooseTheConversion) {
    // The addresses are compared, so the very same conversion object must be returned, not one
    // with equal numbers. A frame without an attachment falls back to BT.601.
    EXPECT_EQ(&preferredConversion(YCbCrMatrix::None, false), &conversionBT601VideoRange());
    EXPECT_EQ(&preferredConversion(YCbCrMatrix::ITU_R_601, false), &conversionBT601VideoRange());
    EXPECT_EQ(&preferredConversion(YCbCrMatrix::ITU_R_709, false), &conversionBT709VideoRange());
    const auto& video601 = conversionBT601VideoRange();
    EXPECT_FLOAT_EQ(video601.matrix[0], 1.164f);
    // Entry 6 is the share of Cr in red; entry 5 below is the share of Cb in blue.
    EXPECT_FLOAT_EQ(video601.matrix[6], 1.596f);
    EXPECT_FLOAT_EQ(conversionBT709VideoRange().matrix[5], 2.112f);
    EXPECT_FLOAT_EQ(video601.lumaOffset, 16.0f / 255.0f);
    // Full-range frames are not stretched a second time.
    EXPECT_FLOAT_EQ(preferredConversion(YCbCrMatrix::ITU_R_709, true).lumaOffset, 0.0f);
    EXPECT_FLOAT_EQ(preferredConversion(YCbCrMatrix::None, true).matrix[0], 1.0f);
}

// Colour bars drawn by the synthetic camera, converted on the GPU: each bar centre matches the
// formula on the frame's own samples (within 2) and the bar's known colour (within 4, the matrices'
// rounding); a frame converted with the other standard's matrix misses the saturated bars by more.
TEST_P(YUVConversionTest, ColourBarsConvertByTheFormulaOfTheirMatrix) {
    const ConversionCase& c = GetParam();
    // Both sides are even, so the half-size chroma plane has whole texels: 32 x 24.
    const int width = 64, height = 48;
    auto pixels = PixelBuffer::create(c.format, width, height, 8);
    ASSERT_TRUE(pixels);
    // The matrix is attached before drawing, because the bars have to be encoded with the matrix
    // they are later decoded with.
    pixels->setYCbCrMatrix(c.matrix);
    SyntheticTestPicture::draw(*pixels, 7);

    platform::VideoTextureCache cache;
    pixels->lockBaseAddress();
    // Creating a texture binds it on the active unit, so luma and chroma get separate units and
    // neither replaces the other.
    glActiveTexture(GL_TEXTURE4);
    auto luma = cache.createTextureFromImage(*pixels, GL_TEXTURE_2D, GL_LUMINANCE, width, height, GL_LUMINANCE,
                                             GL_UNSIGNED_BYTE, 0);
    glActiveTexture(GL_TEXTURE5);
    // Plane 1 holds Cb and Cr as byte pairs. Uploaded as luminance and alpha, one texel carries
    // both at half the width and height.
    auto chroma = cache.createTextureFromImage(*pixels, GL_TEXTURE_2D, GL_LUMINANCE_ALPHA, width / 2, height / 2,
                                               GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1);
    pixels->unlockBaseAddress();
    ASSERT_TRUE(luma && chroma);

    auto shader = makeYUVShader();
    ASSERT_TRUE(shader && shader->program() != 0);
    RenderTexture target;
    const YUVConversion& conversion = preferredConversion(c.matrix, pixels->isFullRange());
    convertYUVToRGB(*shader, target, luma->name(), chroma->name(), conversion, width, height);
    EXPECT_EQ(target.size(), (platform::Size{float(width), float(height)}));

    glBindFramebuffer(GL_FRAMEBUFFER, target.fb());
    const int barRow = height / 2;
    for (int bar = 0; bar < SyntheticTestPicture::kBarCount; ++bar) {
        // The middle of the bar keeps clear of its edges, where filtered chroma would mix two
        // colours. For the last bar, barLeft(bar + 1) has to give the right edge of the picture.
        const int x = (SyntheticTestPicture::barLeft(bar, width) + SyntheticTestPicture::barLeft(bar + 1, width)) / 2;
        // Rows are stepped by bytesPerRow, not by the width, since a row may be padded.
        const std::uint8_t* lumaRow = pixels->baseAddress(0) + barRow * pixels->bytesPerRow(0);
        const std::uint8_t* chromaRow = pixels->baseAddress(1) + (barRow / 2) * pixels->bytesPerRow(1);
        // Two pixels share one chroma pair, so x is rounded down to an even byte offset: x = 37
        // uses bytes 36 and 37 of the chroma row.
        const Rgba expected = formulaColour(conversion, lumaRow[x], chromaRow[(x / 2) * 2], chromaRow[(x / 2) * 2 + 1]);
        SCOPED_TRACE("bar " + std::to_string(bar));
        expectPixelNear(x, barRow, expected, 2);
        const platform::RGB8 known = SyntheticTestPicture::barColors()[bar];
        expectPixelNear(x, barRow, {known.r, known.g, known.b, 255}, 4);
    }
    // Red (bar 5) through the other standard's matrix lands far from red.
    const YUVConversion& other = c.matrix == YCbCrMatrix::ITU_R_709 ? preferredConversion(YCbCrMatrix::ITU_R_601, pixels->isFullRange())
                                                                    : preferredConversion(YCbCrMatrix::ITU_R_709, pixels->isFullRange());
    const int redX = (SyntheticTestPicture::barLeft(5, width) + SyntheticTestPicture::barLeft(6, width)) / 2;
    const std::uint8_t* chromaRow = pixels->baseAddress(1) + (barRow / 2) * pixels->bytesPerRow(1);
    // Computed on the CPU from the same samples the GPU read, so the matrix is the one difference
    // between wrong and right.
    const Rgba wrong = formulaColour(other, pixels->baseAddress(0)[barRow * pixels->bytesPerRow(0) + redX],
                                     chromaRow[(redX / 2) * 2], chromaRow[(redX / 2) * 2 + 1]);
    const Rgba right = pixelAt(redX, barRow);
    EXPECT_GT(std::abs(wrong.g - right.g) + std::abs(wrong.b - right.b) + std::abs(wrong.r - right.r), 8);

    // The framebuffer is unbound before its target is flushed, and both textures are let go before
    // the cache that made them.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.flush();
    luma.reset();
    chroma.reset();
    cache.flush();
}

// The case without an attachment shares its conversion with the BT.601 one, and the full-range
// case checks that luma is not stretched.
INSTANTIATE_TEST_SUITE_P(Frames, YUVConversionTest,
                         testing::Values(ConversionCase{"BT601VideoRange", PixelFormat::NV12VideoRange,
                                                        YCbCrMatrix::ITU_R_601},
                                         ConversionCase{"NoAttachmentVideoRange", PixelFormat::NV12VideoRange,
                                                        YCbCrMatrix::None},
                                         ConversionCase{"BT709VideoRange", PixelFormat::NV12VideoRange,
                                                        YCbCrMatrix::ITU_R_709},
                                         ConversionCase{"BT601FullRange", PixelFormat::NV12FullRange,
                                                        YCbCrMatrix::ITU_R_601}),
                         caseName);
