#pragma once

#include <optional>

#include "effects/filters/PictureColor.h"
#include "platform/foundation/Geometry.h"

class StandardEffect;

// Reading the picture under a point from the main source's small CPU copy, for the effects that
// place things on, or take colours from, what the camera sees. Texture units run from 0 to 1
// across the picture; effect units are the effect's own (-maxX to maxX, -maxY to maxY, y up).
// Everything here runs on the render queue, after the effect's loadAttribs of the frame has set
// its texture base matrix.

platform::Point texturePointForEffectPoint(const StandardEffect& effect, platform::Point effectPoint);
platform::Point effectPointForTexturePoint(const StandardEffect& effect, platform::Point texturePoint);

// The picture at a texture point, taken through the effect's texture base matrix (so crops, turns
// and mirrors of the source apply); none while the source holds no CPU copy.
std::optional<PictureColor> pictureColorAt(StandardEffect& effect, platform::Point texturePoint);

// Up to `tries` random texture points until one is colourful (its largest and smallest channels at
// least 0.1 apart); that point in effect units, or none when all were grey or there is no copy.
std::optional<platform::Point> findColorfulPoint(StandardEffect& effect, int tries = 20);
