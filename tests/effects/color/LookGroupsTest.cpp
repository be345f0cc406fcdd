/*
 * Checks the groups of colour-map looks and the table images they use. Groups are found by class
 * name through the class registry, and the list operation found there is called with that same
 * name. The table checks decode images from the bundle and look at their size, opacity and a few
 * known colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/effect/ColorMapEffect.h"
#include "engine/effect/MultiEffectChild.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"

namespace {

TEST(LookGroups, ListTheirLooksBehindAChooser) {
    struct Case {
        const char* group;
        std::size_t children;
        const char* first;
    };
    // The counts include the chooser at index 0, so a count of 7 means six looks. `first` is the
    // table of entry 1, the first real look.
    const Case cases[] = {
        {"ColorMapEffectXproYellowGroup", 7, "map-oldphoto.png"}, {"ColorMapEffectGrayGroup", 28, "map-sepia.png"},
        {"ColorMapEffectWashedOutGroup", 6, "map-invertedmary.png"}, {"ColorMapEffectExtraGroup", 6, "map-earlybird.PNG"},
        {"ColorMapEffectXproBlueGroup", 11, "map-brannanps.png"},   {"ColorMapEffectRedGroup", 11, "map-kelvin.PNG"},
        {"ColorMapEffectHardGroup", 4, "map-infection.png"},        {"ColorMapEffectExtraExtra1Group", 28, "map_0087.png"},
        {"ColorMapEffectExtraExtra3Group", 39, "map_0100.png"},     {"ColorMapEffectExtraExtra6Group", 215, "map_0130.png"},
        {"ColorMapEffectExtraExtra8Group", 12, "map_0149.png"},     {"ColorMapEffectExtraExtra2Group", 48, "map_0111.png"},
        {"ColorMapEffectExtraExtra5Group", 48, "map_0101.png"},     {"ColorMapEffectExtraExtra7Group", 24, "map_0136.png"},
    };
    auto& registry = platform::ClassRegistry::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const auto* list = registry.classOperation<MultiEffectListOperation>(c.group, multiEffectListOperationName);
        // This must stop the test, because the pointer is dereferenced next. The trace above names
        // the group that failed.
        ASSERT_TRUE(list);
        const EffectList looks = (*list)(c.group);
        // The size is settled before entries 0 and 1 are indexed.
        ASSERT_EQ(looks.size(), c.children);
        EXPECT_EQ(looks[0]->className(), "MultiChooserEffect");
        EXPECT_EQ(looks[1]->className(), c.group);
        EXPECT_EQ(std::static_pointer_cast<ColorMapEffect>(looks[1])->textureArg(), c.first);
    }
    const EffectList grey = (*registry.classOperation<MultiEffectListOperation>(
        "ColorMapEffectGrayGroup", multiEffectListOperationName))("ColorMapEffectGrayGroup");
    // A group may hold looks of another class: entry 10 of the grey group is not of the group's
    // own class. Index 27 is the last of its 28 entries.
    EXPECT_EQ(grey[10]->className(), "ColorMapGrayEffect");
    EXPECT_EQ(std::static_pointer_cast<ColorMapEffect>(grey[27])->textureArg(), "map_gray_8199.png");
    // The plain effect may answer the list operation only if it also answers the one that opts out
    // of being a group. Lacking the list operation altogether passes too.
    EXPECT_FALSE(registry.respondsToClassOperation("PlainColorMapEffect", multiEffectListOperationName) &&
                 !registry.respondsToClassOperation("PlainColorMapEffect", notMultiEffectOperationName));
}

TEST(LookGroups, TablesAreInTheBundleWithTheirLayout) {
    struct Case {
        const char* file;
        int width, height;
    };
    // There are two layouts. A 256 x 16 table is sixteen tiles of 16 x 16 side by side, 16 steps
    // for each channel; the 40 x 1 table is a single row.
    const Case cases[] = {{"map-xpro2.PNG", 256, 16}, {"map-inkwell.gif", 256, 16}, {"map_0152.png", 256, 16},
                          {"map-solarize.png", 256, 16}, {"map_gray_8182.png", 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = platform::BundleResources::pathFor(c.file);
        auto image = platform::ImageCodec::decodeFile(path);
        ASSERT_TRUE(image) << path;
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        // Opacity is checked along the top row only, which every table has, including the one that
        // is a single pixel high.
        for (int x = 0; x < image->width; ++x) EXPECT_EQ(image->pixel(x, 0)[3], 255);
    }
    // The solarise table: black stays black, mid grey becomes white, white black.
    auto solarize = platform::ImageCodec::decodeFile(platform::BundleResources::pathFor("map-solarize.png"));
    ASSERT_TRUE(solarize);
    EXPECT_EQ(solarize->pixel(0, 0)[0], 0);
    EXPECT_EQ(solarize->pixel(255, 15)[0], 0);
    // Tile 7, column 7, row 7 is the grey at step 7 of 15 in all three channels, x = 7 x 16 + 7 =
    // 119. White sits at step 15 of each, which is pixel (255, 15).
    EXPECT_GE(solarize->pixel(7 * 16 + 7, 7)[0], 230);
}

} // namespace
