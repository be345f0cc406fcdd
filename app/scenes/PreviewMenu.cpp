/*
 * Lays out, scrolls, draws and hit-tests a strip of preview items. positionUIInRect gives each
 * item a slot in strip coordinates; scrolling changes only offset_, and leftOffset turns a slot
 * into a place in the view for drawing and, in reverse, for taps. Time comes in through setT, and
 * both the slide-in and the item transition are worked out from t_ in draw. A delegate paints the
 * items and hears about selections, closed items and finished transitions. lock_ guards the items,
 * offset and animation state shared between drawing and the UI calls.
 */
#include "app/scenes/PreviewMenu.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/MenuScrollView.h"
#include "app/scenes/PreviewMenuQuad.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuDelegate.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/Numeric.h"
#include "engine/render/TextureFile.h"
#include "engine/render/ViewGLLock.h"
#include "platform/foundation/DeviceQueries.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float closeBoxWidth = 20;
constexpr float closeBoxTarget = 14;

// One texture shared by all strips. If loading gave null, the next strip constructed tries again,
// and drawItem leaves the box out meanwhile.
std::shared_ptr<TextureFile>& closeBoxTexture() {
    static std::shared_ptr<TextureFile> texture;
    return texture;
}

// Puts the GL viewport back when it leaves scope.
class SavedViewport {
public:
    SavedViewport() { glGetIntegerv(GL_VIEWPORT, viewport_); }
    ~SavedViewport() { glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]); }
    // A copy would restore the viewport a second time, at the wrong moment.
    SavedViewport(const SavedViewport&) = delete;
    SavedViewport& operator=(const SavedViewport&) = delete;

private:
    GLint viewport_[4] = {0, 0, 0, 0};
};

} // namespace

PreviewMenu::PreviewMenu() {
    if (!closeBoxTexture()) closeBoxTexture() = TextureFile::cachedTextureFile(closeBoxFile);
}

PreviewMenu::~PreviewMenu() = default;

// The strip must already be owned by a shared_ptr, because shared_from_this is used for the
// delegate; this is why the work is not done in the constructor. The scroll view starts hidden and
// without a frame: positionUIInRect places it and setUIHidden(false) shows it.
void PreviewMenu::createUIInView(const std::shared_ptr<ZizivEzereView>& view,
                                 const std::shared_ptr<platform::View>& host) {
    view_ = view;
    scrollView_ = std::make_shared<MenuScrollView>();
    scrollView_->setPbview(view);
    scrollView_->setHidden(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(std::static_pointer_cast<platform::ScrollViewDelegate>(shared_from_this()));
    if (host) host->addSubview(scrollView_);
}

void PreviewMenu::deleteUI() {
    if (scrollView_) scrollView_->removeFromSuperview();
}

// The scroll view does the scrolling; the strip only copies its offset for the next draw and clips
// the gray band again.
void PreviewMenu::scrollViewDidScroll(platform::ScrollView& scrollView) {
    std::lock_guard lock(lock_);
    offset_ = scrollView.contentOffset();
    adjustGrayRect();
}

platform::Rect PreviewMenu::safeRect() const {
    return MainViewControllerInterface::current()->safeRectWithToolbar(false);
}

// Is 0 once the view is gone, which makes drawItem treat each rectangle as off screen.
float PreviewMenu::viewWidth() const {
    auto view = view_.lock();
    return view ? view->bounds().width() : 0;
}

// Must run again when the bounds, the items or the left side count change, since slots, scroll
// range and band are all computed here. Slots are item.width + 16 apart with a margin of 8: at a
// width of 49 they start at x = 8, 73, 138.
void PreviewMenu::positionUIInRect(const platform::Rect& bounds, bool /*hidden*/) {
    std::lock_guard lock(lock_);
    const float W = bounds.width(), H = bounds.height();
    const bool landscape = W > H;
    platform::Size item{60, 40};
    if (!landscape)
        item = (platform::isPhone() && !platform::isTallScreen()) ? platform::Size{49, 50} : platform::Size{49, 66};
    miniEffectSize_ = item;
    float step = item.width + 16;
    const float y0 = landscape ? 5 : 75;

    float x = 0;
    bool turned = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setRect(platform::Rect::make(x + 8, y0, item.width, item.height));
        // After leftSideCount_ items the rest are placed from the right edge inwards. With a safe
        // width of 400 and a step of 65, x becomes 400 and then 335, so the next item covers 343
        // to 392, 8 points from the edge, and the one after it starts at 278.
        if (int(i) + 1 == leftSideCount_) {
            x = safeRect().width();
            step = -step;
            turned = true;
        }
        x += step;
    }
    // Length of a scrolling strip, for example 325 for five items of width 49. A strip split
    // between both sides, or one with at most two items, gets 0 and so has neither scroll range
    // nor gray band.
    const float extra = (turned || items_.size() <= 2) ? 0 : x;

    if (scrollView_) {
        // The frame's y counts from the top while slots count from the bottom, hence the flip:
        // with H = 800, y0 = 75 and a height of 66 the frame starts at y = 659.
        scrollView_->setFrame(platform::Rect::make(0, H - y0 - item.height, W, item.height));
        scrollView_->setContentSize({W + extra, item.height});
    }
    scrollRect_ = platform::Rect::make(0, 0, W, item.height + y0);
    scrollViewTouchRect_ = platform::Rect::make(0, 0, W, item.height + y0 + 10);
    grayRect_ = platform::Rect::make(0, y0 - 5, extra, item.height + 10);
    grayWidth_ = extra;
    adjustGrayRect();
}

// Add this to a slot's x to get its x in the view. With a safe origin of 44 and an offset of 100
// it is -56, so a slot at 73 shows at 17.
float PreviewMenu::leftOffset() const { return safeRect().origin.x - offset_.x; }

// Clips the band to the visible part. With grayWidth_ 325, a left offset of -100 and a scroll view
// 400 wide, the band starts at 0 and is 225 wide. Scrolled fully out, the width is zero or
// negative, and draw skips it.
void PreviewMenu::adjustGrayRect() {
    const float a = leftOffset();
    const float scrollWidth = scrollView_ ? scrollView_->bounds().width() : viewWidth();
    grayRect_.origin.x = std::max(a, 0.0f);
    grayRect_.size.width = std::min(a + grayWidth_, scrollWidth) - grayRect_.origin.x;
}

void PreviewMenu::setUIHidden(bool hidden) {
    // Hiding may end a transition as a pass does, so the locks come in a pass's order.
    auto view = view_.lock();
    ViewGLLock gl(view.get());
    std::lock_guard lock(lock_);
    // Ending the transition here tells the delegate at once instead of on a later pass.
    if (hidden && animStart_ != 0) completeTransition();
    // Only a change from hidden to shown restarts the slide-in; showing a visible strip again
    // leaves it still.
    if (!hidden && scrollView_ && scrollView_->isHidden()) {
        scrollView_->setContentOffset(offset_);
        initAnimStart_ = t_;
    }
    UIdisabled_ = hidden;
    if (scrollView_) scrollView_->setHidden(hidden);
}

bool PreviewMenu::UIdisabled() const {
    // With ignoreSuppressUI_ set, only the strip's own flag counts and the source handler cannot
    // disable it.
    if (ignoreSuppressUI_) return UIdisabled_;
    return UIdisabled_ || SourceHandler::theHandler()->suppressUI();
}

void PreviewMenu::completeTransition() {
    // The local copy keeps the item alive during the callback, and animStart_ is cleared first, so
    // a transition that the delegate starts from the callback is not wiped out.
    auto item = newItem_;
    animStart_ = 0;
    if (auto delegate = delegate_.lock(); delegate && item) delegate->completedTransitionTo(*item);
}

void PreviewMenu::draw() {
    std::lock_guard lock(lock_);
    auto view = view_.lock();
    if (!view) return;
    SavedViewport restore;

    float shift = 0;
    // The items slide in from the right with a shift that decays quickly: for a width of 400 it is
    // 400 at the start, about 147 after 0.1 and under 3 after 0.5. Past 1 it is dropped, and -1
    // marks that no slide is running.
    if (initAnimStart_ >= 0) {
        const float d = t_ - initAnimStart_;
        if (d > 1) initAnimStart_ = -1;
        else shift = viewWidth() * std::exp(-10 * d);
    }

    bool finished = false;
    platform::Rect oldRect, newRect;
    // Recorded before completeTransition can clear animStart_, so drewTransition() still tells
    // that this pass was part of a transition.
    drewTransition_ = animStart_ != 0;
    if (drewTransition_) {
        const float p = std::min((t_ - animStart_) / transitionDuration, 1.0f);
        finished = p >= 1;
        // effectRect counts y from the top and is flipped here to match the slots: in a view 800
        // high, y = 100 with a height of 500 becomes 200.
        const platform::Rect e = view->effectRect();
        const platform::Rect effectArea =
            platform::Rect::make(e.origin.x, view->bounds().height() - e.origin.y - e.height(), e.width(), e.height());
        oldRect = lerpRect(effectArea, oldAnimRect_, p);
        newRect = lerpRect(animRect_, effectArea, p);
    }

    if (!UIdisabled()) {
        if (drewTransition_) {
            if (oldItem_) drawItem(*oldItem_, oldRect);
            if (newItem_) drawItem(*newItem_, newRect);
        }
        if (grayRect_.size.width > 0) drawGrayBand();
        const float left = leftOffset();
        const float width = viewWidth();
        for (const auto& item : items_) {
            // These two were drawn at their moving rectangles above and must not appear in their
            // slots as well.
            if (drewTransition_ && (item == oldItem_ || item == newItem_)) continue;
            const platform::Rect r = item->rect();
            if (r.width() == 0 || r.height() == 0 || r.maxX() + left < 0) continue;
            const float x = shift + left + r.origin.x;
            if (x + r.width() > 0 && x < width) drawItem(*item, platform::Rect::make(x, r.origin.y, r.width(), r.height()));
        }
    }
    // Comes after the drawing, so the last frame shows the new item at full size, and outside the
    // UIdisabled check, so a transition also ends while the strip is disabled.
    if (finished) completeTransition();
}

void PreviewMenu::drawGrayBand() {
    auto view = view_.lock();
    if (!view) return;
    SavedViewport restore;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    view->setFlippedViewportGL(grayRect_);
    drawPlainColorQuad(0, 0, 0, 0.3f);
    glDisable(GL_BLEND);
}

platform::Rect PreviewMenu::positionOfItem(const PreviewItem& item) const {
    return item.rect().offsetBy(leftOffset(), 0);
}

void PreviewMenu::drawItem(PreviewItem& item, const platform::Rect& rect) {
    // draw already holds lock_ when it calls this, so the mutex has to be recursive.
    std::lock_guard lock(lock_);
    if (item.hidden()) return;
    auto view = view_.lock();
    if (!view || !(rect.maxX() > 0 && rect.origin.x < viewWidth())) return;
    {
        // The delegate draws with the viewport set to the item's rectangle. The scope ends before
        // the close box, which is placed in points of the whole view and needs the old viewport
        // back.
        SavedViewport restore;
        view->setFlippedViewportGL(rect);
        if (auto delegate = delegate_.lock()) delegate->drawItem(item, rect.size, *this);
    }
    if (item.hasCloseBox() && closeBoxTexture())
        view->drawTexture(*closeBoxTexture(), view->bounds().size, {rect.origin.x, rect.maxY()}, closeBoxWidth);
}

// A square centred on the slot's top left corner, in strip coordinates. For a slot at x = 73, y =
// 75 with a height of 66 it covers x 66 to 80 and y 134 to 148, so it reaches 7 points above the
// slot.
platform::Rect PreviewMenu::closeBoxTargetFor(const PreviewItem& item) {
    const platform::Rect r = item.rect();
    return platform::Rect::make(r.origin.x - closeBoxTarget / 2, r.maxY() - closeBoxTarget / 2, closeBoxTarget,
                                closeBoxTarget);
}

bool PreviewMenu::tapAtPoint(platform::Point point) {
    if (!UIdisabled() && (scrollRect_.contains(point) || scrollViewTouchRect_.contains(point))) return true;
    // A touch outside the strip hides it but still returns false, so the caller can use the touch
    // for something else.
    if (hideWhenTapped_ && !UIdisabled()) {
        UIdisabled_ = true;
        if (scrollView_) scrollView_->setHidden(true);
    }
    return false;
}

bool PreviewMenu::tapUpAtPoint(platform::Point point) {
    const bool disabled = UIdisabled();
    platform::Rect taller = scrollRect_;
    taller.size.height += 20;
    if (!disabled && taller.contains(point)) {
        // Slots and close boxes are in strip coordinates, so the scroll offset is taken out of the
        // point.
        const platform::Point moved{point.x - leftOffset(), point.y};
        auto delegate = delegate_.lock();
        // items() returns a copy, so the delegate can change the strip's items during the loop.
        for (const auto& item : items()) {
            if (item->hidden()) continue;
            // Tested before the slot, with a break, because the target overlaps the slot: a tap
            // there closes the item and must not select it too.
            if (item->hasCloseBox() && closeBoxTargetFor(*item).contains(moved)) {
                if (delegate) delegate->itemClosed(*item, *this);
                break;
            }
            if (item->rect().contains(moved) && delegate) delegate->itemSelected(*item, *this);
        }
        return true;
    }
    if (!disabled && scrollViewTouchRect_.contains(point)) return true;
    if (hideWhenTapped_ && !disabled) {
        UIdisabled_ = true;
        if (scrollView_) scrollView_->setHidden(true);
    }
    return false;
}

void PreviewMenu::animateTransitionFromItem(std::shared_ptr<PreviewItem> from, std::shared_ptr<PreviewItem> to) {
    std::lock_guard lock(lock_);
    oldItem_ = std::move(from);
    newItem_ = std::move(to);
    // animStart_ is also the running flag, with 0 meaning no transition. The slot positions below
    // are taken once, so scrolling during the transition does not move its end points.
    animStart_ = t_;
    if (newItem_) animRect_ = positionOfItem(*newItem_);
    if (oldItem_) oldAnimRect_ = positionOfItem(*oldItem_);
}

// New items keep the rectangles they carry until positionUIInRect lays them out; draw skips those
// with no width or height.
void PreviewMenu::setItems(std::vector<std::shared_ptr<PreviewItem>> items) {
    std::lock_guard lock(lock_);
    items_ = std::move(items);
    offset_ = {0, 0};
}

std::vector<std::shared_ptr<PreviewItem>> PreviewMenu::items() const {
    std::lock_guard lock(lock_);
    return items_;
}

void PreviewMenu::setDelegate(std::weak_ptr<PreviewMenuDelegate> delegate) { delegate_ = std::move(delegate); }

platform::Point PreviewMenu::offset() const {
    std::lock_guard lock(lock_);
    return offset_;
}

void PreviewMenu::setOffset(platform::Point offset) {
    {
        std::lock_guard lock(lock_);
        offset_ = offset;
    }
    if (scrollView_) scrollView_->setContentOffset(offset);
}

void PreviewMenu::removeItem(const std::shared_ptr<PreviewItem>& item) {
    std::lock_guard lock(lock_);
    const auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) return;
    // The loop runs from the back so that each rectangle is read before it is overwritten.
    // Removing index 1 of 4 gives item 3 the slot of item 2, then item 2 the slot of item 1.
    const std::ptrdiff_t removed = found - items_.begin();
    // Each slot moves one step back, so the items after the removed one close the gap.
    for (std::ptrdiff_t i = std::ptrdiff_t(items_.size()) - 2; i >= removed; --i)
        items_[std::size_t(i + 1)]->setRect(items_[std::size_t(i)]->rect());
    items_.erase(items_.begin() + removed);
}

void PreviewMenu::bringScrollviewToFront() {
    if (!scrollView_) return;
    if (auto host = scrollView_->superview()) host->bringSubviewToFront(*scrollView_);
}
