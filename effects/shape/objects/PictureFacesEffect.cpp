/*
 * Turns a repeated tap into a request that PictureFaces::beginDraw carries out later.
 */
#include "effects/shape/objects/PictureFacesEffect.h"

VANTOR_REGISTER_ABSTRACT_CLASS(PictureFacesEffect, Rotating3DEffect);

void PictureFacesEffect::tapAtPoint(platform::Point point) {
    if (tapCount() > 1) faces_.requestPick();
    Rotating3DEffect::tapAtPoint(point);
}
