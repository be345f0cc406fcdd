/*
 * Lays out a fixed bar with heading and Done button above a scrolling label as tall as its whole
 * text. Done and Escape both go through close(), which only starts the dismissal. The callback
 * runs later, from viewDidDisappear, so a dismissal started elsewhere reaches it too.
 */
#include "library/settings/CreditsView.h"

#include <limits>

#include "library/settings/CreditsText.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr float barHeight = 56;
constexpr float inset = 16;
} // namespace

CreditsView::CreditsView(std::function<void()> closed) : closed_(std::move(closed)) {
    setTitle(platform::localized("Credits"));
}

void CreditsView::loadView() {
    using platform::Autoresizing;
    using platform::Rect;
    const Rect screen = platform::Screen::main().bounds();
    const float w = screen.width(), h = screen.height();
    auto view = std::make_shared<platform::View>(screen);
    view->setAutoresizingMask(Autoresizing::FlexibleSize);
    view->setBackgroundColor(platform::Color::white());

    // Equal margins keep the heading centred and clear of Done: at a width of 800 it ends at 680
    // and the button starts at 688.
    auto heading = std::make_shared<platform::Label>(Rect::make(120, 8, w - 240, 40), title());
    heading->setTextAlignment(platform::TextAlignment::Center);
    heading->setFont("Helvetica-Bold", 18);
    heading->setAutoresizingMask(Autoresizing::FlexibleWidth);
    view->addSubview(heading);
    auto done = std::make_shared<platform::Button>(platform::ButtonType::System, Rect::make(w - 112, 8, 100, 40));
    done->setTitle(platform::localized("Done"));
    done->setTitleFont("", 18);
    done->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
    std::weak_ptr<ViewController> weak = weak_from_this();
    done->addAction([weak](platform::Control&) {
        if (auto self = std::static_pointer_cast<CreditsView>(weak.lock())) self->close();
    }, platform::ControlEvent::TouchUpInside);
    view->addSubview(done);

    scroll_ = std::make_shared<platform::ScrollView>(Rect::make(0, barHeight, w, h - barHeight));
    scroll_->setAutoresizingMask(Autoresizing::FlexibleSize);
    scroll_->setShowsVerticalScrollIndicator(true);
    scroll_->setAlwaysBounceVertical(true);
    text_ = std::make_shared<platform::Label>(Rect::make(inset, inset, w - 2 * inset, 10),
                                              platform::localized(creditsText));
    text_->setFont(fontName, fontSize);
    text_->setNumberOfLines(0);
    // Font and unlimited line count must be set before measuring. A text 900 high gives a content
    // height of 932 with both insets.
    const float textHeight = text_->sizeThatFits({w - 2 * inset, std::numeric_limits<float>::max()}).height;
    text_->setFrame(Rect::make(inset, inset, w - 2 * inset, textHeight));
    scroll_->setContentSize({w, textHeight + 2 * inset});
    scroll_->addSubview(text_);
    view->addSubview(scroll_);
    setView(view);
}

void CreditsView::close() {
    // A second click during the closing animation does nothing.
    if (presentingViewController() && !isBeingDismissed()) dismissViewController(true);
}

void CreditsView::viewDidDisappear(bool) {
    // Still having a presenter means the page was only covered, not closed.
    if (!presentingViewController() && closed_) closed_();
}

bool CreditsView::keyPressed(const platform::KeyPress& press) {
    if (press.key != platform::Key::Escape) return false;
    // A held Escape is swallowed, but closes only once.
    if (!press.repeat) close();
    return true;
}
