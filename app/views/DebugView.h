#pragma once

#include "platform/ui/View.h"

// Only passes frame and bounds changes on: a place to watch layout from.
class DebugView : public platform::View {
public:
    using View::View;
    void setFrame(platform::Rect frame) override;
    void setBounds(platform::Rect bounds) override;
};
