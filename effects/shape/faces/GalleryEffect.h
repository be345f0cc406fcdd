#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A gallery wall whose six frames each show a picture (the live one or a stored one) through
// another effect of the list: the most recent instance of that class, when there is one.
class GalleryEffect : public PictureEffect {
public:
    static constexpr float pictureWidth = 960, pictureHeight = 619;

    void createShader() override;
    void setup() override;
    bool loadPicture() override;
    void loadMvpMatrix() override;
    void draw() override;
    std::string directions() override { return {}; }

private:
    void drawFrame(int frame);
};
