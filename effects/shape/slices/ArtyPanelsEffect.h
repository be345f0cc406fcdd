#pragma once

#include <memory>
#include <vector>

#include "effects/shape/slices/Panel.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;
class PanelTable;

// The picture as a poster of rectangular panels (bands, halves, grids, an inset, small bordered
// windows over a grey or faded copy), each showing its part of the picture through a colour
// matrix. A finger drags the movable panels as their flags allow; a tap steps a panel's colour.
// The twelve layouts are the group's variants; touches reach the shown one only.
class ArtyPanelsEffect : public StandardEffect, public MultiEffectChild {
public:
    // How far a border shows beyond its panel, in effect units.
    static constexpr float borderWidth = 0.01f;

    explicit ArtyPanelsEffect(int index = 0);
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);
    // The shared layouts of this class and its matrices.
    static PanelTable& table();

    void createShader() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool drawBehindToolbar() override { return false; }

    // The last drawn panel whose place contains the view fraction, -1 for none.
    static int panelAt(const std::vector<Panel>& panels, platform::Point fraction);
    // Moves a panel as its flags allow, kept inside the view.
    static void movePanel(Panel& panel, float dx, float dy);
    // Moves the dragged panel, or with its flag every panel of its size.
    static void dragPanel(std::vector<Panel>& panels, int dragged, float dx, float dy);
    // A tap that did not move: the next matrix of `count`, and maybe another part of the picture.
    template <class Random>
    static void stepPanel(Panel& panel, int count, Random random);

    int index() const { return index_; }
    int dragPanelIndex() const { return dragPanel_; }
    // The layout's panels as they stand.
    std::vector<Panel> panels() const;

protected:
    // The table this effect's layouts live in.
    virtual PanelTable& panelTable() const { return table(); }

private:
    void drawBorder(const platform::Rect& place, int border);

    int index_ = 0;
    int dragPanel_ = -1;
    bool moved_ = false;
    platform::Point lastPoint_;
};

template <class Random>
void ArtyPanelsEffect::stepPanel(Panel& panel, int count, Random random) {
    if (count > 0) panel.matrix = (panel.matrix + 1) % count;
    if (panel.flags & Panel::randomTextureOnTap) {
        const float x = (1 - panel.texture.size.width) * random();
        const float y = (1 - panel.texture.size.height) * random();
        panel.texture.origin = {x, y};
    }
}
