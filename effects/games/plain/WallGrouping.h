#pragma once

#include <functional>
#include <memory>
#include <vector>

class Effect;

// Sorts the panels of one draw pass into groups of one embedded effect and one picture, so that
// each picture and each effect is bound once a frame. The panel effects' grouper can take this
// over through install(); until then the stand-in groups by effect and by picture index.
class WallGrouping {
public:
    struct Panel {
        std::shared_ptr<Effect> effect;
        // The picture's index before it is folded onto the pictures there are.
        int texture = 0;
    };
    struct Group {
        std::shared_ptr<Effect> effect;
        int picture = 0;
        std::vector<int> panels; // indices into the panels given, in their order
    };
    using Grouper = std::function<std::vector<Group>(const std::vector<Panel>& panels, int pictureCount)>;

    // The groups in the order of their first panel.
    static std::vector<Group> group(const std::vector<Panel>& panels, int pictureCount);
    // nullptr puts the stand-in back.
    static void install(Grouper grouper);
};
