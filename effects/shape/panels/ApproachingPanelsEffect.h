#pragma once

#include <array>
#include <memory>
#include <vector>

#include "effects/shape/panels/PanelSceneEffect.h"
#include "effects/shape/panels/ShapeCode.h"

class PanelGrouper;

// A hundred picture panels come towards the viewer out of the depth, scattered about the line of
// sight but never straight at it; a panel that passes the viewer starts again far away at a new
// place. A tap grabs the nearest panel under the finger and a drag moves it while it approaches.
// The rectangles go out in batches of twenty panels from arrays of the pass.
class ApproachingPanelsEffect : public PanelSceneEffect {
public:
    static constexpr int panelCount = 100;
    static constexpr int panelsPerBatch = 20;
    static constexpr float startDepth = 80;
    static constexpr float approachSpeed = 8;

    ApproachingPanelsEffect();

    void setup() override;
    void placePanel(int j);
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    std::string stateDescription() const override;

    // Whether a place is kept: outside the square of half size 1.2 on the line of sight.
    static bool acceptedPlace(float x, float y);

    const Vec3& panel(int j) const { return panels_[static_cast<std::size_t>(j)]; }
    void setPanel(int j, const Vec3& centre) { panels_[static_cast<std::size_t>(j)] = centre; }
    platform::Size halfSize(int j) const { return {sizeX_[static_cast<std::size_t>(j)], sizeY_[static_cast<std::size_t>(j)]}; }
    const std::shared_ptr<StandardEffect>& panelEffect(int j) const { return effects_[static_cast<std::size_t>(j)]; }
    void setPanelEffect(int j, std::shared_ptr<StandardEffect> effect) { effects_[static_cast<std::size_t>(j)] = std::move(effect); }
    int selectedPanel() const { return selectedPanel_; }
    // The draw calls of the last pass and their triangle counts (rectangles only).
    const std::vector<int>& lastBatches() const { return lastBatches_; }

    virtual int textureFor(int panel) const { return panel; }
    // The shape code panel j is drawn with; 0 draws rectangles.
    virtual int shapeFor(int /*panel*/) const { return 0; }

protected:
    // The shape kinds go through the shape renderer; the rectangles alone use the pass's arrays.
    virtual bool drawsShapes() const { return false; }

private:
    void drawGroupRectangles(PanelGrouper& grouper, int group, StandardEffect* embedded, float dt);
    void drawGroupShapes(PanelGrouper& grouper, int group, float dt);
    void approach(int j, float dt);

    std::array<Vec3, panelCount> panels_{};
    std::array<float, panelCount> sizeX_{};
    std::array<float, panelCount> sizeY_{};
    std::array<std::shared_ptr<StandardEffect>, panelCount> effects_{};
    int selectedPanel_ = -1;
    std::vector<int> lastBatches_;
    std::unique_ptr<ShapeRenderer> renderer_;
    std::vector<std::shared_ptr<Effect>> embeddable_;
};
