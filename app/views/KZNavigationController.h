#pragma once

#include "platform/ui/NavigationController.h"

// A navigation controller that stays upright: portrait only, never turning.
class KZNavigationController : public platform::NavigationController {
public:
    // The interface-orientation mask of portrait alone.
    static constexpr unsigned portraitMask = 2;
    unsigned supportedInterfaceOrientations() const { return portraitMask; }
    bool shouldAutorotate() const override { return false; }
};
