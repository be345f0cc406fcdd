#pragma once

#include <memory>

#include "effects/shape/faces/GlassesEffect.h"

namespace platform {
class Label;
class View;
} // namespace platform

// One fixed pair of glasses (frame 3) whose lenses show an eye, with a tappable label that
// points to the maker's separate glasses app. Never wrapped in a group.
class GlassesAppEffect : public GlassesEffect {
public:
    // The sister app's store page.
    static constexpr const char* storeLink = "https://apps.vantor.example/lenses";

    void setup() override;
    void createUIInView(platform::View* view) override;
    void positionUIInRect(const platform::Rect& rect, bool hidden) override;
    void setUIHidden(bool hidden) override;
    std::shared_ptr<platform::Label> makeDirectionsLabelInView(platform::View* view);
    void tappedSalesPitch();

    const std::shared_ptr<platform::Label>& salesLabel() const { return salesLabel_; }

protected:
    // Its own frame and mask: the class-wide lists are only filled for a glasses group.
    std::shared_ptr<TextureInterface> frameTexture() const override;
    std::shared_ptr<TextureInterface> maskTexture() const override;

private:
    std::shared_ptr<platform::Label> salesLabel_;
    std::shared_ptr<TextureInterface> frame_, mask_;
};
