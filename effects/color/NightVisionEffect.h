#pragma once

#include "effects/color/XrayEffect.h"

// A green negative of the picture.
class NightVisionEffect : public XrayEffect {
protected:
    void setColors() override;
};
