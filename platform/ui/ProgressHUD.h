#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform {

// A dimmed overlay with a turning mark over a view while something slow goes on: shown with a
// fade, hidden at once. hide() is safe when it is not shown.
class ProgressHUD : public View {
public:
    static constexpr float fadeDuration = 0.25f;
    static constexpr float boxSize = 80;

    // A new overlay over the whole of `view`, fading in.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);

    ProgressHUD();
    void hide();
    bool isShown() const { return superview() != nullptr; }
    void draw(DrawContext& context) const override;
};

} // namespace platform
