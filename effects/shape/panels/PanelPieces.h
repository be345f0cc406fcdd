#pragma once

#include <memory>
#include <vector>

class Effect;
class ShapeRenderer;
class StandardEffect;

// A panel as two triangles of 3-float vertices at depth z, half sizes (sx, sy) about (x, y): top
// left, bottom left, top right and bottom left, top right, bottom right, with the matching corners
// of the texture quad (top left, top right, bottom left, bottom right). 18 vertex floats and 12
// texture floats.
void panelRectangle(float x, float y, float z, float sx, float sy, const float quad[8], float vertices[18],
                    float tcoords[12]);
void addPanelRectangle(ShapeRenderer& renderer, float x, float y, float z, float sx, float sy, const float quad[8]);

// One of the embeddable effects three times in ten (none when there are none), else none.
std::shared_ptr<StandardEffect> randomEmbeddedEffect(const std::vector<std::shared_ptr<Effect>>& embeddable);
