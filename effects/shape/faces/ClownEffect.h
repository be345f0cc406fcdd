#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

class TextureFile;

// Clown face paint over the whole view, taking the brightness of the picture beneath it. Made by
// name only; not in the effect list.
class ClownEffect : public StandardEffect {
public:
    void createShader() override;
    void setup() override;
    void draw() override;

private:
    std::shared_ptr<TextureFile> texture_;
};
