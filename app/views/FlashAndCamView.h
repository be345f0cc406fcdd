#pragma once

#include "app/views/AttachedView.h"

// The flash and camera-swap group: touches on its empty parts reach the views below.
class FlashAndCamView : public AttachedView {
public:
    using AttachedView::AttachedView;
    void awakeFromNib() override;
    std::shared_ptr<platform::View> hitTest(platform::Point point) override;
};
