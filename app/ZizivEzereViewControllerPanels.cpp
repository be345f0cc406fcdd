// Showing and hiding the bars and panels. Each operation first compares its flag with the wanted
// state and returns when they agree, so that the cascades below stop there.
#include "app/ZizivEzereViewController.h"

#include "app/GLHostView.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/views/AdjustView.h"
#include "app/views/FlashAndCamView.h"
#include "app/views/FloatingView.h"
#include "app/views/TimerView.h"
#include "engine/effect/EffectMods.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewAnimator.h"

namespace {

// In seconds; also the time during which setSliderViewHidden can be called again before its fade
// has finished.
constexpr double fadeDuration = 0.25;

// The plain case still goes through the animator, so that the changes take effect at once even
// when the caller is itself inside an animation.
void animateOrNot(bool animated, const std::function<void()>& changes) {
    if (animated) platform::ViewAnimator::animate(fadeDuration, changes);
    else platform::ViewAnimator::performWithoutAnimation(changes);
}

} // namespace

// The flag is set before the calls at the end because they lead back here: hiding the page control
// shows the main bar, which asks again to hide the page control, and that second call finds the
// flag already equal and returns.
void ZizivEzereViewController::setPageControlViewHidden(bool hidden, bool animated) {
    if (pageControlViewHidden_ == hidden) return;
    pageControlViewHidden_ = hidden;
    if (const auto& control = outlets_.pageControl) {
        // A frame is measured in the parent's coordinates, so the parent's size counts; the
        // control's own size stands in while it has no parent.
        const auto parent = control->superview();
        const platform::Size area = parent ? parent->bounds().size : control->frame().size;
        const float height = control->frame().height();
        // In a parent 800 points high, a control of height 30 lies at y 770 when shown and at 800
        // when hidden.
        const platform::Rect frame = platform::Rect::make(0, area.height - (hidden ? 0 : height), area.width, height);
        // Hidden, it lies below the bottom edge and is transparent, so it takes no touches from
        // the effect's strips there.
        animateOrNot(animated, [&] {
            control->setFrame(frame);
            control->setAlpha(hidden ? 0 : 1);
        });
    }
    // The page control and the main bar never show together.
    setMainBarViewHidden(!hidden, true);
    setFlashAndCamViewHidden(!hidden, true);
}

// The link to the page control works one way here: showing the bar hides it, but hiding the bar
// does not bring it back. Both can thus be away together, as when the color picker opens.
void ZizivEzereViewController::setMainBarViewHidden(bool hidden, bool animated) {
    if (mainBarViewHidden_ == hidden) return;
    mainBarViewHidden_ = hidden;
    if (hidden) expandOrContract(false);
    else setPageControlViewHidden(true, true);
    outlets_.mainBarView->moveViewHidden(hidden, animated);
}

// The buttons are brought up to date before the bar moves, so that it never slides in with stale
// states.
void ZizivEzereViewController::setHeaderViewHidden(bool hidden, bool animated) {
    if (headerViewHidden_ == hidden) return;
    headerViewHidden_ = hidden;
    auto& o = outlets_;
    // Closing the adjust bar also brings back the footer, through setAdjustViewHidden.
    if (hidden) setAdjustViewHidden(true, animated);
    enableDisableBackground();
    enableDisableButtons();
    // These two must follow enableDisableButtons, since they override whatever it decided for the
    // adjust and vignette buttons.
    o.adjustButton->setEnabled(true);
    o.vignetteButton->setEnabled(true);
    BaseBarView::setFavoriteButton(*o.favoriteButton, scenes_ && scenes_->isFavorite());
    o.headerView->moveViewHidden(hidden, animated);
    // The flash panel's resting place depends on headerViewHidden_, so it is moved after the flag
    // has changed. This move is animated even if the header's is not.
    moveFlashAndCamViewWithHeaderViewWithDirection(true, true);
}

void ZizivEzereViewController::moveFlashAndCamViewWithHeaderViewWithDirection(bool, bool animated) {
    auto& panel = outlets_.flashAndCamView;
    panel->setDefaultY(headerViewHidden_ ? 0 : int(headerViewHeight_));
    // Passes the current flag unchanged: the call is there to apply the new default y, not to show
    // or hide the panel.
    panel->moveViewHidden(flashAndCamViewHidden_, animated);
}

void ZizivEzereViewController::setFooterViewHidden(bool hidden, bool animated) {
    if (footerViewHidden_ == hidden) return;
    footerViewHidden_ = hidden;
    auto& o = outlets_;
    // Button states matter only when the bar is about to appear. Without scenes_, the blur button
    // stays enabled.
    if (!hidden) {
        o.blurButton->setEnabled(!(scenes_ && scenes_->needsDepth()));
        BaseBarView::setButton(*o.videoSelectButton, inVideoMode_);
    }
    // The timer panel closes whichever way the footer goes.
    setTimerViewHidden(true, true);
    o.footerView->moveViewHidden(hidden, animated);
}

void ZizivEzereViewController::setFlashAndCamViewHidden(bool hidden, bool animated) {
    if (flashAndCamViewHidden_ == hidden) return;
    flashAndCamViewHidden_ = hidden;
    outlets_.flashAndCamView->moveViewHidden(hidden, animated);
}

void ZizivEzereViewController::setBlurViewHidden(bool hidden, bool animated) {
    if (blurViewHidden_ == hidden) return;
    blurViewHidden_ = hidden;
    if (scenes_) scenes_->setEditingBlur(!hidden);
    // The two bars occupy the same strip, so the footer gets the opposite state: opening the blur
    // bar hides it, closing brings it back.
    setFooterViewHidden(!hidden, animated);
    if (!hidden) outlets_.headerView->setSelectedButton(nullptr);
    outlets_.blurView->moveViewHidden(hidden, animated);
}

void ZizivEzereViewController::setTimerViewHidden(bool hidden, bool animated) {
    if (timerViewHidden_ == hidden) return;
    timerViewHidden_ = hidden;
    auto& o = outlets_;
    if (!hidden) {
        // The label's text and the selected button are set first, so that the panel opens with the
        // current duration.
        showSelfTimerDuration();
        o.timerView->selectButtonWithNumber(::selfTimerDuration);
        o.headerView->setSelectedButton(nullptr);
    }
    o.timerLabel->setHidden(hidden);
    o.timerView->setHidden(hidden, animated);
}

// Opening clears away whatever else might be in use and selects the first adjustment; closing
// restores the footer and puts the slider away.
void ZizivEzereViewController::setAdjustViewHidden(bool hidden, bool animated) {
    if (adjustViewHidden_ == hidden) return;
    adjustViewHidden_ = hidden;
    if (hidden) {
        setFooterViewHidden(false, animated);
        setSliderViewHidden(true, animated);
    } else {
        setupAdjustView();
        setBlurViewHidden(true, animated);
        setVignetteSliderViewHidden(true);
        setFrameMenuHidden(true);
        setBackgroundMenuHidden(true);
        setEmbeddedMenuHidden(true);
        setStickerMenuHidden(true);
        // Must come after setBlurViewHidden: closing an open blur bar shows the footer again, and
        // with the order reversed the footer would end up lying in the same strip as the adjust
        // bar.
        setFooterViewHidden(true, animated);
        adjustViewDidSelectButtonWithIndex(0);
    }
    outlets_.adjustView->moveViewHidden(hidden, animated);
}

void ZizivEzereViewController::setSliderViewHidden(bool hidden, bool animated) {
    if (sliderViewHidden_ == hidden) return;
    sliderViewHidden_ = hidden;
    const auto& view = outlets_.sliderView;
    if (!animated) {
        view->setHidden(hidden);
        return;
    }
    startAnimatedFrameChange();
    // Visible during the fade in both directions, since a hidden view can't be seen fading out.
    // The starting alpha is then set without animation, 1 for hiding and 0 for showing.
    view->setHidden(false);
    platform::ViewAnimator::performWithoutAnimation([&] { view->setAlpha(hidden ? 1 : 0); });
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    platform::ViewAnimator::animate(fadeDuration, [&] { view->setAlpha(hidden ? 0 : 1); },
                                    [weakSelf, view, hidden](bool) {
                                        auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock());
                                        // A later change of mind decides.
                                        if (self && self->sliderViewHidden_ != hidden) return;
                                        // If the slider is hidden and shown again within the 0.25
                                        // seconds, the first fade ends here with hidden true while
                                        // the flag is false; the check above returns and the view
                                        // stays visible.
                                        view->setHidden(hidden);
                                        // Back to opaque even when hidden, because the path
                                        // without animation changes only the hidden state and
                                        // would otherwise reveal a transparent view.
                                        platform::ViewAnimator::performWithoutAnimation([&] { view->setAlpha(1); });
                                    });
}

void ZizivEzereViewController::setVignetteSliderViewHidden(bool hidden) {
    if (vignetteSliderViewHidden_ == hidden) return;
    if (!hidden) {
        setBlurViewHidden(true, true);
        setEmbeddedMenuHidden(true);
        setFrameMenuHidden(true);
        setBackgroundMenuHidden(true);
        setStickerMenuHidden(true);
        // The slider takes over the effect's present value before it appears; without effectMods
        // it keeps its last position.
        if (auto mods = effectMods()) outlets_.vignetteSlider->setValue(mods->vignetteValue());
    }
    vignetteSliderViewHidden_ = hidden;
    outlets_.vignetteSliderView->setHidden(hidden);
}

void ZizivEzereViewController::setColorPickerViewHidden(bool hidden, bool animated) {
    if (colorPickerViewHidden_ == hidden) return;
    colorPickerViewHidden_ = hidden;
    // Only opening touches the other bars. Closing slides the panel away and leaves the main bar
    // and the flash panel hidden until another call shows them.
    if (!hidden) {
        setMainBarViewHidden(true, animated);
        setFlashAndCamViewHidden(true, animated);
        setMultiMenuHidden(true);
        // currentColor_ has to be chosen before the picker opens, as its color is loaded only at
        // this point.
        if (scenes_) outlets_.colorPickerView->setColor(scenes_->getColorForIndex(currentColor_));
    }
    outlets_.colorPickerAttachedView->moveViewHidden(hidden, animated);
}

// Keeps no flag and computes the frame afresh on each call, so it can be repeated with the same
// value after the size or the orientation changes.
void ZizivEzereViewController::setColorChoiceButtonHidden(bool hidden, bool animated) {
    const auto& button = outlets_.colorChoiceButton;
    const auto& gl = outlets_.glHost;
    if (!button || !gl) return;
    const platform::Size size = button->sizeThatFits(gl->bounds().size);
    const float width = gl->bounds().width(), height = gl->bounds().height();
    // Beside the main bar, which lies along the bottom when upright and along the right edge in
    // landscape: the bar is drawn over the GL view and would hide the button and take its clicks.
    const bool landscape = statusBarOrientation_ == 3 || statusBarOrientation_ == 4;
    const float right = width - (landscape ? mainBarHeight_ : 0);
    const float bottom = height - (landscape ? 0 : mainBarHeight_);
    // Upright, with a 400 by 800 view, a mainBarHeight_ of 72 and a button of 60 by 30, the button
    // is shown at x 330 and y 613. Hidden, it keeps that y but starts at x 400, just past the
    // right edge.
    const platform::Rect frame = platform::Rect::make(hidden ? width : right - size.width - 10,
                                                      bottom - 85 - size.height, size.width, size.height);
    animateOrNot(animated, [&] {
        button->setFrame(frame);
        button->setAlpha(hidden ? 0 : 1);
    });
}

void ZizivEzereViewController::hideTopViews(bool) { moveFlashAndCamViewWithHeaderViewWithDirection(true, true); }

// --- the effect scene's menus

void ZizivEzereViewController::setMultiMenuHidden(bool hidden) {
    // Unlike the bars, the menus don't compare first: the scene is told on each call, even if the
    // flag already agrees. Without a scene only the flag is kept.
    multiMenuHidden_ = hidden;
    if (scenes_) scenes_->setMultiMenuHidden(hidden);
}

void ZizivEzereViewController::setEmbeddedMenuHidden(bool hidden) {
    embeddedMenuHidden_ = hidden;
    if (scenes_) scenes_->setEmbeddedMenuHidden(hidden);
}

void ZizivEzereViewController::setFrameMenuHidden(bool hidden) {
    frameMenuHidden_ = hidden;
    if (scenes_) scenes_->setFrameMenuHidden(hidden);
}

void ZizivEzereViewController::setBackgroundMenuHidden(bool hidden) {
    backgroundMenuHidden_ = hidden;
    if (scenes_) scenes_->setBackgroundMenuHidden(hidden);
    // Comes after the flag is stored, so that the color choice is judged by the menu's new state.
    enableDisableColorChoice();
}

void ZizivEzereViewController::setStickerMenuHidden(bool hidden) {
    stickerMenuHidden_ = hidden;
    if (scenes_) scenes_->setStickerMenuHidden(hidden);
    // Runs in both directions and even when nothing changed, so also whenever the adjust bar or
    // the vignette slider opens and closes this menu.
    startAnimatedFrameChange();
}
