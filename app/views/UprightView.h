#pragma once

#include "platform/ui/View.h"

// Holds views over the picture without covering it: touches on its empty parts reach the views below.
class UprightView : public platform::View {
public:
    using View::View;
    std::shared_ptr<platform::View> hitTest(platform::Point point) override;
};
