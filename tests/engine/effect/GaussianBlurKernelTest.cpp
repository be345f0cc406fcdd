/*
 * Checks the numbers and shader texts of a Gaussian blur that covers two neighbouring texels with
 * one lookup. A radius derived from sigma goes into the kernel and into both shader texts, so the
 * tests check the radius first, then weights and offsets, then the text. The shaders are only
 * searched as strings, so no GL context is needed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "engine/effect/GaussianBlurKernel.h"

namespace {

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// For sigma 3 the density exp(-x*x/18) / (3*sqrt(2*pi)) reaches 1/256 at x = 7.97 and the radius
// is 8; for sigma 6 that happens at 14.28 and the radius is 14.
TEST(GaussianBlurKernel, RadiusIsWhereTheDensityFallsTo1In256MadeEven) {
    for (auto [sigma, radius] : {std::pair{6.0, 14}, {3.0, 8}, {2.0, 6}, {8.0, 18}})
        EXPECT_EQ(GaussianBlurKernel::sampleRadius(sigma), radius) << sigma;
    EXPECT_EQ(GaussianBlurKernel::sampleRadius(0), 0);
}

TEST(GaussianBlurKernel, SigmaThreeWeightsAndOffsets) {
    const auto kernel = GaussianBlurKernel::make(8, 3);
    EXPECT_NEAR(kernel.centreWeight, 0.133571, 1e-6);
    ASSERT_EQ(kernel.pairCount(), 4);
    // A pair sits at the weighted mean of its two texels: texels 1 and 2 weigh exp(3/18) = 1.181
    // to 1, so the offset is (1.181 + 2) / 2.181 = 1.4584.
    const double offsets[] = {1.458430, 3.403985, 5.351806, 7.302941};
    const double weights[] = {0.233308, 0.135928, 0.051383, 0.012595};
    double total = kernel.centreWeight;
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(kernel.pairOffsets[j], offsets[j], 1e-6) << j;
        EXPECT_NEAR(kernel.pairWeights[j], weights[j], 1e-6) << j;
        total += 2 * kernel.pairWeights[j];
    }
    EXPECT_NEAR(total, 1.0, 1e-5);
}

TEST(GaussianBlurKernel, PairsBeyondSevenAreReadInTheFragmentShader) {
    struct Case {
        double sigma;
        int pairs, varyings, fragmentReads;
    };
    // Seven pairs on both sides plus the centre fill 15 varyings. Sigma 8 gives nine pairs, so the
    // two left over need 2 * 2 = 4 reads placed by the fragment shader itself.
    for (Case c : {Case{3, 4, 9, 0}, Case{6, 7, 15, 0}, Case{8, 9, 15, 4}}) {
        const int radius = GaussianBlurKernel::sampleRadius(c.sigma);
        EXPECT_EQ(GaussianBlurKernel::make(radius, c.sigma).pairCount(), c.pairs) << c.sigma;
        const std::string vertex = blurVertexShaderText(radius, c.sigma);
        const std::string fragment = blurFragmentShaderText(radius, c.sigma);
        const std::string array = "blurCoordinates[" + std::to_string(c.varyings) + "]";
        EXPECT_NE(vertex.find(array), std::string::npos) << c.sigma;
        EXPECT_NE(fragment.find(array), std::string::npos) << c.sigma;
        EXPECT_EQ(occurrences(fragment, "blurCoordinates[0] "), c.fragmentReads) << c.sigma;
        EXPECT_EQ(occurrences(fragment, "texture2D"), c.varyings + c.fragmentReads) << c.sigma;
    }
}

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(GaussianBlurKernel, TextsUseDecimalPointsUnderACommaLocale) {
    const std::locale savedLocale = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Kept as a string because a later setlocale call may overwrite the text behind the returned
    // pointer.
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    // Also the C library's locale when one with a decimal comma is installed.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const std::string vertex = blurVertexShaderText(8, 3);
    const std::string fragment = blurFragmentShaderText(8, 3);
    std::setlocale(LC_NUMERIC, savedC.c_str());
    std::locale::global(savedLocale);
    EXPECT_NE(vertex.find("1.458430"), std::string::npos);
    EXPECT_NE(fragment.find("0.133571"), std::string::npos);
    EXPECT_EQ(vertex.find("1,458430"), std::string::npos);
}

} // namespace
