/*
 * Checks the background photos by their decoded pixels: those that drift must wrap without a
 * visible edge, and all must show some contrast, except one that must stay nearly flat. The tests
 * build each file name from its number, load it with picture() and stop on an empty image, since
 * the measures divide by its size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/resources/ResourceFiles.h"

using namespace resources_test;

namespace {

// Standard deviation of brightness on a 0 to 1 scale: the root of the mean square less the squared
// mean. Half black and half white gives 0.5 - 0.25, so 0.5.
double greyDeviation(const platform::Image& image)
{
    double sum = 0, sum2 = 0;
    const std::size_t n = image.pixels.size() / 4;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const double g = (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2]) / 765.0;
        sum += g;
        sum2 += g * g;
    }
    // For a flat picture rounding can push the difference just below zero, and the root would then
    // be NaN.
    return std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
}

} // namespace

TEST(Backgrounds, AnimatedOnesTileWithoutASeam)
{
    // Every background but two also drifts through the view and wraps.
    const std::vector<std::string> drifting = {"15405374", "15720382", "21540785", "21540802", "21597808",
                                               "22001680", "22028672", "22286671", "22310781", "14581761",
                                               "22462072", "23002298", "2834188"};
    for (const std::string& number : drifting) {
        const std::string name = "canstockphoto" + number + ".jpg";
        SCOPED_TRACE(name);
        const platform::Image image = picture(name);
        ASSERT_FALSE(image.isEmpty());
        const SeamMeasure m = measureSeams(image);
        // With an interior of 4 the seam may reach 7; the added 1.0 leaves room where the interior
        // hardly changes at all.
        EXPECT_LE(m.seam, 1.5 * m.interior + 1.0) << "seam " << m.seam << " interior " << m.interior;
    }
}

TEST(Backgrounds, ShowAPictureExceptTheQuietOne)
{
    const std::vector<std::string> all = {"15405374", "15720382", "21540785", "21540802", "21597808",
                                          "22001680", "22028672", "22286671", "22310781", "14581761",
                                          "22462072", "23002298", "2834188",  "2674038",  "9916946"};
    for (const std::string& number : all) {
        const std::string name = "canstockphoto" + number + ".jpg";
        SCOPED_TRACE(name);
        const platform::Image image = picture(name);
        ASSERT_FALSE(image.isEmpty());
        EXPECT_LE(std::max(image.width, image.height), 2048);
        const double deviation = greyDeviation(image);
        if (number == "22310781") {
            EXPECT_LT(deviation, 0.015) << "the plain background is quiet";
        } else {
            EXPECT_GT(deviation, 0.02) << "hardly a picture";
        }
    }
}
