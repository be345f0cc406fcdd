#pragma once

#include <array>
#include <memory>
#include <vector>

#include "effects/shape/panels/PanelSceneEffect.h"
#include "effects/shape/panels/ShapeCode.h"
#include "engine/render/Matrix.h"

class PanelGrouper;

// Twenty picture panels fly sideways across the view at fixed depths, each showing the live
// picture or a stored one, some through an embedded effect. A panel that leaves comes back from
// the left with a new height, speed, picture and effect. A tap stops the nearest panel under the
// finger, a drag slides it along its path and a fling sets it flying.
class FlyingPanelsEffect : public PanelSceneEffect {
public:
    static constexpr int panelCount = 20;

    FlyingPanelsEffect();

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    std::string stateDescription() const override;

    // Panel j's centre; z is its distance in front of the viewer.
    const Vec3& panel(int j) const { return panels_[static_cast<std::size_t>(j)]; }
    void setPanel(int j, const Vec3& centre) { panels_[static_cast<std::size_t>(j)] = centre; }
    float speed(int j) const { return speed_[static_cast<std::size_t>(j)]; }
    void setSpeed(int j, float speed) { speed_[static_cast<std::size_t>(j)] = speed; }
    platform::Size halfSize(int j) const { return {sizeX_[static_cast<std::size_t>(j)], sizeY_[static_cast<std::size_t>(j)]}; }
    int texture(int j) const { return textures_[static_cast<std::size_t>(j)]; }
    void setTexture(int j, int index) { textures_[static_cast<std::size_t>(j)] = index; }
    const std::shared_ptr<StandardEffect>& panelEffect(int j) const { return effects_[static_cast<std::size_t>(j)]; }
    void setPanelEffect(int j, std::shared_ptr<StandardEffect> effect) { effects_[static_cast<std::size_t>(j)] = std::move(effect); }
    int selectedPanel() const { return selectedPanel_; }
    // Whether panel j has gone out of the view in the direction it flies.
    bool hasLeft(int j) const;

    // The shape code panel j is drawn with; 0 draws rectangles.
    virtual int shapeFor(int /*panel*/) const { return 0; }

protected:
    // A panel placed again draws a new code of its own.
    virtual void newShapeFor(int /*panel*/) {}

private:
    void drawPanel(PanelGrouper& grouper, int j);
    void move(int j, float dt, const std::vector<std::shared_ptr<Effect>>& embeddable);
    void placeAgain(int j, const std::vector<std::shared_ptr<Effect>>& embeddable);

    std::array<Vec3, panelCount> panels_{};
    std::array<float, panelCount> speed_{};
    std::array<float, panelCount> sizeX_{};
    std::array<float, panelCount> sizeY_{};
    std::array<std::shared_ptr<StandardEffect>, panelCount> effects_{};
    std::array<int, panelCount> textures_{};
    int selectedPanel_ = -1;
    ShapeRenderer renderer_{3};
};
