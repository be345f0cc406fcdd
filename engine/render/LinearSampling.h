#pragma once

// While it lives, the texture bound to a unit is sampled with linear filtering; its own filters
// come back afterwards. A program that reads halfway between two texels then gets their mean in
// one tap, which is how the edge looks read eight neighbours in four.
//
//   LinearSampling linear(sourceTextureUnit());
//   standardDraw();

#include "engine/render/TextureFilterScope.h"

class LinearSampling : public TextureFilterScope {
public:
    explicit LinearSampling(unsigned unit) : TextureFilterScope(unit, GL_LINEAR, GL_LINEAR) {}
};
