#pragma once

#include "app/views/AttachedView.h"

// The adjustment rows' bar: choosing a button tells the host its index instead of highlighting it
// (the host highlights the chosen row itself).
class AdjustView : public AttachedView {
public:
    using AttachedView::AttachedView;
    void setSelectedButton(const std::shared_ptr<platform::Button>& button) override;
};
