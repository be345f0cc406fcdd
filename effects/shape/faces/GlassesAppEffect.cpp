/*
 * Fixes the glasses to one frame and one lens style, and lays a tappable label over the view that
 * opens a store page. setup() replaces what the base class chose, and the base class's draw() then
 * reaches the frame and mask through the two overrides. The label is made in createUIInView(); the
 * later calls that place or hide it do nothing if there is none.
 */
#include "effects/shape/faces/GlassesAppEffect.h"

#include "effects/shape/faces/SimpleTextureGlassesLensEffect.h"
#include "engine/render/TextureFile.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/URLOpening.h"
#include "platform/services/UsageLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

VANTOR_REGISTER_CLASS(GlassesAppEffect, GlassesEffect)
    .classOperation(notMultiEffectOperationName, std::function<bool()>([] { return true; }));

namespace {

// File number 3.
constexpr int appFrame = 2;

const std::map<std::string, std::string> uiAction{{"event_category", "ui_action"}};

} // namespace

void GlassesAppEffect::setup() {
    // Must run first, because it fills lensEffects_ with the full list that is replaced below.
    GlassesEffect::setup();
    framesNo_ = appFrame;
    // With one entry, the modulo in the base class's draw() picks this style whatever effectNo_
    // holds.
    lensEffects_ = {std::make_shared<SimpleTextureGlassesLensEffect>()};
    frame_ = TextureFile::cachedTextureFile("frame3.png");
    mask_ = TextureFile::cachedTextureFile("frame3mask.gif");
}

std::shared_ptr<TextureInterface> GlassesAppEffect::frameTexture() const { return frame_; }

std::shared_ptr<TextureInterface> GlassesAppEffect::maskTexture() const { return mask_; }

void GlassesAppEffect::createUIInView(platform::View* view) {
    salesLabel_ = makeDirectionsLabelInView(view);
    if (salesLabel_) salesLabel_->setText(platform::localized("For more glasses effects, try the\nVantor Lenses app!"));
}

std::shared_ptr<platform::Label> GlassesAppEffect::makeDirectionsLabelInView(platform::View* view) {
    if (!view) return nullptr;
    auto label = std::make_shared<platform::Label>();
    // Matches the line break in the text that createUIInView() sets.
    label->setNumberOfLines(2);
    label->setAlpha(0.9f);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFontSize(24);
    label->setBackgroundColor(platform::Color::white(0.8f));
    label->setUserInteractionEnabled(true);
    // The effect owns the label and the label its recogniser, so a strong pointer here would make
    // a cycle that is never freed. A tap after the effect has gone does nothing.
    std::weak_ptr<Effect> weakSelf = weak_from_this();
    label->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>([weakSelf](platform::GestureRecognizer&) {
        if (auto self = std::dynamic_pointer_cast<GlassesAppEffect>(weakSelf.lock())) self->tappedSalesPitch();
    }));
    view->addSubview(label);
    return label;
}

void GlassesAppEffect::positionUIInRect(const platform::Rect& rect, bool hidden) {
    if (!salesLabel_) return;
    const float w = rect.size.width;
    // Hidden, the 80-high label sits at -80, just above the top edge. In a width of 320 it starts
    // at 40 and is 240 wide.
    salesLabel_->setFrame(platform::Rect::make(w / 8, hidden ? -80.0f : 20.0f, w * 6 / 8, 80));
}

void GlassesAppEffect::setUIHidden(bool hidden) {
    if (!salesLabel_) return;
    if (hidden) {
        salesLabel_->setHidden(true);
        // Returning here keeps the log to requests to show the label.
        return;
    }
    salesLabel_->setHidden(!canInteract());
    platform::UsageLog::shared().logEvent("seeGlassesAppPitch", uiAction);
}

void GlassesAppEffect::tappedSalesPitch() {
    platform::UsageLog::shared().logEvent("tapGlassesAppPitch", uiAction);
    platform::openURL(storeLink);
}
