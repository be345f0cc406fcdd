// Placed stickers in archives: on their own, in the adjustments, and when their kind has gone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/effect/EffectMods.h"
#include "engine/effect/StickerDrawing.h"
#include "engine/effect/StandardEffect.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/engine/layers/FakeStickerStore.h"

namespace {

// Notes the stickers it is asked to draw.
class RecordingStickerClass : public StickerClass {
public:
    // Only the address is kept, for comparing identity and order; it is valid just as long as the
    // test holds the sticker.
    void drawSticker(const Sticker& sticker, Effect&) override { drawn.push_back(&sticker); }
    std::vector<const Sticker*> drawn;
};
VANTOR_REGISTER_CLASS(RecordingStickerClass, StickerClass);

class StickerArchive : public ::testing::Test {
protected:
    // The kinds are reset on both sides of a test, so one looked up or removed in one test is not
    // carried into the next. The store scope is a member of the fixture: it is built before SetUp
    // and destroyed after TearDown, so both resets run with the fake store installed.
    void SetUp() override { StickerClass::resetForTesting(); }
    void TearDown() override { StickerClass::resetForTesting(); }

    // The numbers differ from one another, so two fields swapped in the archive would be caught. A
    // key that finds no kind leaves the sticker without one, which is why tests that depend on the
    // kind assert it first.
    static std::shared_ptr<Sticker> placed(const std::string& restoreKey) {
        auto sticker = std::make_shared<Sticker>();
        sticker->setStickerClass(StickerClass::stickerClassByRestoreKey(restoreKey));
        sticker->setX(0.25f);
        sticker->setY(-0.5f);
        sticker->setWidth(0.4f);
        sticker->setHeight(0.3f);
        sticker->setAspectRatio(0.75f);
        sticker->setTransform(platform::AffineTransform::makeRotation(0.5f).scaled(1.25f, 1.25f));
        sticker->setColor({0.1f, 0.6f, 0.9f});
        return sticker;
    }

    // Goes through the archive's text form rather than handing objects over, so the writing and
    // parsing of numbers is tested as well.
    static std::unique_ptr<platform::KeyedUnarchiver> archived(const Sticker& sticker) {
        platform::KeyedArchiver archiver;
        sticker.encodeWithCoder(archiver);
        return platform::KeyedUnarchiver::fromString(archiver.toString());
    }

    FakeStickerStoreScope store;
};

TEST_F(StickerArchive, RoundTripKeepsEveryValueAndFindsTheKind) {
    const auto sticker = placed("FileStickerClass(heart-rgb.jpg,.2)[growshrink]");
    ASSERT_NE(sticker->stickerClass(), nullptr);
    const auto archive = archived(*sticker);
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> keys = archive->allKeys();
    // Sorting makes the comparison independent of the archive's own key order. The list is exact,
    // so a key added to or dropped from the format fails here.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"aspectRatio", "color[0]", "color[1]", "color[2]", "height",
                                              "stickerClass", "transform", "width", "x", "y"}));
    EXPECT_EQ(archive->kindForKey("transform"), platform::ArchiveValueKind::String);
    EXPECT_EQ(archive->decodeString("stickerClass"), "FileStickerClass(heart-rgb.jpg,.2)[growshrink]");
    const std::string transform = archive->decodeString("transform");
    EXPECT_EQ(transform.front(), '[');
    // Five commas separate the six numbers of an affine transform.
    EXPECT_EQ(std::count(transform.begin(), transform.end(), ','), 5);

    Sticker copy;
    ASSERT_TRUE(copy.initWithCoder(*archive));
    // The kind is compared as a pointer: decoding has to find the registered object again through
    // its restore key. The values after it are compared exactly, not nearly, so their text form
    // must not lose a bit.
    EXPECT_EQ(copy.stickerClass(), sticker->stickerClass());
    EXPECT_EQ(copy.x(), sticker->x());
    EXPECT_EQ(copy.y(), sticker->y());
    EXPECT_EQ(copy.width(), sticker->width());
    EXPECT_EQ(copy.height(), sticker->height());
    EXPECT_EQ(copy.aspectRatio(), sticker->aspectRatio());
    EXPECT_EQ(copy.transform(), sticker->transform());
    EXPECT_EQ(copy.color(), sticker->color());
    EXPECT_EQ(copy.getColorForIndex(3), platform::Color::rgba(0.1f, 0.6f, 0.9f, 1));
}

TEST_F(StickerArchive, BrokenArchivesGiveNoStickerAndABadTransformIsTheIdentity) {
    const auto good = archived(*placed("SolidColorStickerClass"));
    ASSERT_NE(good, nullptr);
    struct Case {
        const char* key;
        float value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Sizes must be above zero as well as finite. NaN has a case of its own for width because it
    // compares false with everything, so a bare "<= 0" check would let it through.
    for (const Case& c : {Case{"x", nan}, Case{"y", inf}, Case{"width", 0}, Case{"height", -0.2f},
                          Case{"aspectRatio", nan}, Case{"color[1]", inf}, Case{"width", nan}}) {
        platform::KeyedArchiver archiver;
        placed("SolidColorStickerClass")->encodeWithCoder(archiver);
        // The key already holds a good value from encodeWithCoder, so the case rests on this later
        // write replacing it; the other fields stay valid and only this one can cause the refusal.
        archiver.encodeFloat(c.value, c.key);
        auto broken = platform::KeyedUnarchiver::fromString(archiver.toString());
        ASSERT_NE(broken, nullptr);
        Sticker sticker;
        EXPECT_FALSE(sticker.initWithCoder(*broken)) << c.key << " = " << c.value;
    }
    // Too few numbers, a different notation and a NaN among six numbers are all accepted as
    // archives; unlike the fields above, a bad transform costs the sticker only its transform.
    for (const char* text : {"", "[1, 0, 0]", "rotate(30deg)", "[nan, 0, 0, 1, 0, 0]"}) {
        platform::KeyedArchiver archiver;
        placed("SolidColorStickerClass")->encodeWithCoder(archiver);
        archiver.encodeString(text, "transform");
        Sticker sticker;
        ASSERT_TRUE(sticker.initWithCoder(*platform::KeyedUnarchiver::fromString(archiver.toString()))) << text;
        EXPECT_EQ(sticker.transform(), platform::AffineTransform::identity()) << text;
    }
}

// A sticker of a user picture that was deleted comes back without a kind, stays in the list and
// is passed over when the stickers are drawn; the others are drawn in list order.
TEST_F(StickerArchive, AStickerWhoseKindHasGoneDecodesAsNoneAndIsSkipped) {
    store->add("000000007.png");
    EffectMods mods;
    auto userSticker = placed("UserImageStickerClass(000000007.png)");
    ASSERT_NE(userSticker->stickerClass(), nullptr);
    mods.setStickers({placed("SolidColorStickerClass"), userSticker, placed("OverlayStickerClass(0)")});
    platform::KeyedArchiver archiver;
    mods.encodeWithCoder(archiver);

    // Removed after encoding, so the archive still names a kind that can no longer be found when
    // it is decoded.
    StickerClass::stickerClassByRestoreKey("UserImageStickerClass(000000007.png)")->remove();
    auto unarchiver = platform::KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_NE(unarchiver, nullptr);
    EffectMods restored;
    ASSERT_TRUE(restored.initWithCoder(*unarchiver));
    const auto stickers = restored.stickers();
    ASSERT_EQ(stickers.size(), 3u);
    EXPECT_EQ(stickers[0]->stickerClass(), StickerClass::stickerClassByRestoreKey("SolidColorStickerClass"));
    EXPECT_EQ(stickers[1]->stickerClass(), nullptr);
    // The sticker's own values survive the loss of its kind, and its place between the other two
    // is kept.
    EXPECT_FLOAT_EQ(stickers[1]->width(), 0.4f);
    EXPECT_EQ(stickers[2]->stickerClass(), StickerClass::stickerClassByRestoreKey("OverlayStickerClass(0)"));

    // The pipeline's drawer asks each kind in list order and passes over the sticker without one.
    auto recording = std::make_shared<RecordingStickerClass>();
    // The recorder replaces the two kinds that were found, so drawing needs no GL here. The middle
    // sticker keeps its null kind, and the expected list shows both that it was skipped and that
    // the order held.
    stickers[0]->setStickerClass(recording);
    stickers[2]->setStickerClass(recording);
    StandardEffect effect;
    effect.setEffectMods(std::make_shared<EffectMods>());
    effect.effectMods()->setStickers(stickers);
    effect.drawStickers();
    EXPECT_EQ(recording->drawn, (std::vector<const Sticker*>{stickers[0].get(), stickers[2].get()}));
}

TEST_F(StickerArchive, ACopyOfTheAdjustmentsHasStickersOfItsOwn) {
    EffectMods mods;
    auto sticker = placed("OverlayStickerClass(1)");
    mods.setStickers({sticker});
    const auto copy = mods.copy();
    ASSERT_EQ(copy->stickers().size(), 1u);
    const auto copied = copy->stickers()[0];
    EXPECT_NE(copied, sticker);
    EXPECT_EQ(copied->stickerClass(), sticker->stickerClass());
    EXPECT_EQ(copied->color(), sticker->color());
    sticker->setX(0.9f);
    EXPECT_FLOAT_EQ(copied->x(), 0.25f);
}

} // namespace
