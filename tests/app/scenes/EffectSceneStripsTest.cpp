#include "tests/app/scenes/EffectSceneLayersFixture.h"

#include "app/PictureSourcePicker.h"
#include "engine/layers/Frame.h"
#include "library/PhotoPickerDB.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/ImageCodec.h"
#include "platform/ui/ProgressHUD.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

std::vector<std::uint8_t> pngPicture(std::uint8_t red) {
    auto image = platform::Image::blank(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            auto* p = image.pixel(x, y);
            p[0] = red;
            p[3] = 255;
        }
    return *platform::ImageCodec::encodePng(image);
}

// Hands over what the test chose; counts its dismissals.
class FakePicker : public PictureSourcePicker {
public:
    bool present(std::function<void()> presented, Finished finished) override {
        if (!presentable) return false;
        presentedCall = std::move(presented);
        finishedCall = std::move(finished);
        return true;
    }
    void dismiss() override { ++dismissals; }

    bool presentable = true;
    std::function<void()> presentedCall;
    Finished finishedCall;
    int dismissals = 0;
};

class EffectSceneStripsTest : public EffectSceneLayersTest {
protected:
    void SetUp() override {
        EffectSceneLayersTest::SetUp();
        PhotoPickerDB::resetSharedStoresForTesting();
        PictureSourcePicker::setFactory([this] { return picker; });
    }
    void TearDown() override {
        PictureSourcePicker::setFactory(nullptr);
        PhotoPickerDB::resetSharedStoresForTesting();
        EffectSceneLayersTest::TearDown();
    }

    // The user's own backgrounds, in the last group of the background strip.
    void openUserBackgrounds() {
        scene->setMenuGroup(Background::groupCount - 1);
        scene->setBackgroundMenuHidden(true);
        scene->setBackgroundMenuHidden(false);
    }

    void pick(const std::vector<PickedPicture>& pictures) {
        picker->presentedCall();
        picker->finishedCall(pictures);
    }

    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
};

// The shown effect is never its own second effect; an incompatible one is not offered; the
// chosen second effect leaves its slot clear, and the first item takes it away again.
TEST_F(EffectSceneStripsTest, LayeredEffectStripOffersCompatibleEffectsAndClearsTheChosenSlot) {
    blue->setFlags(0x4);  // draws over the whole picture: never layered
    open(red);
    scene->setEmbeddedMenuHidden(false);
    auto& strip = *scene->embeddedMenu();
    EXPECT_FALSE(strip.UIdisabled());
    EXPECT_EQ(indices(strip), (std::vector<int>{0, 2}));

    auto greenItem = itemWithIndex(strip, 2);
    const Pixel before = drawnItem(strip, *greenItem);
    EXPECT_GT(before[1], 240);
    EXPECT_LT(before[0], 10);
    scene->itemSelected(*greenItem, strip);
    EXPECT_EQ(scene->effectMods()->secondEffect(), green);
    EXPECT_FALSE(itemLit(strip, *greenItem));

    scene->itemSelected(*itemWithIndex(strip, 0), strip);
    EXPECT_EQ(scene->effectMods()->secondEffect(), nullptr);
}

TEST_F(EffectSceneStripsTest, ChosenFrameLeavesItsSlotClearAndOpeningTwiceRefillsOnce) {
    open(red);
    scene->setFrameMenuHidden(false);
    auto& strip = *scene->frameMenu();
    const auto frames = Frame::frameList();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(strip.items().size(), frames.size());
    // Over the black of an empty source, a frame that paints anything.
    std::shared_ptr<PreviewItem> item;
    for (const auto& candidate : strip.items())
        if (!item && itemLit(strip, *candidate)) item = candidate;
    ASSERT_NE(item, nullptr);
    scene->itemSelected(*item, strip);
    EXPECT_EQ(scene->frame(), frames[std::size_t(item->index())]);
    EXPECT_FALSE(itemLit(strip, *item));

    // Shown again while it shows, the strip keeps its items (and their scroll position).
    const auto held = strip.items();
    scene->setFrameMenuHidden(false);
    EXPECT_EQ(strip.items(), held);
}

// The strip of a group ends with the add item, which draws its picture without a close box; a
// user background shows a close box unless it is the current one, whose slot stays clear.
TEST_F(EffectSceneStripsTest, BackgroundStripEndsWithTheAddItemAndMarksUserBackgrounds) {
    open(red);
    const auto store = PhotoPickerDB::theBackgroundPhotoDB();
    ASSERT_TRUE(store->saveImage(*platform::ImageCodec::decode(pngPicture(200)), platform::Image::blank(4, 3), "png"));
    auto user = Background::addUserDefinedBackground(store->files().front());
    ASSERT_NE(user, nullptr);
    openUserBackgrounds();
    auto& strip = *scene->backgroundMenu();
    ASSERT_EQ(strip.items().size(), 2u);
    auto userItem = strip.items()[0];
    auto addItem = strip.items()[1];
    EXPECT_EQ(addItem->index(), int(Background::backgrounds().size()));

    EXPECT_TRUE(itemLit(strip, *addItem));
    EXPECT_FALSE(addItem->hasCloseBox());
    drawnItem(strip, *userItem);
    EXPECT_TRUE(userItem->hasCloseBox());

    int colourNotices = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "enableDisableColorChoice", [&](const platform::Notification&) { ++colourNotices; });
    scene->itemSelected(*userItem, strip);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(scene->effectMods()->background(), user);
    EXPECT_EQ(colourNotices, 1);
    EXPECT_FALSE(itemLit(strip, *userItem));
    EXPECT_FALSE(userItem->hasCloseBox());
}

// OK deletes the item's picture and moves the later items' indices down; a confirmation that
// comes after the strip was refilled deletes nothing; Cancel does nothing.
TEST_F(EffectSceneStripsTest, DeletingAUserBackgroundShiftsTheLaterIndicesAndALateConfirmationDoesNothing) {
    open(red);
    const auto store = PhotoPickerDB::theBackgroundPhotoDB();
    for (std::uint8_t shade : {50, 150})
        ASSERT_TRUE(store->saveImage(*platform::ImageCodec::decode(pngPicture(shade)), platform::Image::blank(4, 3), "png"));
    for (const auto& file : store->files()) Background::addUserDefinedBackground(file);
    const int count = int(Background::backgrounds().size());
    openUserBackgrounds();
    auto& strip = *scene->backgroundMenu();
    EXPECT_EQ(indices(strip), (std::vector<int>{count - 2, count - 1, count}));

    scene->itemClosed(*strip.items()[0], strip);
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Delete");
    EXPECT_EQ(alerts->alerts[0].message, "Delete this background?");
    EXPECT_EQ(alerts->alerts[0].otherButtons, std::vector<std::string>{"OK"});
    alerts->alerts[0].completion(-1);
    EXPECT_EQ(int(Background::backgrounds().size()), count);

    alerts->alerts[0].completion(0);
    EXPECT_EQ(int(Background::backgrounds().size()), count - 1);
    EXPECT_EQ(indices(strip), (std::vector<int>{count - 2, count - 1}));
    EXPECT_EQ(store->count(), 1);

    scene->itemClosed(*strip.items()[0], strip);
    openUserBackgrounds();  // closed and opened again: new items
    alerts->alerts.back().completion(0);
    EXPECT_EQ(int(Background::backgrounds().size()), count - 1);
}

// Each picked picture becomes a user background; a single one also becomes the current one. The
// progress overlay goes when the picker shows, and again after the pictures are stored.
TEST_F(EffectSceneStripsTest, PickedPicturesBecomeUserBackgroundsAndOnlyASingleOneIsChosen) {
    open(red);
    for (const std::size_t picked : {std::size_t(3), std::size_t(1)}) {
        SCOPED_TRACE(picked);
        const auto before = Background::backgrounds().size();
        scene->effectMods()->setBackground(nullptr);
        scene->addUserBackground();
        ASSERT_NE(scene->progressHUD(), nullptr);
        EXPECT_TRUE(scene->progressHUD()->isShown());
        std::vector<PickedPicture> pictures;
        for (std::size_t i = 0; i < picked; ++i) pictures.push_back({pngPicture(std::uint8_t(40 * i)), "public.PNG"});
        pick(pictures);
        EXPECT_EQ(scene->progressHUD(), nullptr);
        EXPECT_EQ(Background::backgrounds().size(), before + picked);
        const auto added = Background::backgrounds().back();
        EXPECT_EQ(scene->effectMods()->background() == added, picked == 1);
    }
    EXPECT_EQ(picker->dismissals, 2);
    // The PNGs' own bytes were kept.
    for (const auto& file : PhotoPickerDB::theBackgroundPhotoDB()->files()) EXPECT_NE(file.find(".png"), std::string::npos);
}

// The open strip's "Add Image" picks two pictures: the strip holds them at once, each in its own
// slot before the add item's, which moves along; a slot-less item would be neither drawn nor
// tapped.
TEST_F(EffectSceneStripsTest, PicturesPickedFromTheOpenStripTakeTheirSlotsAtOnce) {
    open(red);
    struct Case {
        const char* name;
        bool backgrounds;
    };
    for (const Case& c : {Case{"backgrounds", true}, Case{"stickers", false}}) {
        SCOPED_TRACE(c.name);
        scene->setMenuGroup(c.backgrounds ? Background::groupCount - 1 : StickerClass::groupCount - 1);
        if (c.backgrounds) {
            scene->setBackgroundMenuHidden(true);
            scene->setBackgroundMenuHidden(false);
        } else {
            scene->setStickerMenuHidden(true);
            scene->setStickerMenuHidden(false);
        }
        auto& strip = c.backgrounds ? *scene->backgroundMenu() : *scene->stickerStrip();
        ASSERT_EQ(strip.items().size(), 1u);
        const platform::Rect firstSlot = strip.items()[0]->rect();
        scene->itemSelected(*strip.items()[0], strip);
        pick({{pngPicture(200), "public.png"}, {pngPicture(90), "public.png"}});
        const auto items = strip.items();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0]->rect(), firstSlot);
        for (std::size_t i = 1; i < items.size(); ++i)
            EXPECT_GT(items[i]->rect().minX(), items[i - 1]->rect().maxX()) << i;
        for (const auto& item : items) EXPECT_TRUE(itemLit(strip, *item)) << item->index();
        if (c.backgrounds) scene->setBackgroundMenuHidden(true);
        else scene->setStickerMenuHidden(true);
    }
}

TEST_F(EffectSceneStripsTest, TheProgressOverlayNeverStaysUp) {
    open(red);
    picker->presentable = false;
    scene->addUserStickerClass();
    EXPECT_EQ(scene->progressHUD(), nullptr);
    EXPECT_TRUE(host->subviews().empty() || !std::dynamic_pointer_cast<platform::ProgressHUD>(host->subviews().back()));

    picker->presentable = true;
    const auto kinds = StickerClass::stickerClasses().size();
    scene->addUserStickerClass();
    pick({});
    EXPECT_EQ(picker->dismissals, 1);
    EXPECT_EQ(scene->progressHUD(), nullptr);
    // A broken answer adds nothing but still ends the picking.
    scene->addUserStickerClass();
    pick({{std::vector<std::uint8_t>{1, 2, 3}, "public.jpeg"}, {std::nullopt, "public.png"}});
    EXPECT_EQ(picker->dismissals, 2);
    EXPECT_EQ(StickerClass::stickerClasses().size(), kinds);
}

TEST_F(EffectSceneStripsTest, BackgroundButtonFollowsTheFillChoiceAndTheEffectsFlags) {
    open(red);
    struct Case {
        bool fill;
        std::int32_t flags;
        bool enabled;
    };
    for (const Case c : {Case{false, 0, true}, Case{true, 0, false}, Case{true, 0x10000, true},
                         Case{false, 0x20, false}, Case{false, 0x20 | 0x10000, true}}) {
        SCOPED_TRACE(c.flags);
        panels->fill = c.fill;
        red->setFlags(c.flags);
        EXPECT_EQ(scene->backgroundButtonEnabled(), c.enabled);
    }
}

} // namespace
