/*
 * Cuts the picture along drifting borders and draws the pieces in one batch. Each direction has
 * six divisions, which updateDivisions() moves and merges with the two outer edges into eight
 * borders. strength() gives one factor for the frame that scales both the offsets and the
 * magnification, and pieces() turns borders, offsets and options into quads. The offsets stay as
 * setup() drew them until they are set anew, while the divisions change with each draw.
 */
#include "effects/shape/slices/StripsEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(StripsEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return StripsEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        StripsEffect::multiEffectSetupWithParent(parent);
                    }));

EffectList StripsEffect::multiEffectList() {
    return {std::make_shared<StripsEffect>("axes", "x"), std::make_shared<StripsEffect>("axes", "y"),
            std::make_shared<StripsEffect>("axes", "xy"),
            std::make_shared<StripsEffect>("scale", AttributeChoices{"none", "up", "down"}),
            std::make_shared<StripsEffect>("backAndForth", AttributeChoices{"no", "yes"})};
}

void StripsEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    parent.setAttributes({{"axes", "x"}, {"scale", "none"}, {"backAndForth", "no"}});
}

void StripsEffect::setup() {
    PlainEffect::setup();
    for (std::size_t i = 0; i < xOffsets_.size(); ++i) {
        xOffsets_[i] = (randomFloat() - 0.5f) * 0.1f;
        yOffsets_[i] = (randomFloat() - 0.5f) * 0.1f;
    }
    for (std::size_t k = 0; k < xDivisions_.size(); ++k) {
        xDivisions_[k].pos = randomFloat();
        // Up to 0.5 either way, and updateDivisions halves it: a border crosses at most a quarter
        // of the view in a unit of time.
        xDivisions_[k].vel = randomFloat() - 0.5f;
        yDivisions_[k].pos = randomFloat();
        yDivisions_[k].vel = randomFloat() - 0.5f;
    }
}

StripsEffect::Borders StripsEffect::updateDivisions(Divisions& divisions, float dt) {
    Borders borders{};
    for (std::size_t k = 0; k < divisions.size(); ++k) {
        Division& d = divisions[k];
        d.pos += d.vel * dt * 0.5f;
        if (d.pos < 0) {
            d.pos = 0;
            // The sign is set rather than flipped, so the division heads inwards whatever its
            // speed was.
            d.vel = std::fabs(d.vel);
        } else if (d.pos > 1) {
            d.pos = 1;
            d.vel = -std::fabs(d.vel);
        }
        borders[k] = d.pos;
    }
    // The fixed edges take the last two slots until the sort puts them at the ends. Sorting the
    // copy leaves the divisions themselves in place, so they can pass one another: stored as 0.5,
    // 0.2 they still come out as 0.2, 0.5.
    borders[6] = 0;
    borders[7] = 1;
    std::sort(borders.begin(), borders.end());
    return borders;
}

float StripsEffect::strength(float t, bool backAndForth) {
    if (!backAndForth) return 1;
    // The swell rises until 2, holds 1 until 3, falls until 5 and rests at 0 until 6: t = 10 gives
    // s = 4 and strength 0.5, and t = -1 gives s = 5 and 0.
    float s = std::fmod(t, 6.0f);
    if (s < 0) s += 6;
    if (s < 2) return s / 2;
    if (s < 3) return 1;
    if (s < 5) return (5 - s) / 2;
    return 0;
}

QuadBatch StripsEffect::pieces(const Borders& xBorders, const Borders& yBorders, const Offsets& xOffsets,
                               const Offsets& yOffsets, const std::string& axes, float a, float h, float maxX,
                               float maxY) {
    static constexpr float whole[2] = {0, 1};
    const float* xb = xBorders.data();
    const float* yb = yBorders.data();
    int columns = 7, rows = 7;
    // One row (or column) shows no offset across it: a copy, so that the effect's own offsets
    // come back when the axes change again.
    Offsets xo = xOffsets, yo = yOffsets;
    // `whole` has two entries, so the direction using it must have a single strip. Text other than
    // "x" or "y" leaves the full grid.
    if (axes == "x") {
        yb = whole;
        rows = 1;
        xo[0] = 0;
    } else if (axes == "y") {
        xb = whole;
        columns = 1;
        yo[0] = 0;
    }
    QuadBatch batch;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            // The x offset is picked by row and the y offset by column, so a strip's content
            // slides along its length. With h = 0.2, a strip 0.5 wide starts 0.1 further in and
            // takes 0.3 of the picture, magnified about 1.67 times; h = -0.2 takes 0.7 and shrinks
            // it.
            const float w = xb[i + 1] - xb[i], ht = yb[j + 1] - yb[j];
            const platform::Rect place = platform::Rect::make(2 * maxX * xb[i] - maxX, 2 * maxY * yb[j] - maxY,
                                                              2 * maxX * w, 2 * maxY * ht);
            // A positive scale insets the part (magnifies), a negative one widens it.
            const platform::Rect picture =
                platform::Rect::make(xb[i] + xo[std::size_t(j)] * a + h * w, yb[j] + yo[std::size_t(i)] * a + h * ht,
                                     w - 2 * h * w, ht - 2 * h * ht);
            batch.add(place, picture);
        }
    return batch;
}

void StripsEffect::draw() {
    loadAttribs();
    // Both directions move on whichever of them shows, so the hidden one has drifted by the time
    // the axes change.
    const Borders xb = updateDivisions(xDivisions_, dt());
    const Borders yb = updateDivisions(yDivisions_, dt());
    const float a = strength(t(), optionIs("backAndForth", "yes"));
    const std::string scale = optionText("scale");
    // The scale follows the strength too, so at strength 0 the pieces join into the plain picture.
    const float h = scale == "down" ? -0.2f * a : scale == "up" ? 0.2f * a : 0.0f;
    const QuadBatch batch = pieces(xb, yb, xOffsets_, yOffsets_, optionText("axes"), a, h, maxX(), maxY());
    drawArrays(GL_TRIANGLES, batch.positions().data(), batch.tcoords().data(), batch.vertexCount());
}
