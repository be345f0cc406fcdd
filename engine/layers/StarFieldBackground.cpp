#include "engine/layers/StarFieldBackground.h"

#include "engine/layers/BackgroundDrawing.h"

VANTOR_REGISTER_ABSTRACT_CLASS(StarFieldBackground, Background);

void StarFieldBackground::draw() {
    if (!programMade()) return;
    if (auto black = blackBackground()) black->draw();
    loadAttribs();
    // The move comes before the new places: stars placed after a long pause are not carried out
    // of the view by that pause's long step at once.
    if (timeFrame() != movedFrame_) {
        movedFrame_ = timeFrame();
        move(dt());
    }
    const StarCycle::Slots slots = cycle_.advance(t());
    for (int slot = slots.first; slot <= slots.last; ++slot) place(slot);
    loadPointMatrix();
    drawPoints(*this, vertices(), vertexComponents(), starCount, pointSize());
}
