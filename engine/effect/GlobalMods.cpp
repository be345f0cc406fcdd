/*
 * Holds the source-wide rotation, flips and quarter turns together with a random stamp that tells
 * caches when to redo their work. Changes made through reset, the change methods and the two
 * rotation setters draw a new stamp, while the flip setters leave it alone. Two objects match when
 * their stamps are equal, whatever their values, so copying carries the stamp over. The archive
 * stores the values without the stamp, and decoding draws a fresh one.
 */
#include "engine/effect/GlobalMods.h"

#include "engine/render/Numeric.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

VANTOR_REGISTER_ROOT_CLASS(GlobalMods);

namespace {
constexpr float neutralRotation = 0.5f;
}

GlobalMods::GlobalMods() { reset(); }

std::shared_ptr<GlobalMods> GlobalMods::copy() const {
    auto copied = std::make_shared<GlobalMods>();
    copied->setRotation(rotation());
    copied->setFlipHorizontal(flipHorizontal());
    copied->setFlipVertical(flipVertical());
    copied->setLargeRotation(largeRotation());
    // Must stay last: the constructor and both rotation setters draw new stamps, and the copy
    // would otherwise not match its source.
    copied->setSequence(sequence());
    return copied;
}

void GlobalMods::reset() {
    rotation_ = neutralRotation;
    flipVertical_ = 1;
    flipHorizontal_ = 1;
    largeRotation_ = 0;
    nextSequence();
}

void GlobalMods::nextSequence() { sequence_ = randomNext(); }

// A lone quarter turn counts as a mod but needs no colour map: largeRotation 1 with the rest
// neutral gives true here and false from needsColorMap.
bool GlobalMods::hasMods() const { return needsColorMap() || largeRotation() != 0; }

// Quarter turns are applied where the source picture is mapped and need no colour-map stage.
bool GlobalMods::needsColorMap() const {
    // Exact comparison works because 0.5 has an exact float form and reset stores this same
    // constant.
    return rotation() != neutralRotation || flipHorizontal() != 1 || flipVertical() != 1;
}

void GlobalMods::changeFlipHorizontal() {
    flipHorizontal_ = -flipHorizontal_;
    // The stamp follows the value, so a reader that sees the new stamp also finds the new flip.
    nextSequence();
}

void GlobalMods::changeFlipVertical() {
    flipVertical_ = -flipVertical_;
    nextSequence();
}

// Wraps from 3 back to 0; the setter renews the stamp.
void GlobalMods::changeLargeRotation() { setLargeRotation((largeRotation() + 1) % 4); }

void GlobalMods::setRotation(float rotation) {
    rotation_ = rotation;
    nextSequence();
}

void GlobalMods::setLargeRotation(std::int32_t quarterTurns) {
    largeRotation_ = quarterTurns;
    nextSequence();
}

void GlobalMods::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeFloat(rotation(), "rotation");
    coder.encodeInt32(flipHorizontal(), "flipHorizontal");
    coder.encodeInt32(flipVertical(), "flipVertical");
    coder.encodeInt32(largeRotation(), "largeRotation");
}

bool GlobalMods::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Gives neutral values to keys the archive lacks, and renews the stamp, which the flip setters
    // below do not.
    reset();
    if (coder.containsValueForKey("rotation")) setRotation(coder.decodeFloat("rotation"));
    // An archive could hold any number; the drawing only knows flips of +1 and -1 and quarter
    // turns 0 to 3.
    const auto asFlip = [](std::int32_t value) { return value < 0 ? -1 : 1; };
    if (coder.containsValueForKey("flipHorizontal")) setFlipHorizontal(asFlip(coder.decodeInt32("flipHorizontal")));
    if (coder.containsValueForKey("flipVertical")) setFlipVertical(asFlip(coder.decodeInt32("flipVertical")));
    if (coder.containsValueForKey("largeRotation")) {
        const std::int32_t turns = coder.decodeInt32("largeRotation");
        // C++ remainders keep the sign, hence the added 4: -1 becomes 3, and 6 becomes 2.
        setLargeRotation(((turns % 4) + 4) % 4);
    }
    return true;
}
