/*
 * Runs the tutorial as a chain of one-shot timers: a start method sets the step counters and
 * schedules a step, and the step places its arrows and captions, moves the counters on and
 * schedules the next. The timer doubles as the running flag, so stopping clears it before the
 * overlay fades out. The counters hold the step still to come, which is why a rotation steps back
 * to redraw what is on screen. Texts, button places and the panel to dim come from a weakly held
 * host; a step that finds the host or the arrow views missing ends the chain.
 */
#include "app/views/HelpView.h"

#include <algorithm>
#include <array>

#include "app/views/HelpArrowLayout.h"
#include "app/views/HelpViewHost.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"

using platform::Rect;

namespace {

// A desktop window has no status bar over it.
constexpr float statusBarHeight = 0;
// The box the caption is measured in is one line high.
constexpr float captionBoxHeight = 20;

bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

} // namespace

HelpView::HelpView() { setAutoresizingMask(platform::Autoresizing::FlexibleSize); }

void HelpView::initSubviews(const std::shared_ptr<HelpViewHost>& host) {
    host_ = host;
    setHidden(true);
    setBackgroundColor(platform::Color::clear());
    // Picture and frame are placeholders for both arrows; moveArrow sets the real ones at each
    // step.
    const auto arrowImage = platform::UIImage::named("arrow_left.png");
    const Rect arrowFrame = Rect::make(0, 0, HelpArrowLayout::arrowLength, HelpArrowLayout::arrowThickness);
    arrowView_ = std::make_shared<platform::ImageView>(arrowFrame, arrowImage);
    arrowView1_ = std::make_shared<platform::ImageView>(arrowFrame, arrowImage);
    for (auto* label : {&labelText_, &labelText1_}) {
        *label = std::make_shared<platform::Label>(Rect::make(0, 0, 120, 20));
        (*label)->setFont("", HelpArrowLayout::captionFontSize);
        (*label)->setTextColor(platform::Color::white());
        (*label)->setNumberOfLines(0);
        (*label)->setAdjustsFontSizeToFitWidth(true);
    }
    for (const auto& part : parts()) {
        addSubview(part);
        part->setHidden(true);
    }
    tutorialFlag_ = false;
    curTag_ = firstMainBarStep;
    topCurTag_ = firstHeaderStep;
}

std::array<std::shared_ptr<platform::View>, 4> HelpView::parts() const {
    return {arrowView_, arrowView1_, labelText_, labelText1_};
}

// --- starting and stepping

void HelpView::setTimerForContractedTutorial() {
    topCurTag_ = firstHeaderStep;
    curTag_ = firstMainBarStep;
    startUpdate(firstStepDelay);
}

void HelpView::setTimerForExpandedTutorial() {
    topCurTag_ = firstHeaderStep;
    curTag_ = firstFooterStep;
    startTwoUpdate(firstStepDelay);
}

void HelpView::startUpdate(double seconds) {
    expanded_ = false;
    schedule(seconds, &HelpView::updateView);
}

void HelpView::startTwoUpdate(double seconds) {
    expanded_ = true;
    schedule(seconds, &HelpView::updateTwoView);
}

// Dropping the pending timer first keeps one chain alive at most: a start while the tutorial runs
// begins a new wait instead of adding a second chain. The timer holds the view weakly, so a
// pending step does not keep it alive. A timer that has fired stays in timer_, so each step must
// either schedule again or reset it.
void HelpView::schedule(double seconds, void (HelpView::*step)()) {
    if (timer_) timer_->invalidate();
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = platform::Timer::scheduled(seconds, false, [weak, step] {
        if (auto self = std::static_pointer_cast<HelpView>(weak.lock())) (self.get()->*step)();
    });
}

void HelpView::updateView() {
    if (!arrowView_ || host_.expired()) {
        timer_.reset();
        return;
    }
    // The order matters: fadeIn unhides the caption, and moveArrow may hide it again when there is
    // no width for it.
    fadeIn(*arrowView_, *labelText_);
    moveArrow(curTag_, *arrowView_, *labelText_, false);
    nextTag();
    tutorialFlag_ = true;
    darken(nullptr);
    startUpdate(stepInterval);
}

void HelpView::updateTwoView() {
    auto host = host_.lock();
    if (!arrowView_ || !host) {
        timer_.reset();
        return;
    }
    fadeIn(*arrowView1_, *labelText1_);
    // Comes before moveArrow, so the host is told to scroll before it is asked where the button
    // is.
    host->scrollTopBar(topCurTag_);
    // Header steps 11 to 15 go with footer steps 6 to 10. After the fifth pair curTag_ has wrapped
    // to 6 and waits there through steps 16 to 19, so the next round pairs 11 with 6 again.
    if (topCurTag_ > lastPairedHeaderStep) {
        // Nothing of the footer's to point at beside these header buttons.
        arrowView_->setAlpha(0);
        labelText_->setAlpha(0);
    } else {
        fadeIn(*arrowView_, *labelText_);
        moveArrow(curTag_, *arrowView_, *labelText_, false);
        curTag_ = following(curTag_, firstFooterStep, lastFooterStep);
    }
    moveArrow(topCurTag_, *arrowView1_, *labelText1_, true);
    topCurTag_ = following(topCurTag_, firstHeaderStep, lastHeaderStep);
    tutorialFlag_ = true;
    darken(host->flashAndCamView());
    startTwoUpdate(stepInterval);
}

void HelpView::nextTag() { curTag_ = following(curTag_, firstMainBarStep, lastMainBarStep); }

// Wraps at the end and also pulls a step from outside the range to its start: in 6 to 10, step 7
// gives 8, while 10 and 3 both give 6.
int HelpView::following(int step, int first, int last) { return step >= last || step < first ? first : step + 1; }

// Undoes following within the range: in 1 to 5, step 3 gives 2 and step 1 gives 5.
int HelpView::preceding(int step, int first, int last) { return step <= first || step > last ? last : step - 1; }

// Both parts are unhidden because stopTutorial or a narrow window may have hidden them, and alpha
// is set to 0 outside the animation so that each step fades in from nothing.
void HelpView::fadeIn(platform::View& arrow, platform::View& label) {
    for (platform::View* part : {&arrow, &label}) {
        part->setHidden(false);
        part->setAlpha(0);
    }
    platform::ViewAnimator::animate(fadeInDuration, [&arrow, &label] {
        arrow.setAlpha(1);
        label.setAlpha(1);
    });
}

void HelpView::darken(const std::shared_ptr<platform::View>& flashPanel) {
    setHidden(false);
    // A null panel leaves an earlier one remembered, so a contracted tutorial started over a
    // running expanded one can still bring the panel back when it stops.
    if (flashPanel) dimmedPanel_ = flashPanel;
    platform::ViewAnimator::animate(darkenDuration, [this, flashPanel] {
        setBackgroundColor(platform::Color::rgba(0, 0, 0, darkness));
        if (flashPanel) flashPanel->setAlpha(dimmedFlashPanel);
    });
}

// --- placing

void HelpView::moveArrow(int step, platform::ImageView& arrow, platform::Label& label, bool leftLabel) {
    auto host = host_.lock();
    if (!host) return;
    const platform::Size screen = platform::Screen::main().size();
    label.setText(host->getHelpText(step));
    platform::Size text = platform::TextLayout::measure(label.text(), "", HelpArrowLayout::captionFontSize);
    // The layout gets a caption no wider than the screen and at least one line high, even for an
    // empty text.
    text.width = std::min(text.width, screen.width);
    text.height = std::max(text.height, captionBoxHeight);
    const Rect button = host->getButtonRect(step);
    setFrame(Rect::make(0, 0, screen.width, screen.height));

    // In landscape the caption's width can come out as 0: a screen of 480 with a button of 100
    // leaves (480 - 300 - 180) / 2.
    const HelpArrowPlacement placed = HelpArrowLayout::place(
        {step, button, screen, statusBarHeight, text, isLandscape(host->statusBarOrientation()), leftLabel});
    arrow.setImage(platform::UIImage::named(placed.image));
    // Landscape placements carry no mask (0), and the arrow then keeps the one it had.
    if (placed.autoresizing) arrow.setAutoresizingMask(placed.autoresizing);
    arrow.setFrame(placed.arrowFrame);
    label.setFrame(placed.captionFrame);
    label.setTextAlignment(placed.alignment);
    label.setAutoresizingMask(arrow.autoresizingMask());
    // A window too narrow for a caption beside the arrow shows the arrow alone.
    if (placed.captionFrame.width() <= 0) label.setHidden(true);
}

// The arrows show the step before the one that comes next.
void HelpView::rotateDevice() {
    // During the first wait the timer is already set but the overlay is still hidden, so there is
    // nothing to place again.
    if (!tutorialFlag_ || !timer_ || isHidden() || !arrowView_) return;
    const int first = expanded_ ? firstFooterStep : firstMainBarStep;
    const int last = expanded_ ? lastFooterStep : lastMainBarStep;
    // An arrow faded out for header steps 16 to 19 has alpha 0 without being hidden, so both are
    // checked.
    if (arrowView_->alpha() > 0 && !arrowView_->isHidden())
        moveArrow(preceding(curTag_, first, last), *arrowView_, *labelText_, false);
    if (expanded_ && !arrowView1_->isHidden())
        moveArrow(preceding(topCurTag_, firstHeaderStep, lastHeaderStep), *arrowView1_, *labelText1_, true);
}

// --- stopping

void HelpView::stopTutorial() {
    // Without a timer nothing runs, which makes a second stop harmless to a fade already under
    // way.
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
    for (const auto& part : parts())
        if (part) part->setHidden(true);
    // Stopped before its first step, the tutorial has neither shown the overlay nor dimmed a
    // panel.
    if (isHidden()) return;
    auto panel = dimmedPanel_.lock();
    dimmedPanel_.reset();
    // The view may be gone by the time the fade ends, so the completion holds it weakly.
    std::weak_ptr<View> weak = weak_from_this();
    platform::ViewAnimator::animate(
        darkenDuration,
        [this, panel] {
            setBackgroundColor(platform::Color::clear());
            if (panel) panel->setAlpha(1);
        },
        [weak](bool) {
            // A tutorial started again in the meantime keeps its overlay.
            auto self = std::static_pointer_cast<HelpView>(weak.lock());
            if (self && !self->timer_) self->setHidden(true);
        });
}

void HelpView::touchesBegan(const std::vector<platform::Touch>&, const platform::UIEvent&) { stopTutorial(); }
