#pragma once

#include "platform/ui/Button.h"

// A button with a black border one point wide.
class BorderedButton : public platform::Button {
public:
    using Button::Button;
    void awakeFromNib();
};
