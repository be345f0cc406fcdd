/*
 * Checks the interface icons for colour, transparency and pixel size. Most of the colour tests
 * reduce a picture to the number and mean colour of its opaque pixels and compare that with the
 * expected ink; the others sample single points whose place follows from the icon's layout. The
 * white-glyph test takes its names from the manifest, while the last test keeps its own table of
 * names and sizes. No state passes between the tests, but some fixed coordinates rely on sizes
 * that only the last one checks.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/resources/ResourceFiles.h"

using namespace resources_test;

namespace {

// Pixels whose alpha is at least 250, as (r, g, b) averages.
struct OpaqueInk {
    int count = 0;
    double r = 0, g = 0, b = 0;
};

// Sums the colours first and divides at the end. Soft edge pixels are left out, so that the mean
// shows the ink itself and not what lies under its antialiased border.
OpaqueInk opaqueInk(const platform::Image& image)
{
    OpaqueInk ink;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        if (image.pixels[i + 3] < 250) continue;
        ++ink.count;
        ink.r += image.pixels[i];
        ink.g += image.pixels[i + 1];
        ink.b += image.pixels[i + 2];
    }
    // With no opaque pixel the means stay 0, which avoids a division by zero. A caller that
    // expects a dark colour has to look at the count as well.
    if (ink.count) ink.r /= ink.count, ink.g /= ink.count, ink.b /= ink.count;
    return ink;
}

} // namespace

TEST(UiIcons, GlyphsAreWhiteInkOnTransparent)
{
    // The glyphs that carry their own colours or backgrounds are left out.
    const std::set<std::string> ownLook = {"rgb.png", "close_button.png", "sticker_grip.png", "playbutton.png", "videobutton.png",
                                           "timerbutton.png", "photo_placeholder_iPhone.png",
                                           "photo_placeholder_iPad.png", "apply_effects_icon.png", "remove_photo.png",
                                           "arrow-right-border.png", "fader-sel.png", "sat-sel.png", "hue-sel.png",
                                           "checkmark.png", "chevron.right.png", "movie_badge.png", "tile_check.png"};
    // The rows come from the manifest, so an icon added to this family is held to the white look
    // unless its name is in the set above.
    for (const ManifestRow& row : manifestFamily("F7")) {
        if (ownLook.count(row.name)) continue;
        SCOPED_TRACE(row.name);
        const platform::Image image = picture(row.name);
        const OpaqueInk ink = opaqueInk(image);
        // One pixel in a hundred is enough, since thin glyphs cover little: more than 36 in an
        // icon of 60 by 60. Without this check a few stray white pixels would satisfy the colour
        // limits.
        EXPECT_GT(ink.count, image.width * image.height / 100) << "hardly any ink";
        EXPECT_GT(ink.r, 235);
        EXPECT_GT(ink.g, 235);
        EXPECT_GT(ink.b, 235);
        EXPECT_EQ(image.pixel(0, 0)[3], 0) << "the corner must be transparent";
    }
}

// The settings form's marks are drawn in their colours on its light rows: no halo.
TEST(UiIcons, TheFormsMarksAreBlueAndGrey)
{
    const struct {
        const char* name;
        int r, g, b;
    } marks[] = {{"checkmark.png", 0, 122, 255}, {"chevron.right.png", 143, 143, 148}};
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.name);
        const platform::Image image = picture(mark.name);
        const OpaqueInk ink = opaqueInk(image);
        // The count matters here because the checkmark's red is expected to be 0, which an empty
        // picture would also give.
        EXPECT_GT(ink.count, image.width * image.height / 100);
        EXPECT_NEAR(ink.r, mark.r, 4);
        EXPECT_NEAR(ink.g, mark.g, 4);
        EXPECT_NEAR(ink.b, mark.b, 4);
        EXPECT_EQ(image.pixel(0, 0)[3], 0);
    }
}

TEST(UiIcons, SelectedVariantsArePaleYellowCopiesOfTheirGlyph)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"fader.png", "fader-sel.png"}, {"sat02.png", "sat-sel.png"}, {"hue.png", "hue-sel.png"}};
    for (const auto& [plain, selected] : pairs) {
        SCOPED_TRACE(selected);
        const platform::Image a = picture(plain), b = picture(selected);
        // Equal sizes are asserted first, because the loop below uses one index for both pictures.
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        // Only alpha is compared, as the colours are meant to differ. The tolerance of 1 allows
        // for rounding.
        for (std::size_t i = 3; i < a.pixels.size(); i += 4)
            ASSERT_NEAR(a.pixels[i], b.pixels[i], 1) << "the shapes differ";
        const OpaqueInk ink = opaqueInk(b);
        // Pale yellow is strong red, slightly less green and clearly less blue. An icon without
        // opaque pixels averages 0 and fails the red limit, so the count needs no check of its
        // own.
        EXPECT_GT(ink.r, 235);
        EXPECT_GT(ink.g, 215);
        EXPECT_LT(ink.b, 180) << "not yellow";
    }
}

TEST(UiIcons, ShutterButtonsShowTheirMode)
{
    struct Case {
        const char* name;
        int r, g, b;  // the centre, within 40
    } cases[] = {{"photobutton.png", 255, 255, 255}, {"videobutton.png", 230, 30, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Image image = picture(c.name);
        // The disc is sampled at a single point, for a button of 200 by 200 at (100, 100).
        const std::uint8_t* centre = image.pixel(image.width / 2, image.height / 2);
        EXPECT_NEAR(centre[0], c.r, 40);
        EXPECT_NEAR(centre[1], c.g, 40);
        EXPECT_NEAR(centre[2], c.b, 40);
        EXPECT_GT(centre[3], 200);
        // The ring: opaque white on the horizontal through the centre, 42% of the side out.
        const std::uint8_t* ring = image.pixel(image.width / 2 + image.width * 42 / 100, image.height / 2);
        EXPECT_GT(ring[3], 240);
        EXPECT_GT(ring[0], 240);
    }
    // The self-timer shutter carries a dark clock on its disc.
    const platform::Image timer = picture("timerbutton.png");
    int dark = 0;
    // A window of 60 by 60 around the centre of the 200-pixel button, which keeps the ring out of
    // the count. The limit of 100 is under 3% of its 3600 pixels, enough for thin clock hands.
    for (int y = 70; y < 130; ++y)
        for (int x = 70; x < 130; ++x) dark += timer.pixel(x, y)[0] < 80 && timer.pixel(x, y)[3] > 200;
    EXPECT_GT(dark, 100);
}

TEST(UiIcons, CloseBoxIsADarkDiscWithALightCross)
{
    const platform::Image image = picture("close_button.png");
    // The coordinates assume the 64 by 64 size that the last test requires, where (32, 32) is the
    // centre.
    const std::uint8_t* centre = image.pixel(32, 32);
    EXPECT_GT(centre[0], 230) << "the cross meets at the centre";
    // Straight above the centre, 18 pixels up, the disc shows between the arms of the cross.
    const std::uint8_t* disc = image.pixel(32, 14);
    EXPECT_LT(disc[0], 60);
    EXPECT_GT(disc[3], 220);
    EXPECT_EQ(image.pixel(0, 0)[3], 0);
}

TEST(UiIcons, PhotoPlaceholdersKeepTheLabelBandPlain)
{
    // The "Add Photo" label is drawn over the tile between 50% and 65% of its height.
    for (const char* name : {"photo_placeholder_iPhone.png", "photo_placeholder_iPad.png"}) {
        SCOPED_TRACE(name);
        const platform::Image image = picture(name);
        ASSERT_EQ(image.width, image.height);
        // A point inside the band serves as reference, so the tile's colour may change without
        // touching this test. In the picture of 260 pixels it is (130, 148).
        const std::uint8_t* reference = image.pixel(image.width / 2, image.height * 57 / 100);
        // The reference must be opaque, and since alpha is compared below too, the whole band is
        // opaque to within 2 levels.
        EXPECT_EQ(reference[3], 255);
        // At 260 pixels this covers rows 130 to 168 and columns 26 to 233. The outer tenth on each
        // side is left free for a border or rounded corners.
        for (int y = image.height / 2; y < image.height * 65 / 100; ++y)
            for (int x = image.width / 10; x < image.width * 9 / 10; ++x)
                for (int k = 0; k < 4; ++k) ASSERT_NEAR(image.pixel(x, y)[k], reference[k], 2) << x << "," << y;
    }
}

TEST(UiIcons, EveryNamedIconIsThereAtTwiceItsPointSize)
{
    // Sizes are in pixels, twice the size in points: 60 here is 30 points on screen.
    struct Icon {
        const char* name;
        int width, height;
    };
    std::vector<Icon> icons = {{"crosshairs.png", 256, 256},
                               {"close_button.png", 64, 64},
                               {"Add Image-100.png", 100, 100},
                               {"photobutton.png", 200, 200},
                               {"videobutton.png", 200, 200},
                               {"timerbutton.png", 200, 200},
                               {"arrow_left.png", 300, 60},
                               {"arrow_up.png", 60, 300},
                               {"arrow_down.png", 60, 300},
                               {"playbutton.png", 144, 144},
                               {"photo_placeholder_iPhone.png", 260, 260},
                               {"photo_placeholder_iPad.png", 240, 240},
                               {"apply_effects_icon.png", 64, 64},
                               {"arrow-right-border.png", 58, 54}};
    // These icons share one size, so they are listed by name alone and appended to the table.
    for (const char* name :
         {"rgb.png", "gear.png", "pause.png", "resume.png", "camera.png", "timer.png", "backgroundcolor.png",
          "backgroundgradient.png", "backgroundimage.png", "backgroundeffect.png", "stickers-hair.png",
          "stickers-beards.png", "stickers-mouth.png", "stickers-glasses.png", "stickers-hats.png", "stickers-other.png",
          "fader.png", "fader-sel.png", "zoom.png", "rabbit.png", "brightness.png", "contrast.png", "exposure.png",
          "sat02.png", "sat-sel.png", "rotatesmall.png", "fliphoriz.png", "flipvert.png", "rotate90.png",
          "temperature.png", "hue.png", "hue-sel.png", "highlight.png", "shadow.png", "flash01.png", "flash02.png",
          "flash03.png", "flash04.png"})
        icons.push_back({name, 60, 60});
    // 14 icons with their own size and 38 of 60 by 60. A name added or removed has to change this
    // number too.
    ASSERT_EQ(icons.size(), 52u);
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.name);
        const platform::Image image = picture(icon.name);
        // These are expectations and not assertions, so one run reports every icon of the wrong
        // size.
        EXPECT_EQ(image.width, icon.width);
        EXPECT_EQ(image.height, icon.height);
    }
}
