/*
 * Implements a node of a retained view tree: geometry, parent links, autoresizing, layout, hit
 * testing, coordinate conversion, touch forwarding and base drawing. Setters of animatable
 * properties read the value now presented, store the new model value at once and report both to
 * ViewAnimator, which may feed intermediate values back through setPresented. Drawing uses
 * presented values, while hit testing, conversion and autoresizing work on the model. A superview
 * owns its subviews through shared pointers and they point back weakly, so a view needs a
 * shared_ptr owner before its subviews can find it.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DrawContext.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"

namespace platform {

namespace {

// Has to match the number of AnimatableProperty enumerators, because slot() uses the enumerator as
// an index into arrays of this length.
constexpr int propertyCount = 5;

int slot(AnimatableProperty property) { return static_cast<int>(property); }

AnimationValues values(std::initializer_list<float> list) {
    AnimationValues result;
    for (float v : list) result.values[std::size_t(result.count++)] = v;
    return result;
}

// The order of the components in these three helpers is a contract with the presented getters
// below, which read them back by index.
AnimationValues geometryValues(Point center, Size size) { return values({center.x, center.y, size.width, size.height}); }
AnimationValues transformValues(const AffineTransform& t) { return values({t.a, t.b, t.c, t.d, t.tx, t.ty}); }
AnimationValues colourValues(const Color& c) { return values({c.r, c.g, c.b, c.a}); }

// Splits `delta` among the flexible parts in proportion to their present lengths (evenly when they
// have none), as a rubber band would stretch.
void distribute(float delta, bool flexible[3], float parts[3]) {
    // Parts are lengths along one axis (leading margin, size, trailing margin), and only those
    // marked flexible take part in the sum or the split.
    int count = 0;
    float total = 0;
    bool allPositive = true;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        ++count;
        total += parts[i];
        if (parts[i] <= 0) allPositive = false;
    }
    // With nothing flexible the parts stay as they are, and the division by count below is never
    // reached with zero.
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        // A delta of 100 over flexible parts of 20 and 60 adds 25 and 75. If one flexible part is
        // zero or negative, proportions would be meaningless, so they all get equal shares.
        float share = (allPositive && total > 0) ? parts[i] / total : 1.0f / float(count);
        parts[i] += delta * share;
    }
}

} // namespace

// Values drawn in place of the model while an animation runs. Each row belongs to one property and
// is valid only while its has flag is set. A transform fills all six floats, geometry four and
// alpha one.
struct View::Presented {
    bool has[propertyCount] = {};
    float values[propertyCount][6] = {};
};

View::View() = default;

// Not an animated change: a view made inside an animation block starts where it is put.
View::View(Rect frame) {
    Rect f = frame.standardized();
    center_ = f.mid();
    bounds_.size = f.size;
}

View::~View() {
    // Recognizers are shared and may outlive the view, but they were attached with a raw pointer
    // to it, so the link has to be cut here.
    for (auto& recognizer : recognizers_) recognizer->detachFromView();
}

Rect View::frame() const {
    Rect local = bounds_;
    // Without a transform the frame follows directly from centre and size, which also spares the
    // rounding of the matrix path.
    if (transform_.isIdentity()) {
        return Rect::make(center_.x - bounds_.width() * 0.5f, center_.y - bounds_.height() * 0.5f, bounds_.width(),
                          bounds_.height());
    }
    // Otherwise the frame is the upright box around the four mapped corners. A 100 by 50 view
    // centred at (50, 25) and given a quarter turn reports x 25 to 75 and y -25 to 75.
    AffineTransform toSuper = localToSuperview(center_, bounds_, transform_);
    Point corners[4] = {toSuper.apply({local.minX(), local.minY()}), toSuper.apply({local.maxX(), local.minY()}),
                        toSuper.apply({local.minX(), local.maxY()}), toSuper.apply({local.maxX(), local.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

void View::setFrame(Rect frame) {
    Rect f = frame.standardized();
    // The given size goes to the bounds and the transform is left alone, so under a rotation or
    // scale frame() does not read back the rectangle passed in.
    setGeometry(f.mid(), f.size);
}

void View::setBounds(Rect bounds) {
    Rect b = bounds.standardized();
    // The origin changes at once and is not animated; just the size goes through setGeometry,
    // growing or shrinking around the unchanged centre.
    bounds_.origin = b.origin;
    setGeometry(center_, b.size);
}

void View::setCenter(Point center) { setGeometry(center, bounds_.size); }

// Common path for frame, bounds and centre changes. Centre and size travel as one animated
// property, so changing either replaces a running animation of both.
void View::setGeometry(Point center, Size size) {
    // Read before the model changes: an animation begun while another is running then starts from
    // what is on screen instead of jumping.
    AnimationValues from = geometryValues(presentedCenter(), presentedSize());
    Size oldSize = bounds_.size;
    center_ = center;
    bounds_.size = size;
    ViewAnimator::shared().propertyChanged(*this, AnimatableProperty::Geometry, from, geometryValues(center, size));
    // A plain move keeps the layout. The comparison uses model sizes, so subviews are resized once
    // to their final frames, and inside an animation block their own setFrame calls are captured
    // too.
    if (!(oldSize == size)) {
        needsLayout_ = true;
        if (autoresizesSubviews_) resizeSubviews(oldSize);
    }
}

void View::setTransform(const AffineTransform& transform) {
    AnimationValues from = transformValues(presentedTransform());
    transform_ = transform;
    ViewAnimator::shared().propertyChanged(*this, AnimatableProperty::Transform, from, transformValues(transform));
}

void View::setAlpha(float alpha) {
    AnimationValues from = values({presentedAlpha()});
    alpha_ = alpha;
    ViewAnimator::shared().propertyChanged(*this, AnimatableProperty::Alpha, from, values({alpha}));
}

void View::setHidden(bool hidden) { hidden_ = hidden; }

void View::setBackgroundColor(Color colour) {
    AnimationValues from = colourValues(presentedBackgroundColor());
    backgroundColor_ = colour;
    ViewAnimator::shared().propertyChanged(*this, AnimatableProperty::BackgroundColor, from, colourValues(colour));
}

void View::setBorder(float width, Color colour) {
    borderWidth_ = width;
    borderColor_ = colour;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Views start with tag 0, so a search for 0 returns the receiver itself unless it was given
    // another tag.
    if (tag_ == tag) return shared_from_this();
    for (auto& subview : subviews_)
        if (auto found = subview->viewWithTag(tag)) return found;
    return nullptr;
}

float View::contentScaleFactor() const {
    return contentScaleFactor_ > 0 ? contentScaleFactor_ : Screen::main().scale();
}

// Hierarchy ------------------------------------------------------------------------------------

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    // Refuses null, the view itself and any of its ancestors. Inserting an ancestor would close a
    // loop in the tree, and the walks up to the window would not end.
    if (!view || view.get() == this || isDescendantOf(*view)) return;
    attach(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View& sibling) {
    // When the sibling is not a subview here, the view goes to the front instead.
    std::size_t at = indexOf(sibling);
    if (at == subviews_.size()) {
        addSubview(std::move(view));
        return;
    }
    // Moving a view that sits below the sibling shifts the sibling down by one.
    std::size_t current = view ? indexOf(*view) : subviews_.size();
    // The index is meant for the list after attach has taken the view out. In [A, B, C], putting A
    // above C gives index 2 in [B, C], hence [B, C, A]; putting C above A gives index 1, hence [A,
    // C, B].
    insertSubview(std::move(view), current < at ? at : at + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View& sibling) {
    // When the sibling is not a subview here, the view goes to the back.
    std::size_t at = indexOf(sibling);
    if (at == subviews_.size()) {
        insertSubview(std::move(view), 0);
        return;
    }
    std::size_t current = view ? indexOf(*view) : subviews_.size();
    // As above, the index counts after removal: in [A, B, C], putting A below C gives 2 - 1 = 1 in
    // [B, C], hence [B, A, C].
    insertSubview(std::move(view), current < at ? at - 1 : at);
}

// Does the actual move for all insertions. The caller has already ruled out null and cycles. All
// links are in place before the hooks run, so overrides see the new hierarchy.
void View::attach(std::shared_ptr<View> view, std::size_t index) {
    // Has to be read before the old link is cut, or a move within a window would look like an
    // arrival.
    bool hadWindow = view->window() != nullptr;
    auto previousSuper = view->superview();
    if (previousSuper) {
        auto& siblings = previousSuper->subviews_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
    }
    // Removing the view from this same list may have shortened it after the index was chosen.
    // Adding a view that is already one of three subviews arrives with index 3, is clamped to 2
    // and ends up in front.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
    view->superview_ = weak_from_this();
    // Subviews a view added in its own constructor could not learn their superview then (it had
    // no owner yet): they learn it now, so that their touches and coordinates reach up through it.
    for (const auto& child : view->subviews_)
        if (child->superview_.expired()) child->superview_ = view;
    // Reordering under the same superview is not a move, so the hook stays silent.
    if (previousSuper.get() != this) view->didMoveToSuperview();
    view->notifyWindowChange(hadWindow);
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent) return;
    // The window is found through the superview, so it has to be asked for before the link is
    // reset.
    bool hadWindow = window() != nullptr;
    auto self = shared_from_this();  // the superview held the last reference, perhaps
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    superview_.reset();
    didMoveToSuperview();
    notifyWindowChange(hadWindow);
}

// Tells the subtree when it has gained or lost a window. It compares just the presence of one
// before and after, so a reorder within a window sends nothing.
void View::notifyWindowChange(bool hadWindow) {
    bool hasWindow = window() != nullptr;
    if (hadWindow == hasWindow) return;
    didMoveToWindow();
    // Iterates over a copy because a hook may add or remove subviews, which would invalidate
    // iterators into the live list.
    auto children = subviews_;
    for (auto& child : children) child->notifyWindowChange(hadWindow);
}

// Finds a subview by address. The list size stands for "not found", which callers test before
// using the index.
std::size_t View::indexOf(const View& subview) const {
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == &subview) return i;
    return subviews_.size();
}

void View::bringSubviewToFront(const View& subview) {
    std::size_t at = indexOf(subview);
    if (at == subviews_.size()) return;
    // The list may hold the last reference, so a copy keeps the view alive between erase and
    // reinsertion. The end of the list is the front, and no move hooks are called.
    auto view = subviews_[at];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(at));
    subviews_.push_back(std::move(view));
}

void View::sendSubviewToBack(const View& subview) {
    std::size_t at = indexOf(subview);
    if (at == subviews_.size()) return;
    auto view = subviews_[at];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(at));
    subviews_.insert(subviews_.begin(), std::move(view));
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v;) {
        // Tested before stepping up, which makes a view its own descendant.
        if (v == &ancestor) return true;
        auto parent = v->superview_.lock();
        v = parent.get();
    }
    return false;
}

// Climbs to the topmost view and returns it if it is a UIWindow, else null. A view without a
// superview tests itself, and must be owned by a shared_ptr by then, since shared_from_this throws
// otherwise.
std::shared_ptr<UIWindow> View::window() const {
    std::shared_ptr<const View> top;
    for (auto parent = superview(); parent; parent = parent->superview()) top = parent;
    if (!top) return std::dynamic_pointer_cast<UIWindow>(std::const_pointer_cast<View>(shared_from_this()));
    return std::dynamic_pointer_cast<UIWindow>(std::const_pointer_cast<View>(top));
}

// Layout ---------------------------------------------------------------------------------------

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call so that a request for layout made during layoutSubviews survives
        // to the next pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Taken after layoutSubviews, so subviews it created are laid out in the same pass. Subviews
    // are visited even if this view was not marked, since any of them may be.
    auto children = subviews_;
    for (auto& child : children) child->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
    // Without a transform this keeps the top left corner in place, and the view grows to the right
    // and downwards.
    Rect f = frame();
    f.size = sizeThatFits(bounds_.size);
    setFrame(f);
}

void View::resizeSubviews(Size oldSize) {
    auto children = subviews_;
    for (auto& child : children) {
        // An unflagged subview keeps its frame, so it stays at the same distance from the
        // superview's origin.
        if (child->autoresizingMask_ == Autoresizing::None) continue;
        child->setFrame(autoresized(child->frame(), child->autoresizingMask_, oldSize, bounds_.size));
    }
}

// Treats each axis as margin, size and margin adding up to the superview's old length, and shares
// out the change. Going from width 200 to 300 with a child at x 20 and width 160, a flexible width
// gives 260, while two flexible margins of 20 become 70 each.
Rect View::autoresized(Rect frame, unsigned mask, Size oldSize, Size newSize) {
    bool horizontal[3] = {(mask & Autoresizing::FlexibleLeftMargin) != 0, (mask & Autoresizing::FlexibleWidth) != 0,
                          (mask & Autoresizing::FlexibleRightMargin) != 0};
    float xs[3] = {frame.minX(), frame.width(), oldSize.width - frame.maxX()};
    distribute(newSize.width - oldSize.width, horizontal, xs);
    bool vertical[3] = {(mask & Autoresizing::FlexibleTopMargin) != 0, (mask & Autoresizing::FlexibleHeight) != 0,
                        (mask & Autoresizing::FlexibleBottomMargin) != 0};
    float ys[3] = {frame.minY(), frame.height(), oldSize.height - frame.maxY()};
    distribute(newSize.height - oldSize.height, vertical, ys);
    // The trailing margins need no storing, as they follow from the rest. Shrinking can push a
    // size below zero: a flexible width of 30 losing 50 would be -20 and is held at 0.
    return Rect::make(xs[0], ys[0], std::max(0.0f, xs[1]), std::max(0.0f, ys[1]));
}

// Hit testing and conversion -------------------------------------------------------------------

bool View::canReceiveTouches() const { return !hidden_ && userInteractionEnabled_ && alpha_ >= 0.01f; }

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
    // A point outside this view also rules out its subviews, even where they extend beyond the
    // bounds.
    if (!canReceiveTouches() || !pointInside(point)) return nullptr;
    auto children = subviews_;
    // Later subviews lie in front, so they are asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const View& child = **it;
        // Uses the model geometry: during an animation a view is hit where it will end up, not
        // where it is drawn.
        AffineTransform toChild = localToSuperview(child.center_, child.bounds_, child.transform_).inverted();
        if (auto hit = (*it)->hitTest(toChild.apply(point))) return hit;
    }
    return shared_from_this();
}

// Moves the bounds centre to the origin, applies the transform there, then moves to the centre in
// the superview. With bounds at (0, 100) sized 200 by 100 and centre (100, 50), the point (0, 100)
// becomes (-100, -50) and then (0, 0), which is how a bounds origin scrolls content.
AffineTransform View::localToSuperview(Point center, Rect bounds, const AffineTransform& transform) {
    Point boundsCentre = bounds.mid();
    return AffineTransform::makeTranslation(-boundsCentre.x, -boundsCentre.y)
        .concat(transform)
        .concat(AffineTransform::makeTranslation(center.x, center.y));
}

AffineTransform View::transformToWindow() const {
    AffineTransform toWindow;
    const View* view = this;
    std::shared_ptr<View> parent = superview();
    while (parent) {
        // The inner map comes first in the product, so the point passes through each superview
        // from the inside out.
        toWindow = toWindow.concat(localToSuperview(view->center_, view->bounds_, view->transform_));
        view = parent.get();
        parent = parent->superview();
    }
    // The top of the hierarchy (the window) places its own coordinates on the screen.
    return toWindow.concat(localToSuperview(view->center_, view->bounds_, view->transform_));
}

Point View::convertPointToView(Point point, const View* view) const {
    // Goes by way of window coordinates, so the result has meaning only if both views share the
    // same top view.
    Point inWindow = transformToWindow().apply(point);
    return view ? view->transformToWindow().inverted().apply(inWindow) : inWindow;
}

Point View::convertPointFromView(Point point, const View* view) const {
    Point inWindow = view ? view->transformToWindow().apply(point) : point;
    return transformToWindow().inverted().apply(inWindow);
}

namespace {

// Maps all four corners because a rotation can make any of them the extreme. The box may be larger
// than the shape: a 10 by 10 square turned by 45 degrees gives about 14.1 by 14.1, so converting
// there and back need not restore the rectangle.
Rect boundingBox(const Rect& rect, const auto& map) {
    Point corners[4] = {map({rect.minX(), rect.minY()}), map({rect.maxX(), rect.minY()}),
                        map({rect.minX(), rect.maxY()}), map({rect.maxX(), rect.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

Rect View::convertRectToView(Rect rect, const View* view) const {
    return boundingBox(rect, [&](Point p) { return convertPointToView(p, view); });
}

Rect View::convertRectFromView(Rect rect, const View* view) const {
    return boundingBox(rect, [&](Point p) { return convertPointFromView(p, view); });
}

Point View::locationOfTouch(const Touch& touch) const { return convertPointFromView(touch.location, nullptr); }

Point View::previousLocationOfTouch(const Touch& touch) const {
    return convertPointFromView(touch.previousLocation, nullptr);
}

// Touches ----------------------------------------------------------------------------------------

void View::touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) {
    // Each default handler passes the touches up until an override stops them; at the top of the
    // hierarchy they are dropped. Locations stay in window points, so nothing needs converting on
    // the way.
    if (auto parent = superview()) parent->touchesBegan(touches, event);
}

void View::touchesMoved(const std::vector<Touch>& touches, const UIEvent& event) {
    if (auto parent = superview()) parent->touchesMoved(touches, event);
}

void View::touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) {
    if (auto parent = superview()) parent->touchesEnded(touches, event);
}

void View::touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) {
    if (auto parent = superview()) parent->touchesCancelled(touches, event);
}

bool View::handleGesture(const GestureEvent&) { return false; }

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recognizer serves one view at a time. Taking it from its owner first also prevents
    // duplicates: adding it again to the same view just moves it to the end.
    if (View* owner = recognizer->view()) owner->removeGestureRecognizer(*recognizer);
    recognizer->attachToView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    for (auto it = recognizers_.begin(); it != recognizers_.end(); ++it) {
        if (it->get() != &recognizer) continue;
        (*it)->detachFromView();
        // Erasing may destroy the recognizer the argument refers to, and it invalidates the
        // iterator, so the function returns at once.
        recognizers_.erase(it);
        return;
    }
}

// Drawing and presentation ---------------------------------------------------------------------

void View::draw(DrawContext& context) const {
    // The background can be animated and is read as presented; the border has model values alone
    // and is stroked afterwards, on top of the fill.
    Color background = presentedBackgroundColor();
    if (background.isVisible()) context.fillRect(context.bounds(), background);
    if (borderWidth_ > 0 && borderColor_.isVisible()) context.strokeRect(context.bounds(), borderColor_, borderWidth_);
}

Point View::presentedCenter() const {
    // Geometry is stored as centre x, centre y, width, height; presentedSize reads the last two.
    if (presented_ && presented_->has[slot(AnimatableProperty::Geometry)]) {
        const float* v = presented_->values[slot(AnimatableProperty::Geometry)];
        return {v[0], v[1]};
    }
    return center_;
}

Size View::presentedSize() const {
    if (presented_ && presented_->has[slot(AnimatableProperty::Geometry)]) {
        const float* v = presented_->values[slot(AnimatableProperty::Geometry)];
        return {v[2], v[3]};
    }
    return bounds_.size;
}

float View::presentedAlpha() const {
    if (presented_ && presented_->has[slot(AnimatableProperty::Alpha)])
        return presented_->values[slot(AnimatableProperty::Alpha)][0];
    return alpha_;
}

AffineTransform View::presentedTransform() const {
    if (presented_ && presented_->has[slot(AnimatableProperty::Transform)]) {
        const float* v = presented_->values[slot(AnimatableProperty::Transform)];
        return {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    return transform_;
}

Color View::presentedBackgroundColor() const {
    if (presented_ && presented_->has[slot(AnimatableProperty::BackgroundColor)]) {
        const float* v = presented_->values[slot(AnimatableProperty::BackgroundColor)];
        return {v[0], v[1], v[2], v[3]};
    }
    return backgroundColor_;
}

void View::setPresented(AnimatableProperty property, const float* values) {
    // Content offset has no presented value here; a change to it is left to the step callback of
    // its animation.
    if (property == AnimatableProperty::ContentOffset) return;
    if (!presented_) presented_ = std::make_unique<Presented>();
    presented_->has[slot(property)] = true;
    // Copies six floats whatever the property uses, so the source array must hold at least six.
    std::copy(values, values + 6, presented_->values[slot(property)]);
}

void View::clearPresented(AnimatableProperty property) {
    // Dropping the flag is enough: the getters fall back to the model, which has held the final
    // value since the setter ran.
    if (presented_ && property != AnimatableProperty::ContentOffset) presented_->has[slot(property)] = false;
}

} // namespace platform
