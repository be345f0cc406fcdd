#include <gtest/gtest.h>

#include <cmath>

#include "tests/resources/ResourceFiles.h"

using namespace resources_test;

namespace {

// What a size of the icon looks like from afar: how much of it is covered, and the mean colour of
// what covers it.
struct Look {
    double coverage = 0;
    double r = 0, g = 0, b = 0;
};

Look lookOf(const platform::Image& image)
{
    Look look;
    double weight = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const double a = image.pixels[i + 3] / 255.0;
        weight += a;
        look.r += a * image.pixels[i];
        look.g += a * image.pixels[i + 1];
        look.b += a * image.pixels[i + 2];
    }
    look.coverage = weight / (image.width * image.height);
    if (weight > 0) look.r /= weight, look.g /= weight, look.b /= weight;
    return look;
}

} // namespace

// Every size is the same rounded tile: a desktop that picks the 16 for a menu and the 512 for a
// launcher shows one application, not two.
TEST(AppIcon, EverySizeIsTheSameRoundedTile)
{
    const auto rows = manifestFamily("app");
    ASSERT_EQ(rows.size(), 8u);
    const Look reference = lookOf(picture("app-icon-512.png"));
    EXPECT_GT(reference.coverage, 0.7);
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.name);
        const platform::Image image = picture(row.name);
        ASSERT_EQ(image.width, image.height);
        const int last = image.width - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(image.pixel(x, y)[3], 0) << "corner " << x << "," << y << " is not transparent";
        EXPECT_EQ(image.pixel(image.width / 2, image.width / 2)[3], 255) << "the middle is not opaque";
        const Look look = lookOf(image);
        EXPECT_NEAR(look.coverage, reference.coverage, 0.02);
        EXPECT_NEAR(look.r, reference.r, 10);
        EXPECT_NEAR(look.g, reference.g, 10);
        EXPECT_NEAR(look.b, reference.b, 10);
    }
}
