/*
 * Picks the outline by shape_ and draws it under the base class's perspective and spin.
 * multiEffectList makes the four variants in order, and countEffects relies on shape 0 coming
 * first: it resets the shared letter counter that the others then draw from. During drawing a
 * scope object keeps the source from cropping the picture.
 */
#include "effects/shape/objects/ZodEffect.h"

#include <GLES2/gl2.h>

#include <atomic>

#include "capture/sources/SourceHandler.h"
#include "engine/effect/EffectEnvironment.h"

VANTOR_REGISTER_CLASS(ZodEffect, Rotating3DEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&ZodEffect::multiEffectList));

namespace {

std::atomic<int> nextLetter{'a'};

// The source maps the whole picture onto the card while it is drawn, not a crop to the view.
class WholePictureScope {
public:
    WholePictureScope() {
        // Only a running source handler has a main source to tell.
        if (SourceHandler::currentMainSource()) handler_ = SourceHandler::theHandler();
        if (handler_) handler_->setSuppressTextureZoom(true);
    }
    ~WholePictureScope() {
        // Sets false rather than the earlier value, so two scopes must not overlap.
        if (handler_) handler_->setSuppressTextureZoom(false);
    }
    // A copy's destructor would end the suppression while the first scope is still in use.
    WholePictureScope(const WholePictureScope&) = delete;
    WholePictureScope& operator=(const WholePictureScope&) = delete;

private:
    std::shared_ptr<SourceHandler> handler_;
};

} // namespace

EffectList ZodEffect::multiEffectList(const std::string&) {
    EffectList list;
    for (int shape = 0; shape < 4; ++shape) list.push_back(std::make_shared<ZodEffect>(shape));
    return list;
}

void ZodEffect::resetLetterCounter() { nextLetter = 'a'; }

void ZodEffect::countEffects() {
    if (shape_ == 0) {
        Rotating3DEffect::countEffects();
        // Each group's variants are lettered from "a".
        resetLetterCounter();
        return;
    }
    // Shapes 1 to 3 read the counter without advancing it and get the letters a, b and c.
    setEffectNumber(effectCounter());
    setEffectLetter(nextLetter++);
}

void ZodEffect::draw() {
    showZoomAdjustment();
    // Lives to the end of draw, so it covers loadAttribs and the drawing alike.
    WholePictureScope wholePicture;
    loadAttribs();
    switch (shape_) {
    case 0: {
        float info[3] = {1, 1, 0};
        EffectEnvironment::current()->getTextureInfo(info, size());
        const float sx = info[0], sy = info[1];
        const float card[8] = {-sx, -sy, -sx, sy, sx, -sy, sx, sy};
        const float tcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
        drawArrays(GL_TRIANGLE_STRIP, card, tcoords, 4);
        break;
    }
    case 1: drawCircleAt({0, 0}, 1, 1, 0); break;
    case 2: drawSquareAt({0, 0}, 1, 0); break;
    default: drawStarAt({0, 0}, 1, 1, 0); break;
    }
    update();
}
