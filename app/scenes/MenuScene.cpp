/*
 * Runs the menu's passes, its taps and the move between grid and effect. Each draw lays out the
 * grid if needed, steps a running transition, then draws a snapshot of the cells with the selected
 * one last. A tap or a restored index goes through transitionToEffectView, which only records the
 * start time and the cell; doTransition does the moving from pass to pass and finishTransition
 * swaps in the effect scene. transitionFromEffect starts the way back with the same fields. Cell
 * rectangles derive from initialRect plus scrollX_, and gridLock_ guards them because scrolling
 * and passes happen on different threads.
 */
#include "app/scenes/MenuScene.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScrollView.h"
#include "app/scenes/PreviewMenuQuad.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/GLError.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimator.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

VANTOR_REGISTER_CLASS(MenuScene, Scene);

namespace {

// Both keys are part of the saved state: encodeRestorableState writes them and restoreState looks
// for the same strings, so renaming one drops what was saved under it.
constexpr const char* currentEffectKey = "MenuScene.currentEffect";
constexpr const char* scrollXKey = "MenuScene.scrollX";
constexpr int preloadEvery = 5;

// The origin is forced to zero, so a rectangle in cell coordinates can be compared with it
// whatever origin the view's own bounds have.
platform::Rect viewBounds(const ZizivEzereView& view) {
    return platform::Rect::make(0, 0, view.bounds().width(), view.bounds().height());
}

} // namespace

MenuScene::MenuScene() = default;
MenuScene::~MenuScene() = default;

// The order matters. self_ and the view come first because later steps read them, and
// setEffectsGrid precedes setupFavorites, which divides by effectsPerPage_: nine favourites take
// one page at 16 a page but two at 8. Favourite cells are appended after the effect cells, an
// order that layoutCells relies on.
std::shared_ptr<MenuScene> MenuScene::create(const std::vector<std::shared_ptr<Effect>>& effects,
                                             const std::shared_ptr<ZizivEzereView>& view,
                                             const std::shared_ptr<platform::View>& host, bool oldEffectsGrid) {
    auto scene = std::make_shared<MenuScene>();
    scene->self_ = scene;
    scene->oldEffectsGrid_ = oldEffectsGrid;
    scene->setView(view);
    scene->buildCells(effects, host.get());
    scene->setEffectsGrid();
    scene->setupFavorites();

    // The scene holds the observer tokens, so the callbacks hold it weakly; a strong capture would
    // let its own observers keep it alive.
    std::weak_ptr<MenuScene> weak = scene;
    auto& center = platform::NotificationCenter::defaultCenter();
    scene->observers_.push_back(center.observe("recordingWillStart", [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->recordingWillStart();
    }));
    scene->observers_.push_back(center.observe("recordingDidStop", [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->recordingDidStop();
    }));
    scene->observers_.push_back(center.observe("adShownOrHidden", [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->resizeScrollView();
    }));

    // Built once and reused for each effect opened: transitionToEffectView loads the effect into
    // it long before finishTransition shows it.
    scene->effectScene_ = EffectScene::create();
    scene->effectScene_->createUIInView(view, host);
    scene->countEffects();
    // One set shared by the cells that are not favourites; a favourite brings its own mods in
    // drawEffectView.
    scene->menuEffectMods_ = std::make_shared<EffectMods>();
    return scene;
}

// Hands out a copy, so callers can loop without holding the lock, and a cell dropped by
// setupFavorites meanwhile stays alive until they finish. The cells themselves are shared, which
// is why their rectangles are still read through rectOf.
std::vector<std::shared_ptr<EffectView>> MenuScene::effectViews() const {
    std::lock_guard lock(gridLock_);
    return effectViews_;
}

std::shared_ptr<EffectView> MenuScene::selectedEffectView() const {
    std::lock_guard lock(gridLock_);
    return selectedEffectView_;
}

platform::Rect MenuScene::rectOf(const EffectView& cell) const {
    std::lock_guard lock(gridLock_);
    return cell.rect;
}

// Compares addresses, so null or a cell since removed from the grid gives -1, the same value
// currentEffect_ uses for none.
int MenuScene::indexOfCell(const EffectView* cell) const {
    std::lock_guard lock(gridLock_);
    for (std::size_t i = 0; i < effectViews_.size(); ++i)
        if (effectViews_[i].get() == cell) return int(i);
    return -1;
}

bool MenuScene::takingPictureOrVideo() const {
    auto source = SourceHandler::currentMainSource();
    return source && source->takingPictureOrVideo();
}

// The page control is stored before scrollViewDidScroll is called by hand, so that the call sets
// both the cells' positions and the current page. A null scroll view only clears the member; the
// page control may be null.
void MenuScene::initUIWithScrollView(const std::shared_ptr<platform::ScrollView>& scrollView,
                                     const std::shared_ptr<platform::PageControl>& pageControl) {
    menuScrollView_ = scrollView;
    if (!scrollView) return;
    std::weak_ptr<MenuScene> weak = self_;
    scrollView->setDelegate(std::static_pointer_cast<platform::ScrollViewDelegate>(weak.lock()));
    scrollView->setContentOffset({scrollView->bounds().width() * float(favoritePageCount_), 0});
    pageControl_ = pageControl;
    pageControlHeight_ = defaultPageControlHeight;
    if (pageControl_) {
        pageControl_->setIndicatorMargin(5);
        pageControl_->setNumberOfPages(pageCount_);
    }
    scrollViewDidScroll(*scrollView);
    {
        std::lock_guard lock(gridLock_);
        // No usual grid height equals 0, so the comparison in resizeEffectGrid fails and the next
        // pass lays the cells out anew.
        effectGridHeight_ = 0;
    }
    resizeScrollView();
    // Opening at the first effect page needs the content to reach it.
    scrollView->setContentOffset({scrollView->bounds().width() * float(favoritePageCount_), 0});
    clearShader_ = Shader::plainColorShader();
}

// Posted to the main thread by resizeEffectGrid on each pass, because the page count changes with
// the number of favourite pages.
void MenuScene::checkPageControlPosition() {
    if (pageControl_) pageControl_->setNumberOfPages(pageCount_);
}

// The content is one frame width per page: 14 pages of 320 points make it 4480 wide. It has to be
// called again whenever pageCount_ or the frame changes, or the last pages can't be reached.
void MenuScene::resizeScrollView() {
    if (!menuScrollView_) return;
    const platform::Rect frame = menuScrollView_->frame();
    menuScrollView_->setContentSize({frame.width() * float(pageCount_), frame.height()});
}

// Rectangles are rebuilt from initialRect instead of being moved by the difference, so rounding
// can't add up. At a width of 320, an offset of 640 gives a scrollX_ of -640 and page 2; an offset
// of 500 is 1.56 pages and rounds to page 2 as well.
void MenuScene::scrollViewDidScroll(platform::ScrollView& scrollView) {
    std::lock_guard lock(gridLock_);
    const platform::Point offset = scrollView.contentOffset();
    scrollX_ = -offset.x;
    for (const auto& cell : effectViews_) cell->rect = cell->initialRect.offsetBy(scrollX_, 0);
    const float width = scrollView.bounds().width();
    if (pageControl_ && width > 0) pageControl_->setCurrentPage(int(std::lround(offset.x / width)));
}

// Converts view points to scene units, each axis by its own ratio: with a 640 wide scene in a 320
// wide view, 80 becomes 160. A missing view or one without area returns the size unchanged, which
// also avoids dividing by zero.
platform::Size MenuScene::scaleSize(platform::Size size) const {
    auto glView = view();
    if (!glView || glView->bounds().width() <= 0 || glView->bounds().height() <= 0) return size;
    const platform::Size scene = sceneSize();
    return {size.width * scene.width / glView->bounds().width(), size.height * scene.height / glView->bounds().height()};
}

// --- the pass

void MenuScene::draw() {
    auto glView = view();
    if (!glView) return;
    SourceHandler::theHandler()->setNeedInterFrames(true);
    // Comes before the transition step: a new layout resets the rectangles, and doTransition then
    // puts the selected cell back where it belongs in the same pass.
    resizeEffectGrid();
    glView->setEffectRectForTouches(viewBounds(*glView));
    glView->setEffectRect(viewBounds(*glView));
    if (transitioning_) doTransition();

    // Taken after doTransition, which may have just finished a return and dropped the selection;
    // this pass then already draws the plain grid.
    const auto cells = effectViews();
    const auto selected = selectedEffectView();
    const platform::Rect selectedRect = selected ? rectOf(*selected) : platform::Rect{};
    bool drewPreload = false;
    for (const auto& cell : cells) {
        if (cell == selected || !cell->effect) continue;
        // The selected cell is drawn over the others at the end, so a cell lying wholly under it
        // would be wasted work.
        if (selected && selectedRect.contains(rectOf(*cell))) continue;
        const bool needsPreload = cell->effect->needsPreload();
        // A shader used for the first time is slow: one a pass.
        if (needsPreload && drewPreload) break;
        // Only a cell really drawn uses up the pass's one first use. Cells on other pages return
        // false, so they don't hold back the visible ones.
        if (drawEffectView(*cell) && needsPreload) drewPreload = true;
    }
    if (selected) {
        drawEffectView(*selected);
        return;
    }
    // Idle passes warm up other effects; one that already had a slow first use, or that belongs to
    // a transition, does not.
    if (!transitioning_ && !drewPreload) preloadSomething();
}

// Draws one cell into its own viewport. False means nothing was attempted: no view or effect, no
// width (as for the fillers in the 4 × 4 grid), out of view, disabled or hidden. An effect that
// throws still yields true, as its first use has been spent.
bool MenuScene::drawEffectView(EffectView& cell) {
    auto glView = view();
    platform::Rect rect = rectOf(cell);
    if (!glView || !cell.effect || rect.width() == 0) return false;
    // The other cells shrink about their centres as the selected one grows. The step enters twice,
    // through the inset and the interpolation, so they shrink slowly at first: at 0.5 a cell keeps
    // three quarters of its width, at 1 none.
    if (transitioning_ && &cell != selectedEffectView().get()) {
        const float s = transitionStep_;
        rect = lerpRect(rect, rect.insetBy(rect.width() * s / 2, rect.height() * s / 2), s);
    }
    if (!rect.intersects(viewBounds(*glView)) || cell.effect->disabled() || cell.hidden) return false;
    glView->setFlippedViewportGL(rect);
    // During a transition doTransition has cleared the view to grey, so the cell needs its own
    // black ground.
    if (transitioning_) drawPlainColorQuad(0, 0, 0, 1);

    // Held in a shared pointer for the whole method, since the reference below may point into it.
    std::shared_ptr<Effect> drawn = cell.favorite ? cell.effect->effectForFavorite(*cell.favorite) : nullptr;
    Effect& effect = drawn ? *drawn : cell.effect->realEffect();
    const float W = glView->bounds().width();
    // Scene units per view point. Dividing the scaled size by it gives back the cell's width in
    // points; the height changes only when scene and view differ in aspect. With a 640 × 960 scene
    // in a 320 × 480 view it is 2, and an 80 × 115 cell goes to 160 × 230 and back.
    const float s = W > 0 ? sceneSize().width / W : 1;
    effect.setScaleFactor(s);
    effect.setSourceTextureUnit(0);
    const platform::Size scaled = scaleSize(rect.size);
    effect.setSize({scaled.width / s, scaled.height / s});
    effect.setFullSize(glView->bounds().size);
    effect.setStableSize(stableItemSize_);
    effect.setStableScaleFactor(glView->contentScaleFactor());
    effect.setEffectMods(cell.favorite ? cell.favorite->mods() : menuEffectMods_);
    // Caught per cell, so one failing effect is logged and the rest of the grid is still drawn.
    try {
        // Every cell's area is black already (the frame's clear, or the transition's black quad
        // under each cell): a plain black background would only draw that black again.
        effect.processWithEmbed(true, !effect.onlyBlackBehind(), false, true);
    } catch (const std::exception& exception) {
        MainViewControllerInterface::logProblem("exception when drawing " + effect.description());
        ZizivEzereView::logHandledException(exception, "drawing");
    } catch (...) {
        MainViewControllerInterface::logProblem("exception when drawing " + effect.description());
        ZizivEzereView::logHandledException("unknown exception", "exception", "drawing");
    }
    checkGLError(effect.className().c_str());
    // Attribute arrays are state of the GL context: one left enabled here would still be read by
    // the next cell's draw calls. This also runs after an exception.
    disableAllVertexAttribArrays();
    if (!takingPictureOrVideo()) effect.drawLabel();
    return true;
}

// Prepares one effect on every fifth call, counted by a static that all menu scenes share. Cells
// on other pages are included, so their first use can be over before they are scrolled into view.
void MenuScene::preloadSomething() {
    static int calls = 0;
    const int call = calls;
    calls = (calls + 1) % preloadEvery;
    if (call != 0) return;
    auto glView = view();
    if (!glView) return;
    for (const auto& cell : effectViews()) {
        if (!cell->effect || !cell->effect->needsPreload()) continue;
        // A viewport of 1 × 1 keeps the cost and the trace of anything drawn while preloading to a
        // minimum.
        glView->setFlippedViewportX(0, 0, 1, 1);
        cell->effect->setStableScaleFactor(glView->contentScaleFactor());
        cell->effect->setScaleFactor(1);
        cell->effect->preload();
        checkGLError("preload");
        return;
    }
}

// Cells out of view or hidden advance too; only those without an effect are passed over.
void MenuScene::advanceTime(float dt, std::int64_t frame) {
    Scene::advanceTime(dt, frame);
    Effect::advanceTimeForEffects(dt, frame);
    for (const auto& cell : effectViews())
        if (cell->effect) cell->effect->advanceTime(dt, frame);
}

// --- opening and closing an effect

void MenuScene::tapUpAtPoint(platform::Point point) {
    // transitioning_ stays set while an effect is open, so taps count again only once the way back
    // has finished.
    if (transitioning_) return;
    auto glView = view();
    if (!glView) return;
    if (takingPictureOrVideo()) {
        // While a picture or video is taken, the point is stretched from the centred rectangle to
        // the full view in which the cells are laid out. With a rectangle at x 40, 240 wide, in a
        // 320 wide view, x 100 becomes (100 - 40) × 320 / 240 = 80.
        const platform::Rect r = glView->centeredEffectRectWithCorrectAspect(false);
        if (r.width() > 0 && r.height() > 0) {
            point.x = (point.x - r.origin.x) * glView->bounds().width() / r.width();
            point.y = (point.y - r.origin.y) * glView->bounds().height() / r.height();
        }
    }
    for (const auto& cell : effectViews()) {
        if (!cell->effect || !rectOf(*cell).contains(point) || cell->effect->disabled()) continue;
        transitionToEffectView(cell);
        return;
    }
}

// Only sets the transition up; the cell grows in later passes. The effect's controls are animated
// over the same duration so that both arrive together.
void MenuScene::transitionToEffectView(const std::shared_ptr<EffectView>& cell) {
    if (!cell || !cell->effect) return;
    {
        std::lock_guard lock(gridLock_);
        transitioning_ = true;
        transitionStarted_ = t();
        transitionFrom_ = false;
        selectedEffectView_ = cell;
    }
    if (menuScrollView_) menuScrollView_->setHidden(true);
    if (effectScene_) effectScene_->loadEffect(cell->effect, self_.lock(), cell->favorite);
    auto effect = cell->effect;
    effect->setUIHidden(false);
    if (auto glView = view()) {
        const platform::Rect bounds = viewBounds(*glView);
        platform::ViewAnimator::animate(transitionDuration, [effect, bounds] { effect->positionUIInRect(bounds, false); });
    }
    // setScaleFactor depends on the transition and the selected effect, both of which have just
    // changed.
    setScaleFactorChanged(true);
    MainViewControllerInterface::current()->transitionToEffectAnimated(true);
}

void MenuScene::doTransition() {
    auto glView = view();
    if (!glView) return;
    // Progress is capped at 1 because the last pass usually comes late. The step is 0 in the grid
    // and 1 at full size in both directions: a quarter of the way back, p is 0.25 and the step
    // 0.75.
    const float p = std::min((t() - transitionStarted_) / transitionDuration, 1.0f);
    const float step = transitionFrom_ ? 1 - p : p;
    transitionStep_ = step;
    glClearColor(0.15f * step, 0.15f * step, 0.15f * step, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glView->setEffectRectForTouches(glView->centeredEffectRectWithCorrectAspect(true));

    auto selected = selectedEffectView();
    if (selected && selected->effect) {
        const float W = glView->bounds().width(), H = glView->bounds().height();
        platform::Rect target = platform::Rect::make(0, 0, W, H);
        if (!takingPictureOrVideo()) {
            const platform::Rect r =
                glView->centeredEffectRectWithCorrectAspect(selected->effect->neverScaleToFillView());
            // Cells have their origin at the bottom left, so the rectangle is flipped: in a view
            // 480 high, y 40 and height 360 become y 80.
            target = platform::Rect::make(r.origin.x, H - r.origin.y - r.height(), r.width(), r.height());
        }
        std::lock_guard lock(gridLock_);
        // Starts from the scrolled grid position, so a return ends exactly where the cell lies in
        // the grid.
        selected->rect = lerpRect(selected->initialRect.offsetBy(scrollX_, 0), target, step);
        selected->effect->setSize(selected->rect.size);
        selected->effect->setStableSize(stableItemSize_);
    }
    if (p >= 1) finishTransition();
}

// Opening leaves transitioning_ and the selection set, which the way back builds on; only the
// return branch clears them. It runs on the render queue, so work on the scroll view and the
// effect scene's transitionDone is posted to the main thread, with weak pointers as either object
// may be gone by then.
void MenuScene::finishTransition() {
    auto glView = view();
    if (!transitionFrom_) {
        auto selected = selectedEffectView();
        currentEffect_ = indexOfCell(selected.get());
        if (glView && effectScene_) glView->setScene(effectScene_);
        std::weak_ptr<EffectScene> effectScene = effectScene_;
        platform::dispatchAsyncMain([effectScene] {
            if (auto scene = effectScene.lock()) scene->transitionDone();
        });
        return;
    }
    {
        std::lock_guard lock(gridLock_);
        selectedEffectView_.reset();
    }
    std::weak_ptr<platform::ScrollView> scrollView = menuScrollView_;
    platform::dispatchAsyncMain([scrollView] {
        if (auto view = scrollView.lock()) view->setHidden(false);
    });
    transitioning_ = false;
    setScaleFactorChanged(true);
}

// The controls are hidden only in the completion, after they have slid out. A null effect is
// allowed: recordingDidStop passes one to get just the delayed resizeScrollView.
void MenuScene::hideToolbarForTransitionToEffect(const std::shared_ptr<Effect>& effect) {
    auto glView = view();
    const platform::Rect bounds = glView ? viewBounds(*glView) : platform::Rect{};
    std::weak_ptr<MenuScene> weak = self_;
    platform::ViewAnimator::animate(
        transitionDuration,
        [effect, bounds] {
            if (effect) effect->positionUIInRect(bounds, true);
        },
        [effect, weak](bool) {
            if (effect) effect->setUIHidden(true);
            if (auto self = weak.lock()) self->resizeScrollView();
        });
}

void MenuScene::recordingWillStart() { recording_ = true; }

void MenuScene::recordingDidStop() {
    recording_ = false;
    auto glView = view();
    const bool shown = glView && glView->scene().get() == this;
    // Left out while an effect is opening or when another scene is shown.
    if (shown && !(transitioning_ && !transitionFrom_)) hideToolbarForTransitionToEffect(nullptr);
    if (shown) setScaleFactor();
}

void MenuScene::transitionFromEffect(const std::shared_ptr<Effect>& effect) {
    platform::CrashReporter::shared().leaveBreadcrumb("menu");
    {
        std::lock_guard lock(gridLock_);
        // The opened cell still has its full-size rectangle from the end of the opening.
        for (const auto& cell : effectViews_) cell->rect = cell->initialRect.offsetBy(scrollX_, 0);
        // Normally the opened cell is still selected. Otherwise the first cell with this effect is
        // taken, which prefers its grid cell to a favourite, as those come last. Without a match
        // the transition runs with no growing cell.
        if (!selectedEffectView_)
            for (const auto& cell : effectViews_)
                if (cell->effect == effect) {
                    selectedEffectView_ = cell;
                    break;
                }
    }
    setEffectsGrid();
    resizeScrollView();
    currentEffect_ = -1;
    transitioning_ = true;
    transitionStarted_ = t();
    transitionFrom_ = true;
    hideToolbarForTransitionToEffect(effect);
    StandardEffect::resetZoom();
    std::lock_guard lock(gridLock_);
    effectGridHeight_ = 0;
}

void MenuScene::flushCache() {
    auto glView = view();
    if (!glView || !glView->context()) return;
    // Needed because this runs outside a pass, and freeing GL objects must not overlap with
    // drawing.
    platform::GLLock lock(*glView->context());
    // An open effect's cell stays selected, so the effect on display keeps its cache.
    const auto selected = selectedEffectView();
    for (const auto& cell : effectViews())
        if (cell != selected && cell->effect) cell->effect->flushCache();
}

void MenuScene::setScaleFactor() {
    auto glView = view();
    if (!glView) return;
    const auto selected = selectedEffectView();
    // Scale 1 is used on device classes below 2, and during a transition when the selected effect
    // doesn't use retina; otherwise the screen's own scale applies.
    const bool plainScale = (transitioning_ && selected && selected->effect && !selected->effect->useRetina()) ||
                            platform::deviceClass() < 2;
    glView->setContentScaleFactor(plainScale ? 1.0f : platform::Screen::main().scale());
}

// A favourite's effect can have a grid cell too, so favourites are left out along with the
// fillers.
void MenuScene::countEffects() {
    for (const auto& cell : effectViews())
        if (!cell->favorite && !cell->plain && cell->effect) cell->effect->countEffects();
}

// --- restoration

void MenuScene::encodeRestorableState(platform::KeyedArchiver& state) const {
    // An index into effectViews_, or -1 with the menu open; it means the same effect only if the
    // cells are built in the same order next time.
    state.encodeInt32(currentEffect_, currentEffectKey);
    for (const auto& effect : Effect::effects()) effect->encodeRestorableState(state);
    // Stored in page widths, so the page survives a change of view width: -640 at a width of 320
    // is saved as -2. Without scrolling nothing is written, and restoring leaves the offset alone.
    if (scrollX_ != 0 && menuScrollView_ && menuScrollView_->bounds().width() > 0)
        state.encodeFloat(scrollX_ / menuScrollView_->bounds().width(), scrollXKey);
}

void MenuScene::restoreState(const platform::KeyedUnarchiver& state) {
    if (state.containsValueForKey(currentEffectKey)) {
        const std::int32_t value = state.decodeInt32(currentEffectKey);
        const auto cells = effectViews();
        const bool inRange = value >= 0 && std::size_t(value) < cells.size();
        // A saved index past the cells (a smaller grid than last time) stands for none.
        currentEffect_ = inRange ? value : -1;
        if (inRange) transitionToEffectView(cells[std::size_t(value)]);
    }
    for (const auto& effect : Effect::effects()) {
        // Caught per effect, so one that can't read its state doesn't keep the others from being
        // restored.
        try {
            effect->restoreState(state);
        } catch (const std::exception& exception) {
            MainViewControllerInterface::logProblem("exception when restoring " + effect->description());
            ZizivEzereView::logHandledException(exception, "restoring");
        } catch (...) {
            MainViewControllerInterface::logProblem("exception when restoring " + effect->description());
            ZizivEzereView::logHandledException("unknown exception", "exception", "restoring");
        }
    }
    if (state.containsValueForKey(scrollXKey) && menuScrollView_) {
        // A NaN or infinity is dropped, as it would otherwise become the content offset. The sign
        // turns back here: -2 at a width of 320 gives an offset of 640.
        const float value = state.decodeFloat(scrollXKey);
        if (std::isfinite(value))
            menuScrollView_->setContentOffset({-value * menuScrollView_->bounds().width(), 0});
    }
}
