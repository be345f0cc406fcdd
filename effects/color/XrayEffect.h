#pragma once

#include "engine/effect/StandardEffect.h"

// A pale cyan negative of the picture.
class XrayEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
    bool embeddable() override { return true; }
    bool zoomable() override { return true; }

protected:
    // Loads the two-colour matrix of the look into the program in use.
    virtual void setColors();
};
