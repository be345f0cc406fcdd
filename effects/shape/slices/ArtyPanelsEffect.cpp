/*
 * Draws a layout of rectangular panels and lets a finger edit it. The panels live in a table
 * shared by the instances of the class, and each instance holds just its layout's index and the
 * state of the current touch. A touch runs from tapAtPoint, which picks the panel, through
 * dragToPoint, which moves it, to dragDoneWithDx, which steps its colour if no drag came between.
 * Edits go through the table, and draw reads the panels from it anew each time.
 */
#include "effects/shape/slices/ArtyPanelsEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "effects/shape/slices/ArtyPanelsLayouts.h"
#include "effects/shape/slices/PanelTable.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ArtyPanelsEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return ArtyPanelsEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        ArtyPanelsEffect::multiEffectSetupWithParent(parent);
                    }));

ArtyPanelsEffect::ArtyPanelsEffect(int index) : index_(index) {}

PanelTable& ArtyPanelsEffect::table() {
    static PanelTable shared(artyPanelsLayouts, artyPanelsMatrices());
    return shared;
}

// One child per layout; the loop index is what ties a child to its panels in the table.
EffectList ArtyPanelsEffect::multiEffectList() {
    EffectList list;
    for (int i = 0; i < table().layoutCount(); ++i) list.push_back(std::make_shared<ArtyPanelsEffect>(i));
    return list;
}

void ArtyPanelsEffect::multiEffectSetupWithParent(MultiEffect& parent) { parent.setAllChildrenGetTouches(false); }

void ArtyPanelsEffect::createShader() { setShader(Shader::swapColorsShader()); }

std::vector<Panel> ArtyPanelsEffect::panels() const { return panelTable().panels(index_); }

// The border is a filled rectangle larger than the panel by borderWidth on each side. It must be
// drawn before the panel, which then covers all but the rim.
void ArtyPanelsEffect::drawBorder(const platform::Rect& place, int border) {
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    if (!plain) return;
    loadAttribsForShader(*plain);
    const GLint color = plain->attributeWithNameQuiet("color");
    const float level = border == Panel::white ? 1.0f : 0.0f;
    if (color >= 0) {
        // With its array disabled the attribute takes one constant value for all four vertices,
        // here black or white.
        glDisableVertexAttribArray(static_cast<GLuint>(color));
        glVertexAttrib4f(static_cast<GLuint>(color), level, level, level, 1);
    }
    const float x0 = place.minX() - borderWidth, x1 = place.maxX() + borderWidth;
    const float y0 = place.minY() - borderWidth, y1 = place.maxY() + borderWidth;
    const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    drawArrays(GL_TRIANGLE_STRIP, corners, nullptr, 4);
    // The plain shader's attributes were loaded above, so the effect's own are loaded again before
    // draw goes on to the panel's picture.
    loadAttribs();
}

void ArtyPanelsEffect::draw() {
    loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    const std::vector<ColorMatrix>& matrices = panelTable().matrices();
    const float mx = maxX(), my = maxY();
    // Drawn in list order, so later panels cover earlier ones. panels() returns a copy, so the
    // list walked here stays the same throughout the frame.
    for (const Panel& panel : panels()) {
        const platform::Rect& r = panel.position;
        // Maps the 0 to 1 view fractions to effect units from -mx to mx. With mx = 1, a panel at x
        // = 0.25 of width 0.5 starts at -0.5 and is 1 wide.
        const platform::Rect place =
            platform::Rect::make((2 * r.origin.x - 1) * mx, (2 * r.origin.y - 1) * my, 2 * r.size.width * mx,
                                 2 * r.size.height * my);
        if (panel.border != Panel::none) drawBorder(place, panel.border);
        // A matrix number outside the list is clamped to its nearest end, and an empty list shows
        // the picture unchanged.
        const ColorMatrix& matrix =
            matrices.empty() ? identityColorMatrix()
                             : matrices[std::size_t(std::clamp(panel.matrix, 0, static_cast<int>(matrices.size()) - 1))];
        uploadColorMatrix(*shader(), matrix);
        const platform::Rect& t = panel.texture;
        const float corners[8] = {place.minX(), place.minY(), place.maxX(), place.minY(),
                                  place.minX(), place.maxY(), place.maxX(), place.maxY()};
        const float tcoords[8] = {t.minX(), t.minY(), t.maxX(), t.minY(), t.minX(), t.maxY(), t.maxX(), t.maxY()};
        drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
    }
}

int ArtyPanelsEffect::panelAt(const std::vector<Panel>& panels, platform::Point fraction) {
    // Searches backwards because the last drawn panel is on top: a small window is found before
    // the full-size panel behind it.
    for (int i = static_cast<int>(panels.size()) - 1; i >= 0; --i)
        if (panels[std::size_t(i)].position.contains(fraction)) return i;
    return -1;
}

void ArtyPanelsEffect::movePanel(Panel& panel, float dx, float dy) {
    // A locked axis loses its share of the movement; if nothing is left, the panel and its texture
    // stay untouched.
    if (!(panel.flags & Panel::movableX)) dx = 0;
    if (!(panel.flags & Panel::movableY)) dy = 0;
    if (dx == 0 && dy == 0) return;
    platform::Rect& p = panel.position;
    // The origin stops where the far edge meets the view's: a panel 0.3 wide goes no further than
    // x = 0.7. The inner max keeps the upper bound from falling below the lower one, which clamp
    // requires.
    p.origin.x = std::clamp(p.origin.x + dx, 0.0f, std::max(0.0f, 1 - p.size.width));
    p.origin.y = std::clamp(p.origin.y + dy, 0.0f, std::max(0.0f, 1 - p.size.height));
    if (panel.flags & Panel::textureFollows) panel.texture = p;
}

void ArtyPanelsEffect::dragPanel(std::vector<Panel>& panels, int dragged, float dx, float dy) {
    if (dragged < 0 || dragged >= static_cast<int>(panels.size())) return;
    const Panel& lead = panels[std::size_t(dragged)];
    if (!(lead.flags & Panel::movesWithSameSize)) {
        movePanel(panels[std::size_t(dragged)], dx, dy);
        return;
    }
    // Exact comparison works for windows built from one size value, since moving changes only the
    // origin. Each panel still obeys its own movable flags, and a full-size background differs in
    // size and stays put.
    const platform::Size size = lead.position.size;
    for (Panel& panel : panels)
        if (panel.position.size.width == size.width && panel.position.size.height == size.height)
            movePanel(panel, dx, dy);
}

void ArtyPanelsEffect::tapAtPoint(platform::Point p) {
    dragPanel_ = -1;
    moved_ = false;
    // Stands in for extents that are not positive, so that the divisions below never divide by
    // zero.
    const float mx = maxX() > 0 ? maxX() : 1, my = maxY() > 0 ? maxY() : 1;
    dragPanel_ = panelAt(panels(), {(p.x + mx) / (2 * mx), (p.y + my) / (2 * my)});
    lastPoint_ = p;
}

void ArtyPanelsEffect::dragToPoint(platform::Point p) {
    moved_ = true;
    if (dragPanel_ < 0) return;
    const float mx = maxX() > 0 ? maxX() : 1, my = maxY() > 0 ? maxY() : 1;
    // The full extent 2 * mx counts as 1 in panel fractions: with mx = 1, a finger moving 0.5
    // units shifts the panel by 0.25.
    const float dx = (p.x - lastPoint_.x) / (2 * mx), dy = (p.y - lastPoint_.y) / (2 * my);
    // Movement is measured from the previous point, not the first. A panel held at the edge
    // therefore starts back as soon as the finger turns round.
    lastPoint_ = p;
    const int dragged = dragPanel_;
    panelTable().edit(index_, [&](std::vector<Panel>& panels) { dragPanel(panels, dragged, dx, dy); });
}

void ArtyPanelsEffect::dragDoneWithDx(float /*dx*/, float /*dy*/) {
    // moved_ is set by any call of dragToPoint, even one that could not shift the panel, so only a
    // touch without drags steps the colour.
    if (dragPanel_ >= 0 && !moved_) {
        const int tapped = dragPanel_;
        const int count = static_cast<int>(panelTable().matrices().size());
        panelTable().edit(index_, [&](std::vector<Panel>& panels) {
            if (tapped < static_cast<int>(panels.size())) stepPanel(panels[std::size_t(tapped)], count, randomFloat);
        });
    }
    dragPanel_ = -1;
}
