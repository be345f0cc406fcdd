#pragma once

#include "engine/layers/Background.h"

// Red and white stripes that turn and narrow and widen with effect time. In no row of the registry:
// it is made by name only (the tool draws it).
class StripesBackground : public Background {
public:
    void createShader() override;
    void draw() override;
};
