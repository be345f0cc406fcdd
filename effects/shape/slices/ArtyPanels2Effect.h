#pragma once

#include "effects/shape/slices/ArtyPanelsEffect.h"

// Three poster layouts in duotones: each matrix takes black to a colour and white to white.
class ArtyPanels2Effect : public ArtyPanelsEffect {
public:
    using ArtyPanelsEffect::ArtyPanelsEffect;
    static EffectList multiEffectList();
    static PanelTable& table();

protected:
    PanelTable& panelTable() const override { return table(); }
};
