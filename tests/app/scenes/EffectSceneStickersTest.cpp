#include "tests/app/scenes/EffectSceneLayersFixture.h"

#include <cmath>

#include "engine/layers/Sticker.h"
#include "library/PhotoPickerDB.h"
#include "platform/media/ImageCodec.h"
#include "platform/ui/StickerView.h"

namespace {

class EffectSceneStickersTest : public EffectSceneLayersTest {
protected:
    void SetUp() override {
        EffectSceneLayersTest::SetUp();
        PhotoPickerDB::resetSharedStoresForTesting();
        open(red);
        scene->setStickerMenuHidden(false);
    }
    void TearDown() override {
        PhotoPickerDB::resetSharedStoresForTesting();
        EffectSceneLayersTest::TearDown();
    }

    // The first kind of the registry whose proportions are fixed (or free) and known.
    int kindIndex(bool fixed) {
        const auto kinds = StickerClass::stickerClasses();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            kinds[i]->aspectRatio();
            drainTextureQueue();
            if (kinds[i]->fixedAspectRatio() == fixed && kinds[i]->aspectRatio() > 0 && kinds[i]->aspectRatio() != 1)
                return int(i);
        }
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i]->fixedAspectRatio() == fixed && kinds[i]->aspectRatio() > 0) return int(i);
        return -1;
    }

    // Taps a kind in the sticker strip and lets the 0.3 s fly-in run out.
    std::shared_ptr<Sticker> place(int index) {
        PreviewItem item(index);
        item.setRect(platform::Rect::make(8, 5, 60, 40));
        scene->setT(2);
        scene->itemSelected(item, *scene->stickerStrip());
        scene->setT(2.31f);
        scene->draw();
        platform::RunLoop::main().runOnce();
        std::lock_guard lock(scene->effectMods()->stickersLock());
        return scene->effectMods()->stickers().empty() ? nullptr : scene->effectMods()->stickers().back();
    }

    std::shared_ptr<platform::StickerView> viewOf(const Sticker& sticker) {
        return std::dynamic_pointer_cast<platform::StickerView>(sticker.stickerView());
    }
};

// The sticker lands where the fly-in ended: its view's centre is the landing rectangle's centre
// turned to the top-left origin, its width the rectangle's; a tap during the fly-in adds nothing.
TEST_F(EffectSceneStickersTest, APlacedStickerLandsWhereItsFlyInEndedAndIsSelected) {
    const int index = kindIndex(true);
    ASSERT_GE(index, 0);
    auto kind = StickerClass::stickerClasses()[std::size_t(index)];
    PreviewItem item(index);
    item.setRect(platform::Rect::make(8, 5, 60, 40));
    scene->setT(2);
    scene->itemSelected(item, *scene->stickerStrip());
    EXPECT_EQ(scene->stickerAnimationStartTime(), 2);
    scene->setT(2.1f);
    scene->itemSelected(item, *scene->stickerStrip());
    EXPECT_EQ(scene->stickerAnimationStartTime(), 2);
    scene->setT(2.31f);
    scene->draw();
    EXPECT_EQ(scene->stickerAnimationStartTime(), 0);
    platform::RunLoop::main().runOnce();

    const auto& stickers = scene->effectMods()->stickers();
    ASSERT_EQ(stickers.size(), 1u);
    auto sticker = stickers[0];
    EXPECT_EQ(scene->selectedSticker(), sticker);
    auto stickerView = viewOf(*sticker);
    ASSERT_NE(stickerView, nullptr);
    EXPECT_TRUE(stickerView->showsEditingHandles());
    EXPECT_EQ(stickerView->superview(), host);
    EXPECT_NEAR(sticker->height(), kind->aspectRatio() * sticker->width(), 1e-4);
    // x and y in half-widths of the effect rectangle: inside it.
    EXPECT_LE(std::fabs(sticker->x()), 1.0f);
    EXPECT_LE(std::fabs(sticker->y()), layersHeight / layersWidth);
    const float f = layersWidth / 2;
    EXPECT_NEAR(stickerView->center().x, f + sticker->x() * f, 0.01);
    EXPECT_NEAR(stickerView->center().y, layersHeight / 2 - sticker->y() * f, 0.01);
}

// Whatever the grips do to a kind of fixed proportions, the height stays aspect ratio × width;
// a free kind takes the view's shape. Moving the view moves the sticker by as many half-widths.
TEST_F(EffectSceneStickersTest, TheViewsChangesComeBackWithTheFixedAspectClamp) {
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "fixed" : "free");
        const int index = kindIndex(fixed);
        ASSERT_GE(index, 0);
        auto sticker = place(index);
        ASSERT_NE(sticker, nullptr);
        auto stickerView = viewOf(*sticker);
        const float f = layersWidth / 2;
        stickerView->setCenter({stickerView->center().x + 20, stickerView->center().y + 10});
        stickerView->setContentBounds(platform::Rect::make(0, 0, 200, 80));
        stickerView->setTransform(platform::AffineTransform::makeRotation(0.5f));
        scene->stickerViewDidChange(*stickerView);
        const float aspect = sticker->aspectRatio();
        if (fixed) {
            EXPECT_NEAR(sticker->width(), std::min(200 / f, 80 / f / aspect), 1e-4);
            EXPECT_NEAR(sticker->height(), aspect * sticker->width(), 1e-4);
        } else {
            EXPECT_NEAR(sticker->width(), 200 / f, 1e-4);
            EXPECT_NEAR(sticker->height(), 80 / f, 1e-4);
        }
        EXPECT_NEAR(sticker->x(), (stickerView->center().x - f) / f, 1e-4);
        EXPECT_EQ(sticker->transform(), platform::AffineTransform::makeRotation(0.5f));

        // Laid out again from the sticker: the same place, the clamped size.
        scene->positionViewForSticker(*sticker);
        EXPECT_NEAR(stickerView->contentBounds().width(), f * sticker->width(), 0.01);
        const float height = fixed ? aspect * f * sticker->width() : f * sticker->height();
        EXPECT_NEAR(stickerView->contentBounds().height(), std::max(height, platform::StickerView::minimumSize), 0.01);
    }
}

// A touch on an unselected sticker selects it and draws it on top; closing takes it out.
TEST_F(EffectSceneStickersTest, TouchingAStickerBringsItOnTopAndClosingRemovesIt) {
    const int index = kindIndex(true);
    auto first = place(index);
    auto second = place(index);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(scene->selectedSticker(), second);
    scene->stickerViewDidBeginEditing(*viewOf(*first));
    EXPECT_EQ(panels->stickerSelections, 1);
    EXPECT_EQ(scene->selectedSticker(), first);
    EXPECT_FALSE(viewOf(*second)->showsEditingHandles());
    EXPECT_EQ(scene->effectMods()->stickers(), (EffectMods::StickerList{second, first}));
    EXPECT_EQ(host->subviews().back(), scene->stickerMenu());

    scene->stickerViewDidClose(*viewOf(*first));
    EXPECT_EQ(scene->selectedSticker(), nullptr);
    EXPECT_EQ(scene->effectMods()->stickers(), EffectMods::StickerList{second});

    // A touch on the picture deselects; leaving the effect takes the views away, coming back
    // builds them again.
    scene->tapAtPoint({200, 150}, 1);
    EXPECT_FALSE(viewOf(*second)->showsEditingHandles());
    auto kept = scene->effectMods()->stickers();
    auto oldView = viewOf(*second);
    scene->setEffectMods(std::make_shared<EffectMods>());
    scene->effectMods()->setStickers(kept);
    scene->back();
    EXPECT_EQ(oldView->superview(), nullptr);
}

TEST_F(EffectSceneStickersTest, DeletingAUserKindTakesItsPlacedStickersAndViews) {
    const auto store = PhotoPickerDB::theStickerPhotoDB();
    auto picture = platform::Image::blank(8, 8);
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
    ASSERT_TRUE(store->saveImage(picture, platform::Image::blank(4, 4), "png"));
    auto kind = StickerClass::addUserDefinedStickerClass(store->files().front());
    ASSERT_NE(kind, nullptr);
    const int userIndex = int(StickerClass::stickerClasses().size()) - 1;
    auto other = place(kindIndex(true));
    auto user = place(userIndex);
    ASSERT_TRUE(other && user);
    auto userView = viewOf(*user);

    scene->setMenuGroup(StickerClass::groupCount - 1);
    scene->setStickerMenuHidden(true);
    scene->setStickerMenuHidden(false);
    auto& strip = *scene->stickerStrip();
    auto item = itemWithIndex(strip, userIndex);
    ASSERT_NE(item, nullptr);
    scene->itemClosed(*item, strip);
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].message, "Delete this image?");
    alerts->alerts[0].completion(0);
    EXPECT_EQ(scene->effectMods()->stickers(), EffectMods::StickerList{other});
    EXPECT_EQ(userView->superview(), nullptr);
    EXPECT_EQ(StickerClass::stickerClassByRestoreKey(kind->restoreKey()), nullptr);
}

} // namespace
