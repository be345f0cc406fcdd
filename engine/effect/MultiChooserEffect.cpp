/*
 * Draws a group's other children as neighbouring strips and animates one strip growing to the full
 * area or shrinking back. tapAtPoint or transitionFromEffect records the selected strip, the start
 * time and the direction; draw turns the elapsed time into a fraction, lets stripsForZoom lay out
 * the strips and draws them with their children's shaders. When a zoom in has finished, draw
 * queues transitionDone on the main thread, which makes the child current. A nonzero animStart_
 * marks a running zoom and blocks further taps.
 */
#include "engine/effect/MultiChooserEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/runloop/RunLoop.h"

VANTOR_REGISTER_CLASS(MultiChooserEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return MultiChooserEffect::multiEffectList(); }));

namespace {

// Strips narrower than this (in units of the effect's size) carry no number.
constexpr float labelledStripWidth = 40;
// A zoom lasts a quarter of a second of effect time.
constexpr float zoomSpeed = 4;
constexpr int defaultSplitCount = 5;
// Positioning gives one strip per this many points of width.
constexpr float pointsPerStrip = 80;

bool capturing() { return EffectEnvironment::current()->takingPictureOrVideo(); }

} // namespace

MultiEffect* MultiChooserEffect::group() { return dynamic_cast<MultiEffect*>(&parentEffect()); }

int MultiChooserEffect::effectCount() {
    MultiEffect* parent = group();
    return parent && !parent->effects().empty() ? static_cast<int>(parent->effects().size()) - 1 : 0;
}

int MultiChooserEffect::splitCount() {
    // A stored 0 means not yet positioned, or an area narrower than one strip's 80 points. The
    // result is also capped at the number of children, so three children give three wide strips.
    if (splitCount_ == 0) splitCount_ = defaultSplitCount;
    return std::min<int>(splitCount_, effectCount());
}

void MultiChooserEffect::encodeRestorableState(platform::KeyedArchiver& state) const {
    StandardEffect::encodeRestorableState(state);
    state.encodeFloat(contentOffset_, uniqueName() + ".contentOffset");
}

void MultiChooserEffect::restoreState(const platform::KeyedUnarchiver& state) {
    StandardEffect::restoreState(state);
    const std::string key = uniqueName() + ".contentOffset";
    if (state.containsValueForKey(key)) {
        const float offset = state.decodeFloat(key);
        // A NaN or infinite offset would spoil the strip positions, so such a value is dropped.
        if (std::isfinite(offset)) contentOffset_ = offset;
    }
}

float MultiChooserEffect::zoomFraction(float t) const {
    const float start = animStart_;
    if (start == 0) return 0;
    // 0.1 s after the start gives 0.4 for a zoom in and 0.6 for a zoom back.
    const float b = std::clamp(zoomSpeed * (t - start), 0.0f, 1.0f);
    return transitionFrom_ ? 1 - b : b;
}

std::vector<MultiChooserEffect::Strip> MultiChooserEffect::stripsForZoom(float b, float maxX) {
    std::vector<Strip> strips;
    const int split = splitCount();
    const int count = effectCount();
    if (split <= 0 || count <= 0) return strips;
    const float w = 2 * maxX / static_cast<float>(split);
    const float offset = contentOffset_;
    const int selected = std::clamp<int>(selectedEffect_, 0, count - 1);
    // h is the selected strip's resting left edge; o and u are its grown edges. With maxX 1, five
    // strips, no scrolling and selected 2, w is 0.4 and h is -0.2; at b 0.5 the strip spans -0.6
    // to 0.6, and its neighbours shift outwards by 0.4 so they still touch it.
    const float h = -maxX + static_cast<float>(selected) * w - offset;
    const float o = lerpFloat(h, -maxX, b);
    const float u = lerpFloat(h + w, maxX, b);
    for (int i = 0; i < count; ++i) {
        const float x = -maxX + static_cast<float>(i) * w - offset;
        if (x > maxX || x + w < -maxX) continue;
        Strip strip{i + 1, x, w};
        if (i < selected) {
            strip.x = x + (o - h);
        } else if (i == selected) {
            strip.x = o;
            strip.width = u - o;
        } else {
            strip.x = x + (u - (h + w));
        }
        // Scrolling past either end would leave a bare margin, so the outer strips stretch to the
        // edge: with maxX 1, w 0.4 and offset -0.1 the first one starts at -1 instead of -0.9 and
        // is 0.5 wide.
        if (i == 0 && strip.x > -maxX) {
            strip.width += strip.x + maxX;
            strip.x = -maxX;
        }
        if (i == count - 1 && strip.x + strip.width < maxX) strip.width = maxX - strip.x;
        strips.push_back(strip);
    }
    return strips;
}

void MultiChooserEffect::drawStrip(StandardEffect& child, const Strip& strip) {
    child.copySizeFrom(*this);
    child.setSourceTextureUnit(sourceTextureUnit());
    child.setEffectMods(effectMods());
    child.loadAttribs();
    std::shared_ptr<Shader> program = child.shader();
    if (!program) return;
    // The child's program becomes this effect's own for the strip, since the attributes and
    // vertices below are set through this object.
    setShader(program);
    loadAttribsForShader(*program);
    const float y = maxY();
    float vrect[8], trect[8];
    getRectCoordsForPoint({strip.x, -y}, {strip.width, 2 * y}, {strip.x, -y}, vrect, trect);
    setPositions(vrect, 2);
    setTcoords(trect);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void MultiChooserEffect::draw() {
    MultiEffect* parent = group();
    if (!parent) return;
    StandardEffect::loadAttribs();
    const float b = zoomFraction(t());
    const float x = maxX();
    const bool labels = !capturing();
    for (const Strip& strip : stripsForZoom(b, x)) {
        auto child = std::dynamic_pointer_cast<StandardEffect>(parent->effects()[static_cast<std::size_t>(strip.child)]);
        if (!child) continue;
        drawStrip(*child, strip);
        // The strip's width is converted from effect units to units of size: at a size of 320,
        // five strips of 64 get numbers, ten of 32 do not.
        if (labels && size().width * strip.width / (2 * x) > labelledStripWidth)
            child->drawLabelAt({(strip.x + strip.width) / x, 1});
    }
    setShader(parent->currentShader());
    // The zoom back is over: clearing the start lets taps through again.
    if (b == 0 && transitionFrom_) animStart_ = 0;
    if (b == 1 && !transitionFrom_ && !transitionDonePending_.exchange(true)) {
        std::weak_ptr<Effect> weakSelf = shared_from_this();
        platform::dispatchAsyncMain([weakSelf] {
            if (auto self = std::dynamic_pointer_cast<MultiChooserEffect>(weakSelf.lock())) self->transitionDone();
        });
    }
}

void MultiChooserEffect::transitionDone() {
    transitionDonePending_ = false;
    MultiEffect* parent = group();
    if (!parent) return;
    const int count = effectCount();
    if (count > 0) parent->setCurrentEffect(parent->effects()[static_cast<std::size_t>(
        std::clamp<int>(selectedEffect_, 0, count - 1) + 1)]);
    // Cleared after the switch: earlier, a draw in between would show the resting grid again.
    animStart_ = 0;
}

void MultiChooserEffect::positionUIInRect(const platform::Rect& rect, bool hidden) {
    MultiEffect* parent = group();
    std::shared_ptr<platform::ScrollView> scrollView =
        parent ? EffectSceneServices::current()->fullScrollView(*parent) : nullptr;
    if (scrollView) {
        // Only the visible grid listens to the scroll view; otherwise the delegate is removed so
        // that scrolling leaves contentOffset_ alone.
        const bool shown = !hidden && parent->currentEffect().get() == this;
        scrollView->setHidden(!shown);
        if (shown)
            scrollView->setDelegate(std::shared_ptr<platform::ScrollViewDelegate>(
                shared_from_this(), static_cast<platform::ScrollViewDelegate*>(this)));
        else
            scrollView->setDelegate({});
        const int split = splitCount();
        const float width = split > 0 ? rect.size.width * static_cast<float>(effectCount()) / static_cast<float>(split)
                                      : rect.size.width;
        scrollView->setContentSize({width, rect.size.height});
    }
    // The fraction is dropped: 390 points give 4 strips, and fewer than 80 give 0, which
    // splitCount turns into the default.
    splitCount_ = static_cast<std::int32_t>(rect.size.width / pointsPerStrip);
}

void MultiChooserEffect::scrollViewDidScroll(platform::ScrollView& scrollView) {
    const float width = scrollView.bounds().size.width;
    // One view width equals 2 maxX effect units: with a width of 400 and maxX 1, scrolling by 100
    // gives 0.5.
    if (width > 0) contentOffset_ = 2 * maxX() * scrollView.contentOffset().x / width;
}

void MultiChooserEffect::transitionFromEffect(Effect& effect) {
    MultiEffect* parent = group();
    if (!parent) return;
    const int count = effectCount();
    // A hidden current child outside the list zooms out of the first strip.
    const int selected = std::clamp(parent->indexOfEffect(&effect) - 1, 0, std::max(0, count - 1));
    selectedEffect_ = selected;
    animStart_ = std::max(t(), std::numeric_limits<float>::min());
    transitionFrom_ = true;
    std::shared_ptr<platform::ScrollView> scrollView = EffectSceneServices::current()->fullScrollView(*parent);
    const int split = splitCount();
    if (!scrollView || split <= 0) return;
    const float B = scrollView->bounds().size.width;
    float offset = scrollView->contentOffset().x;
    // The grid is scrolled just far enough to show the whole selected strip. With a width of 400,
    // five strips and selected 7, the offset is kept within 240 to 560.
    const float leftEdge = B * static_cast<float>(selected) / static_cast<float>(split);
    const float rightEdge = B * static_cast<float>(selected + 1) / static_cast<float>(split) - B;
    if (offset > leftEdge) offset = leftEdge;
    if (offset < rightEdge) offset = rightEdge;
    scrollView->setContentOffset({offset, 0});
}

void MultiChooserEffect::tapAtPoint(platform::Point point) {
    MultiEffect* parent = group();
    if (!parent || parent->currentEffect().get() != this || animStart_ != 0) return;
    const int split = splitCount();
    const int count = effectCount();
    const float x = maxX();
    if (split <= 0 || count <= 0 || !(x > 0)) return;
    // Inverts the resting layout: with maxX 1, five strips and offset 0.5, a tap at 0.2 gives 1.7
    // * 2.5 = 4.25, so column 4. The clamp sends taps beyond the last strip to the last child.
    const float column = std::floor((point.x + contentOffset_ + x) * static_cast<float>(split) / (2 * x));
    selectedEffect_ = static_cast<std::int32_t>(std::clamp(column, 0.0f, static_cast<float>(count - 1)));
    // 0 means "no zoom", so a tap at the very start of the effect's time starts just after it.
    animStart_ = std::max(t(), std::numeric_limits<float>::min());
    transitionFrom_ = false;
}
