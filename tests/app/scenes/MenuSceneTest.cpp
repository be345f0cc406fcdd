/*
 * Lays out a paged grid of effect cells and checks their places, the page counts, taps, the
 * transition into an effect and back, restoration and preloading. The fixture connects a scroll
 * view, a page control and the view to the grid before resizeEffectGrid() lays out the cells.
 * Scene time is set by hand through passAt(), so a transition can be checked at an exact point.
 * Cell rectangles count from the bottom left, above a band of 20 points for the page control, and
 * each page lies one view width further right.
 */
#include <gtest/gtest.h>

#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/MenuScrollView.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/Favorite.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/app/scenes/SceneTestEffects.h"

#include <typeindex>

namespace {

// Needs a preload until it was drawn or preloaded once, as an effect whose program is new.
class PreloadProbe : public SolidEffect {
public:
    bool needsPreload() override { return draws == 0 && preloads == 0; }
    void preload() override { ++preloads; }
    int preloads = 0;
};

// Stands for the effect the grid places alone on its last page.
class TestGlassesAppEffect : public SolidEffect {};

// Makes the test class a kind of GlassesAppEffect in the registry, and ties its C++ type to its
// registered name. The registry is shared by all tests, so each name is looked up first and a
// second call adds nothing.
void registerGlassesStandIn() {
    auto& registry = platform::ClassRegistry::shared();
    if (!registry.contains("GlassesAppEffect")) registry.registerClass({"GlassesAppEffect", "StandardEffect", {}, {}});
    if (!registry.contains("TestGlassesAppEffect"))
        registry.registerClass({"TestGlassesAppEffect", "GlassesAppEffect", {}, {}},
                               std::type_index(typeid(TestGlassesAppEffect)));
}

constexpr float W = 400, H = 340;  // the grid is 320 high above the page-control band

class MenuSceneTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        Favorite::resetListForTesting();
        view->setBounds(platform::Rect::make(0, 0, W, H));
        controller->safeRect = platform::Rect::make(0, 0, W, H);
    }

    void TearDown() override {
        EffectSceneServices::install(nullptr);
        Favorite::resetListForTesting();
        Effect::resetRegistriesForTesting();
        GLViewTest::TearDown();
    }

    // Replaces `effects` with `count` new ones. Mind the overloads: an int comes here, while a
    // bool alone picks the one below, which keeps the effects a test has prepared.
    std::shared_ptr<MenuScene> makeGrid(int count, bool oldGrid = false) {
        effects.clear();
        // Green rises by a tenth from one effect to the next and starts again after ten, so
        // neighbouring cells can be told apart by colour.
        for (int i = 0; i < count; ++i) effects.push_back(std::make_shared<SolidEffect>(0, 0.1f * float(i % 10), 1));
        return makeGrid(oldGrid);
    }

    std::shared_ptr<MenuScene> makeGrid(bool oldGrid) {
        std::vector<std::shared_ptr<Effect>> list(effects.begin(), effects.end());
        auto grid = MenuScene::create(list, view, host, oldGrid);
        grid->setSceneSize({W, H});
        scrollView->setFrame(platform::Rect::make(0, 0, W, H));
        scrollView->setPagingEnabled(true);
        host->addSubview(scrollView);
        grid->initUIWithScrollView(scrollView, pageControl);
        view->setScene(grid);
        // Comes last, when the scene size, the scroll view and the page control are in place,
        // because the layout also sets the content size and the offset.
        grid->resizeEffectGrid();
        return grid;
    }

    // The cell that shows effect i.
    std::shared_ptr<EffectView> cellOf(const MenuScene& grid, int i) const {
        // Plain cells and favourites are passed over, so the index of an effect can be lower than
        // that of its cell. The result is null if no cell shows the effect.
        for (const auto& cell : grid.effectViews())
            if (cell->effect == effects[std::size_t(i)] && !cell->favorite) return cell;
        return nullptr;
    }

    // Takes one point off each side, so neighbours are two points apart: 100 × 80 at (0, 260)
    // becomes 98 × 78 at (1, 261).
    static platform::Rect cellRect(float x, float y, float w, float h) {
        return platform::Rect::make(x, y, w, h).insetBy(1, 1);
    }

    // Runs the grid's pass at scene time t.
    void passAt(MenuScene& grid, float t) {
        grid.setT(t);
        view->setFramebuffer();
        grid.draw();
    }

    platform::ViewAnimator::InstantScope instant;
    std::shared_ptr<platform::View> host = std::make_shared<platform::View>(platform::Rect::make(0, 0, W, H));
    std::shared_ptr<MenuScrollView> scrollView = std::make_shared<MenuScrollView>();
    std::shared_ptr<platform::PageControl> pageControl = std::make_shared<platform::PageControl>();
    std::vector<std::shared_ptr<SolidEffect>> effects;
};

TEST_F(MenuSceneTest, FourByFourFillsPagesRowByRowFromTheTopLeft) {
    auto grid = makeGrid(20);
    // Each page of the 3 × 3 grid holds eight effects around its plain cell, which follows the
    // page's fourth effect: after 4, 12 and 20 effects, so three for this grid.
    EXPECT_EQ(grid->effectViews().size(), 23u);  // with the plain cells the 3 × 3 grid shows
    struct Case {
        int effect;
        platform::Rect rect;
    };
    // Effect 5 is in column 5 % 4 = 1 and row 5 / 4 = 1 from the top, so x is 100 and y is 20 +
    // 160. Effect 16 is the first one past a full page and moves right by the width of 400.
    const Case cases[] = {
        {0, cellRect(0, 20 + 240, 100, 80)},
        {5, cellRect(100, 20 + 160, 100, 80)},
        {15, cellRect(300, 20, 100, 80)},
        {16, cellRect(400, 20 + 240, 100, 80)},  // the second page
    };
    for (const auto& c : cases) EXPECT_EQ(cellOf(*grid, c.effect)->initialRect, c.rect) << c.effect;
    // Does not follow from the 20 effects here: the grid with a single effect in the favourites
    // test has 14 pages too, besides those of its favourites.
    EXPECT_EQ(grid->pageCount(), 14);
    EXPECT_EQ(scrollView->contentOffset().x, 0);
    EXPECT_EQ(scrollView->contentSize().width, W * 14);
}

TEST_F(MenuSceneTest, ThreeByThreePutsAPlainCellInTheCentreOfEveryPage) {
    auto grid = makeGrid(17, true);
    const auto cells = grid->effectViews();
    ASSERT_EQ(cells.size(), 19u);  // a plain cell after effects 4 and 12
    // A third of 400 and of 320, rounded down to whole points.
    const float cw = 133, ch = 106;
    EXPECT_EQ(cells[0]->initialRect, cellRect(0, 20 + 2 * ch, cw, ch));
    EXPECT_EQ(cells[1]->initialRect, cellRect(0, 20 + ch, cw, ch));  // column by column
    // With nine cells a page the centre is the fifth, so the plain cells have the indexes 4 and 9
    // + 4 = 13.
    for (std::size_t plain : {4u, 13u}) {
        ASSERT_TRUE(cells[plain]->plain) << plain;
        const float page = plain == 4 ? 0 : 1;
        EXPECT_EQ(cells[plain]->initialRect, cellRect(W * page + cw, 20 + ch, cw, ch)) << plain;
    }
    EXPECT_EQ(grid->pageCount(), 0 + 12 + 14 + 1);
}

TEST_F(MenuSceneTest, PlainCellsOfTheFourByFourGridAreParkedAndNeverTapped) {
    auto grid = makeGrid(17, true);
    grid->setOldEffectsGrid(false);
    view->setBounds(platform::Rect::make(0, 0, W, H + 1));  // a new grid height forces a layout
    grid->resizeEffectGrid();
    const auto cells = grid->effectViews();
    // The plain cell stays in the list, so the indexes of the others do not change, but it has no
    // size and takes up no place.
    EXPECT_EQ(cells[4]->rect.size, (platform::Size{0, 0}));
    EXPECT_EQ(cells[5]->initialRect, cellRect(0, 180, 100, 80));  // effect 4 starts the second row
    // Well outside the view, where no cell may answer a tap, not even one that was moved out of
    // sight.
    grid->tapUpAtPoint({-100, -100});
    EXPECT_FALSE(grid->transitioning());
}

TEST_F(MenuSceneTest, GlassesCellSitsAloneInTheMiddleOfTheLastPage) {
    registerGlassesStandIn();
    effects = {std::make_shared<SolidEffect>(), std::make_shared<TestGlassesAppEffect>(), std::make_shared<SolidEffect>()};
    auto grid = makeGrid(false);
    const auto cells = grid->effectViews();
    // Page 13 is the last of 14, counted from zero. The cell takes half of the page each way, 200
    // of 400 and 160 of 320, which leaves margins of 100 and 80, and it is not inset like the
    // others.
    EXPECT_EQ(cells[1]->initialRect, platform::Rect::make(W * 13 + 100, 20 + 80, 200, 160));
    EXPECT_EQ(cells[2]->initialRect, cellRect(100, 260, 100, 80));  // the count skips it
}

TEST_F(MenuSceneTest, FavouritePagesLieLeftOfTheEffectsAndTheGridOpensAfterThem) {
    effects = {std::make_shared<SolidEffect>()};
    for (int i = 0; i < 20; ++i) {
        auto favorite = std::make_shared<Favorite>();
        favorite->setEffect(effects[0]);
        Favorite::addFavorite(favorite);
    }
    auto grid = makeGrid(false);
    // A page holds 16 favourites, so 20 of them need two pages, and the first page of effects
    // moves to index 2.
    EXPECT_EQ(grid->favoritePageCount(), 2);
    EXPECT_EQ(grid->pageCount(), 16);
    EXPECT_EQ(scrollView->contentOffset().x, 2 * W);
    EXPECT_EQ(pageControl->currentPage(), 2);
    const auto cells = grid->effectViews();
    ASSERT_EQ(cells.size(), 21u);
    EXPECT_EQ(cells[0]->initialRect.origin.x, 2 * W + 1);
    // Favourite pages fill up away from the effects: the first sixteen lie next to them and the
    // seventeenth starts a page further left.
    EXPECT_EQ(cells[1]->initialRect, cellRect(W, 260, 100, 80));   // first favourite: page 1
    EXPECT_EQ(cells[17]->initialRect, cellRect(0, 260, 100, 80));  // seventeenth: page 0
    EXPECT_EQ(cells[1]->description(), "EffectView: fav " + effects[0]->description());

    // One more page of favourites keeps the same effects in view.
    for (int i = 0; i < 13; ++i) {
        auto favorite = std::make_shared<Favorite>();
        favorite->setEffect(effects[0]);
        Favorite::addFavorite(favorite);
    }
    grid->setupFavorites();
    // 20 + 13 = 33 favourites are one more than two pages hold. The effects move right by one
    // page, and the offset has to follow from 2 W to 3 W.
    EXPECT_EQ(grid->favoritePageCount(), 3);
    EXPECT_EQ(scrollView->contentOffset().x, 3 * W);
}

TEST_F(MenuSceneTest, ScrollingMovesTheCellsAndThePageControl) {
    auto grid = makeGrid(20);
    scrollView->setContentOffset({W, 0});
    EXPECT_EQ(grid->scrollX(), -W);
    // The scroll position is added to the place from the layout: 401 - 400 = 1, the left edge of
    // the view plus the inset.
    EXPECT_EQ(cellOf(*grid, 16)->rect.origin.x, 1);
    EXPECT_EQ(pageControl->currentPage(), 1);
}

TEST_F(MenuSceneTest, CellsAreCappedByRegistryPositionAndHiddenOnesGetNone) {
    auto hidden = std::make_shared<SolidEffect>();
    hidden->setFlags(Effect::flagHiddenFromGrid);
    auto last = std::make_shared<SolidEffect>();
    last->setRestoreKey("FlickerEffect");  // the last registry entry, past the cap
    auto first = std::make_shared<SolidEffect>();
    first->setRestoreKey("NormalEffect");
    // One answer for each effect, in the order given. The last one fails because of where its
    // restore key stands in the registry, not because of its place in this list.
    const auto eligible = MenuScene::cellEligibility({first, hidden, last});
    EXPECT_EQ(eligible, (std::vector<bool>{true, false, false}));
}

TEST_F(MenuSceneTest, TapOpensTheCellAndBackReturnsToTheGrid) {
    auto grid = makeGrid(20);
    // Gives the grid the scene time from which the transition below is measured.
    passAt(*grid, 1);
    // Column 150 / 100 = 1; y 220 lies between 180 and 260, the second row from the top.
    grid->tapUpAtPoint({150, 220});  // cell 5
    ASSERT_TRUE(grid->transitioning());
    const auto opened = cellOf(*grid, 5);
    ASSERT_EQ(grid->selectedEffectView(), opened);
    EXPECT_EQ(grid->effectScene()->shownEffect(), effects[5]);
    EXPECT_TRUE(scrollView->isHidden());
    EXPECT_EQ(controller->effectOpenings, std::vector<bool>{true}) << "the controller's views make way";
    grid->tapUpAtPoint({50, 300});  // ignored while the transition runs
    EXPECT_EQ(grid->selectedEffectView(), opened);

    const platform::Rect start = opened->initialRect;
    const platform::Rect r = view->centeredEffectRectWithCorrectAspect(false);
    // The view's rectangle counts from the top and the cells from the bottom, so y is turned over
    // before the two are compared.
    const platform::Rect target = platform::Rect::make(r.origin.x, H - r.origin.y - r.height(), r.width(), r.height());
    passAt(*grid, 1 + MenuScene::transitionDuration / 2);
    EXPECT_NEAR(grid->transitionStep(), 0.5f, 1e-4f);
    // Halfway in time, the rectangle is midway between the cell and the picture area, in place as
    // well as in size.
    const platform::Rect half = opened->rect;
    EXPECT_NEAR(half.origin.x, (start.origin.x + target.origin.x) / 2, 0.01f);
    EXPECT_NEAR(half.size.width, (start.size.width + target.size.width) / 2, 0.01f);
    EXPECT_EQ(view->scene(), grid);

    // The transition is over by now, so this pass makes the effect scene the view's scene.
    passAt(*grid, 1.3f);
    EXPECT_EQ(view->scene(), grid->effectScene());
    EXPECT_EQ(grid->currentEffect(), 6);  // its index among the cells, a plain cell before it

    // Cells behind the opened one are not drawn.
    for (auto& effect : effects) effect->draws = 0;
    passAt(*grid, 1.4f);
    for (std::size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(effects[i]->draws, i == 5 ? 1 : 0) << i;

    grid->effectScene()->back();
    EXPECT_EQ(view->scene(), grid);
    EXPECT_EQ(grid->currentEffect(), -1);
    EXPECT_TRUE(grid->transitionFrom());
    passAt(*grid, 1.4f + MenuScene::transitionDuration / 4);
    // On the way back the step runs from 1 down to 0, so a quarter of the time leaves 0.75.
    EXPECT_NEAR(grid->transitionStep(), 0.75f, 1e-4f);
    passAt(*grid, 2);
    EXPECT_FALSE(grid->transitioning());
    EXPECT_EQ(grid->selectedEffectView(), nullptr);
    // The scroll view is only expected back after a turn of the main run loop, not within the pass
    // itself.
    platform::RunLoop::main().runOnce();
    EXPECT_FALSE(scrollView->isHidden());
}

TEST_F(MenuSceneTest, EachVisibleCellFillsItsOwnViewport) {
    auto grid = makeGrid(2);
    passAt(*grid, 1);
    std::uint8_t pixel[4];
    // Cells and GL both count from the bottom left, so y needs no turning: row 300 lies in the top
    // row of cells, between 260 and 340.
    glReadPixels(50, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // cell 0
    expectRgb(pixel, {0, 0, 255});
    glReadPixels(150, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // cell 1
    expectRgb(pixel, {0, 25, 255});
}

TEST_F(MenuSceneTest, RestorationReopensTheEffectAndThePage) {
    platform::KeyedArchiver saved;
    {
        auto grid = makeGrid(40);
        scrollView->setContentOffset({2 * W, 0});
        // Cell 33 shows effect 29, as the plain cells 4, 13, 22 and 31 come before it. That effect
        // lies on page 29 / 16 = 1, not on the page scrolled to, so the offset checked at the end
        // must come from the saved state and not from the effect.
        grid->transitionToEffectView(grid->effectViews()[33]);
        // Late enough to end the transition, so that there is an open effect to save.
        passAt(*grid, 5);
        ASSERT_EQ(grid->currentEffect(), 33);
        grid->encodeRestorableState(saved);
        host->removeFromSuperview();
    }
    // A new scroll view, so the offset cannot be left over from the first grid. The effects are
    // kept, which gives the second grid the same cell indexes.
    scrollView = std::make_shared<MenuScrollView>();
    auto grid = makeGrid(false);
    auto state = platform::KeyedUnarchiver::fromString(saved.toString());
    ASSERT_TRUE(state);
    grid->restoreState(*state);
    // Restoring starts the usual transition to the saved cell; it does not jump straight to the
    // effect scene.
    EXPECT_TRUE(grid->transitioning());
    EXPECT_EQ(grid->selectedEffectView(), grid->effectViews()[33]);
    EXPECT_EQ(scrollView->contentOffset().x, 2 * W);
}

TEST_F(MenuSceneTest, RestorationWithoutOrOutsideTheCellsStaysInTheGrid) {
    auto grid = makeGrid(4);
    ASSERT_EQ(grid->effectViews().size(), 5u);
    // Four effects and a plain cell have the indexes 0 to 4, so 5 is the first one outside. The
    // grid itself reports -1 while no effect is open.
    for (int saved : {-1, 5, 1000}) {
        platform::KeyedArchiver archive;
        archive.encodeInt32(saved, "MenuScene.currentEffect");
        grid->restoreState(*platform::KeyedUnarchiver::fromString(archive.toString()));
        EXPECT_FALSE(grid->transitioning()) << saved;
        EXPECT_EQ(grid->currentEffect(), -1);
    }
    // A state without the key must leave the grid as it is, just like the values above.
    platform::KeyedArchiver empty;
    grid->restoreState(*platform::KeyedUnarchiver::fromString(empty.toString()));
    EXPECT_FALSE(grid->transitioning());
}

TEST_F(MenuSceneTest, APassUsesAtMostOneNewProgram) {
    std::vector<std::shared_ptr<PreloadProbe>> probes;
    for (int i = 0; i < 4; ++i) probes.push_back(std::make_shared<PreloadProbe>());
    effects.assign(probes.begin(), probes.end());
    auto grid = makeGrid(false);
    // A pass draws the effects that have been drawn before and at most one that still needs a
    // preload. Each pass therefore reaches one probe further, and the fourth is still waiting
    // after three.
    const std::vector<std::vector<int>> drawsAfterPass = {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 1, 0}};
    for (std::size_t pass = 0; pass < drawsAfterPass.size(); ++pass) {
        passAt(*grid, 1 + float(pass));
        for (std::size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i]->draws, drawsAfterPass[pass][i]) << pass;
    }
}

TEST_F(MenuSceneTest, IdleGridPreloadsOneEffectEveryFifthCall) {
    std::vector<std::shared_ptr<PreloadProbe>> probes;
    for (int i = 0; i < 3; ++i) probes.push_back(std::make_shared<PreloadProbe>());
    effects.assign(probes.begin(), probes.end());
    auto grid = makeGrid(false);
    // Ten calls make two preloads. No pass is drawn in between, so only the first preload ends
    // probe 0's need for one, and the second goes to probe 1.
    for (int call = 0; call < 10; ++call) grid->preloadSomething();
    EXPECT_EQ(probes[0]->preloads, 1);
    EXPECT_EQ(probes[1]->preloads, 1);
    EXPECT_EQ(probes[2]->preloads, 0);
}

} // namespace
