#pragma once

#include <array>
#include <memory>
#include <vector>

#include "effects/shape/panels/PanelSceneEffect.h"

// Ten picture discs roll from left to right along the horizon at different depths, turning as
// they roll; a disc that leaves comes back from the left with a new picture, speed and effect. A
// tap stops the nearest disc under the finger, a drag rolls it and a fling sets it rolling.
class RollingCirclesEffect : public PanelSceneEffect {
public:
    static constexpr int discCount = 10;
    static constexpr float radius = 1.5f;
    static constexpr int fanVertices = 62;

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    std::string stateDescription() const override;

    // One disc as a fan of 62 vertices whose picture is turned by `rot`; through `effect` when
    // given, else with the program bound now.
    void drawCircleAt(const Vec3& centre, float scale, float rot, StandardEffect* effect, const float tcoords[8]);

    const Vec3& disc(int j) const { return panels_[static_cast<std::size_t>(j)]; }
    void setDisc(int j, const Vec3& centre) { panels_[static_cast<std::size_t>(j)] = centre; }
    float speed(int j) const { return speed_[static_cast<std::size_t>(j)]; }
    void setSpeed(int j, float speed) { speed_[static_cast<std::size_t>(j)] = speed; }
    float rotation(int j) const { return rots_[static_cast<std::size_t>(j)]; }
    const std::shared_ptr<StandardEffect>& discEffect(int j) const { return effects_[static_cast<std::size_t>(j)]; }
    void setDiscEffect(int j, std::shared_ptr<StandardEffect> effect) { effects_[static_cast<std::size_t>(j)] = std::move(effect); }
    void setTexture(int j, int index) { textures_[static_cast<std::size_t>(j)] = index; }
    int selectedPanel() const { return selectedPanel_; }
    bool hasLeft(int j) const;

private:
    void roll(int j, float dt, const std::vector<std::shared_ptr<Effect>>& embeddable);

    std::array<Vec3, discCount> panels_{};
    std::array<float, discCount> speed_{};
    std::array<float, discCount> rots_{};
    std::array<int, discCount> textures_{};
    std::array<std::shared_ptr<StandardEffect>, discCount> effects_{};
    int selectedPanel_ = -1;
};
