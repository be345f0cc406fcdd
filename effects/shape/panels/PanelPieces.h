#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"

#include "engine/render/Matrix.h"

class Effect;
class PanelGrouper;
class ShapeRenderer;
class StandardEffect;

// A panel as two triangles of 3-float vertices at depth z, half sizes (sx, sy) about (x, y): top
// left, bottom left, top right and bottom left, top right, bottom right, with the matching corners
// of the texture quad (top left, top right, bottom left, bottom right). 18 vertex floats and 12
// texture floats.
void panelRectangle(float x, float y, float z, float sx, float sy, const float quad[8], float vertices[18],
                    float tcoords[12]);
void addPanelRectangle(ShapeRenderer& renderer, float x, float y, float z, float sx, float sy, const float quad[8]);

// Panel `centre` (z its distance in front of the viewer) of the grouper's current group, by its
// shape code: a rectangle of its picture's proportions, or a shape of radius 1 on a square window
// turned by `angle`. Answers the half sizes it is hit within: a shape is hit within its radius.
platform::Size addPanel(ShapeRenderer& renderer, PanelGrouper& grouper, int shapeCode, const Vec3& centre, float angle);

// One of the embeddable effects three times in ten (none when there are none), else none.
std::shared_ptr<StandardEffect> randomEmbeddedEffect(const std::vector<std::shared_ptr<Effect>>& embeddable);
