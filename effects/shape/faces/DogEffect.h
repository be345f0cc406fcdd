#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A dog whose face band shows the live picture; in a narrow portrait view the picture is laid at
// its own scale round the dog's head rather than filling the height.
class DogEffect : public PictureEffect {
public:
    void setup() override;
    void cropPhotoForPortrait(bool portrait, float vertices[8]) override;
};
