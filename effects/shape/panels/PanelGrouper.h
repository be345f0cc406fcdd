#pragma once

#include <memory>
#include <vector>

class StandardEffect;

// One panel of a pass: the embedded effect it is drawn through (none: the owning effect's own
// program), its picture index (-1 the live picture), and whether the pass has yet to hand it out.
struct PGPanel {
    std::shared_ptr<StandardEffect> effect;
    int textureIndex = -1;
    bool pending = false;
};

// Sorts the panels of one draw pass into groups that share an embedded effect and a picture, so
// that each group binds its texture and program once. The effect makes one for the pass, adds
// every panel, then walks the groups from -1 with nextGroup and each group's panels with
// nextPanel; every panel is handed out exactly once, groups in the order of their first panels.
//
// Picture indices cycle through the user's stored pictures, and the live picture when it counts:
// then index 0 is the live picture. Used on the render queue within one pass.
class PanelGrouper {
public:
    PanelGrouper(int count, StandardEffect& owner);
    ~PanelGrouper();
    PanelGrouper(const PanelGrouper&) = delete;
    PanelGrouper& operator=(const PanelGrouper&) = delete;

    void addPanel(int panel, std::shared_ptr<StandardEffect> effect, int textureIndex);
    // In: the previous group's first panel (-1 to begin); out: the next group's. False when no
    // panel is left.
    bool nextGroup(int& group);
    std::shared_ptr<StandardEffect> effectForGroup() const { return currentGroupEffect_; }
    // In: where to go on from (inclusive); out: the group's next panel. False when none is left.
    bool nextPanel(int& panel);

    // Binds the current group's picture and fills its texture quad (top left, top right, bottom
    // left, bottom right); aspect is height / width. The group's effect is set to read that
    // picture's unit.
    void getTextureCoords(float tcoords[8], float aspectRatio);
    // The same in the picture's own proportions; info is (x extent, y extent, mean brightness),
    // the shorter extent 1.
    void getTextureCoords(float tcoords[8], float info[3]);
    // With the owning effect's proportions.
    void getTextureCoords(float tcoords[8]);

    std::shared_ptr<StandardEffect> effectForGroup(int panel) const;
    int textureIndexForGroup(int panel) const;
    int count() const { return static_cast<int>(panels_.size()); }
    int textureCount() const { return textureCount_; }
    const PGPanel& panel(int index) const { return panels_[static_cast<std::size_t>(index)]; }

private:
    bool validPanel(int panel) const { return panel >= 0 && panel < count(); }
    void useTextureUnit(int unit);
    void restoreGroupEffect();

    std::vector<PGPanel> panels_;
    int textureCount_ = 0;
    int currentGroup_ = -1;
    StandardEffect& mainEffect_;
    std::shared_ptr<StandardEffect> currentGroupEffect_;
    // The group effect's own unit, given back when the group is done: embedded effects are shared.
    unsigned savedUnit_ = 0;
    bool unitChanged_ = false;
};
