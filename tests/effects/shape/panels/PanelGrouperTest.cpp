/*
 * Drives the panel grouper directly, without a panel effect around it: panels are added with an
 * embedded effect and a picture index, then read back singly or walked group by group. The
 * installed picture store and the owning effect together decide how many pictures there are, and
 * that count governs both the wrapping of indices and which panels keep their effect. Each test
 * therefore installs its store before it builds the grouper, and adds the panels before it walks.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <set>
#include <utility>
#include <vector>

#include "effects/color/SwapColorsEffect.h"
#include "effects/shape/panels/PanelGrouper.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/ThumbnailTexture.h"
#include "tests/effects/shape/panels/PanelPictures.h"
#include "tests/support/WarpFixture.h"

// How the grouper normalises panels against the stored pictures, walks its groups, and binds a
// group's picture.

namespace {

// An effect that never counts the live picture among the pictures, unless the store insists.
class WithoutCameraEffect : public StandardEffect {
public:
    // Lets the picture count drop to 0, the case in which indices are not wrapped.
    bool useCameraForPictureCount(int) override { return false; }
};

class PanelGrouperTest : public WarpTest {
protected:
    // The owner must have its size before a grouper is built on it: fullScreen false gives the
    // thumbnail case, in which embedded effects are dropped.
    template <class E = StandardEffect>
    std::shared_ptr<E> owner(bool fullScreen = true) {
        auto effect = make<E>(landscape);
        resize(*effect, landscape, fullScreen);
        return effect;
    }
    std::shared_ptr<StandardEffect> embedded = SwapColorsEffect::withPermutation(0);
};

// Every group, its first panel and the panels handed out for it, in the order of the walk.
std::vector<std::pair<int, std::vector<int>>> walk(PanelGrouper& grouper) {
    std::vector<std::pair<int, std::vector<int>>> groups;
    // Both cursors are advanced in place. The group cursor starts at -1, before the first panel,
    // and then holds the number of a group's first panel. The panel cursor starts on that number
    // itself, and its first step still hands out that same panel, so the first panel heads its own
    // list.
    for (int group = -1; grouper.nextGroup(group);) {
        std::vector<int> panels;
        for (int panel = group; grouper.nextPanel(panel);) panels.push_back(panel);
        groups.emplace_back(group, panels);
    }
    return groups;
}

} // namespace

TEST_F(PanelGrouperTest, IndicesCycleThroughThePicturesAndEffectsStayOnTheirFirstPanels) {
    struct Case {
        const char* name;
        int stored;
        bool alwaysCamera;
        bool ownerCountsCamera;
        int textureCount;
    };
    // The count is the stored pictures plus one for the live picture if either the owner or the
    // store asks for it. In the last case the owner declines but the store insists, so 2 becomes
    // 3.
    const Case cases[] = {
        {"no pictures, live counted", 0, false, true, 1},
        {"four pictures, live counted", 4, false, true, 5},
        {"no pictures, live not counted", 0, false, false, 0},
        {"the store keeps the live picture", 2, true, false, 3},
    };
    for (const Case& c : cases) {
        auto pictures = std::make_shared<QuadrantPictures>();
        pictures->pictureCount = c.stored;
        pictures->camera = c.alwaysCamera;
        QuadrantPictures::Installed installed(pictures);
        std::shared_ptr<StandardEffect> effect = c.ownerCountsCamera ? owner() : owner<WithoutCameraEffect>();
        PanelGrouper grouper(12, *effect);
        EXPECT_EQ(grouper.textureCount(), c.textureCount) << c.name;
        // Starting at 7 makes the wrapping visible from the first panel: with five pictures panel
        // 0 gets 7 % 5 = 2, and with none it keeps 7.
        for (int j = 0; j < 12; ++j) grouper.addPanel(j, embedded, j + 7);
        for (int j = 0; j < 12; ++j) {
            const PGPanel& panel = grouper.panel(j);
            const int n = c.textureCount;
            EXPECT_EQ(panel.textureIndex, n > 0 ? (j + 7) % n : j + 7) << c.name << " panel " << j;
            // One panel in each run of n keeps its effect, going by the panel's number and not its
            // picture index. With five pictures these are panels 0, 5 and 10; with one it is each
            // panel; with none just panel 0.
            const bool keeps = n > 0 ? j % n == 0 : j == 0;
            EXPECT_EQ(panel.effect != nullptr, keeps) << c.name << " panel " << j;
            EXPECT_TRUE(panel.pending);
        }
    }
}

TEST_F(PanelGrouperTest, NegativeIndicesShowTheLivePicture) {
    for (int stored : {0, 3}) {
        auto pictures = std::make_shared<QuadrantPictures>();
        pictures->pictureCount = stored;
        QuadrantPictures::Installed installed(pictures);
        auto effect = owner<WithoutCameraEffect>();
        PanelGrouper grouper(2, *effect);
        grouper.addPanel(0, nullptr, -7);
        grouper.addPanel(1, nullptr, -1);
        // With no pictures an index would otherwise stay as given, so -7 turning into -1 shows
        // that negative values are folded into one.
        EXPECT_EQ(grouper.panel(0).textureIndex, -1) << stored;
        EXPECT_EQ(grouper.panel(1).textureIndex, -1) << stored;
    }
}

TEST_F(PanelGrouperTest, ASecondEffectOrAThumbnailTakesTheEmbeddedEffectsAway) {
    auto pictures = std::make_shared<QuadrantPictures>();
    pictures->pictureCount = 4;
    QuadrantPictures::Installed installed(pictures);

    auto layered = owner();
    auto mods = std::make_shared<EffectMods>();
    // The second effect has to be in place before the grouper is built, as the grouper takes its
    // owner's state into account.
    mods->setSecondEffect(embedded);
    layered->setEffectMods(mods);
    PanelGrouper withSecond(10, *layered);
    for (int j = 0; j < 10; ++j) withSecond.addPanel(j, embedded, j);
    const auto groups = walk(withSecond);
    // Five pictures would normally split these ten panels by index. Here they share index -1 and
    // no effect, so a single group holds them.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].second.size(), 10u);
    EXPECT_EQ(withSecond.textureIndexForGroup(0), -1);
    EXPECT_EQ(withSecond.effectForGroup(0), nullptr);

    auto thumbnail = owner(false);
    PanelGrouper small(10, *thumbnail);
    for (int j = 0; j < 10; ++j) small.addPanel(j, embedded, j);
    // With five pictures panels 0 and 5 would keep their effects at full size, so those two are
    // the ones that show the difference.
    for (int j = 0; j < 10; ++j) EXPECT_EQ(small.panel(j).effect, nullptr) << j;
}

TEST_F(PanelGrouperTest, GroupsComeInTheOrderOfTheirFirstPanelsAndHandOutEachPanelOnce) {
    auto pictures = std::make_shared<QuadrantPictures>();
    pictures->pictureCount = 0;
    QuadrantPictures::Installed installed(pictures);
    auto effect = owner<WithoutCameraEffect>();
    // Without pictures indices stay as given; only panel 0 could keep an effect, so give the
    // effects through a grouper that counts the live picture.
    PanelGrouper grouper(7, *effect);
    const int indices[7] = {3, 1, 3, 1, 2, 3, 2};
    // Panel 0 shares index 3 with panels 2 and 5 but alone has an effect, so it must form a group
    // of its own.
    for (int j = 0; j < 7; ++j) grouper.addPanel(j, j == 0 ? embedded : nullptr, indices[j]);
    const auto groups = walk(grouper);
    // Groups follow their first panels, not their indices: after panel 0 comes index 1 from panel
    // 1, then index 3 from panel 2, then index 2 from panel 4.
    const std::vector<std::pair<int, std::vector<int>>> expected = {
        {0, {0}}, {1, {1, 3}}, {2, {2, 5}}, {4, {4, 6}}};
    EXPECT_EQ(groups, expected);
    int after = groups.back().first;
    // Going on from the last group must report the end and not start over.
    EXPECT_FALSE(grouper.nextGroup(after));
}

TEST_F(PanelGrouperTest, TheSameIndexThroughAnotherEffectIsAnotherGroup) {
    auto pictures = std::make_shared<QuadrantPictures>();
    pictures->pictureCount = 0;
    QuadrantPictures::Installed installed(pictures);
    // This owner counts the live picture, so there is exactly one picture and each panel number is
    // a multiple of the count. That way panels 1 and 2 keep their effects too.
    auto effect = owner();
    std::shared_ptr<StandardEffect> other = SwapColorsEffect::withPermutation(1);
    PanelGrouper grouper(4, *effect);
    grouper.addPanel(0, embedded, 0);
    grouper.addPanel(1, other, 0);
    grouper.addPanel(2, embedded, 0);
    grouper.addPanel(3, nullptr, 0);
    const auto groups = walk(grouper);
    // A group is index and effect together. The same effect object joins panels 0 and 2 across
    // panel 1, and having no effect counts as a separate case.
    const std::vector<std::pair<int, std::vector<int>>> expected = {{0, {0, 2}}, {1, {1}}, {3, {3}}};
    EXPECT_EQ(groups, expected);
}

TEST_F(PanelGrouperTest, AGroupBindsItsStoredPictureAndItsEffectReadsIt) {
    const Quadrants red{{{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}}};
    auto pictures = std::make_shared<QuadrantPictures>(std::vector<Quadrants>{red, red}, 16, 8);
    QuadrantPictures::Installed installed(pictures);
    auto effect = owner();
    // As in a pass: the owner's program is in use.
    effect->loadAttribs();
    // A known starting unit, different from the one the group will use, so that both the change
    // and the return can be seen.
    embedded->setSourceTextureUnit(0);
    PanelGrouper grouper(3, *effect);
    // Three pictures with the live one: 0 live, 1 and 2 stored.
    grouper.addPanel(0, embedded, 2);
    grouper.addPanel(1, nullptr, 0);
    grouper.addPanel(2, nullptr, 1);
    int group = -1;
    // Moving to a group is what binds its picture and points its effect at it, so the checks below
    // need no drawing.
    ASSERT_TRUE(grouper.nextGroup(group));
    float quad[8], info[3];
    grouper.getTextureCoords(quad, info);
    GLint bound = 0;
    // GL reports the texture binding of the active unit only, so unit 2 is selected before asking.
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The live picture takes index 0, so panel index 2 is number 1 in the store.
    EXPECT_EQ(static_cast<unsigned>(bound), pictures->textureForIndex(1)->name());
    EXPECT_EQ(embedded->sourceTextureUnit(), 2u);
    // The picture's own proportions: twice as wide as high.
    EXPECT_FLOAT_EQ(info[0], 2);
    EXPECT_FLOAT_EQ(info[1], 1);
    // The shared effect gets its unit back when its group is done.
    ASSERT_TRUE(grouper.nextGroup(group));
    EXPECT_EQ(embedded->sourceTextureUnit(), 0u);
    // The live picture's quad has its top at the larger v, a stored picture's at v 0.
    grouper.getTextureCoords(quad, 1.0f);
    // The quad holds four pairs of u and v, so entries 1 and 5 are the v of the first and third
    // corners, one at the top and one at the bottom.
    EXPECT_GT(quad[1], quad[5]);
    ASSERT_TRUE(grouper.nextGroup(group));
    grouper.getTextureCoords(quad, 1.0f);
    EXPECT_LT(quad[1], quad[5]);
    // The active unit is GL state that outlasts this grouper, so it is put back to GL's default.
    glActiveTexture(GL_TEXTURE0);
}
