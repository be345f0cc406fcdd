#pragma once

#include <string>
#include <string_view>
#include <vector>

// The heads-up display's script as data: the typewriter cues (which column types what, where, how
// fast and what runs once it is typed) and the handlers that chain them (completions and timed
// triggers). Sprite cues and free-standing text cues are routines of TerminatorLayer, named here.

// The four typewriter columns.
enum class HudSlot { TopLeft, BottomRight, Center, CenterBottomLeft };
constexpr int hudSlotCount = 4;

struct TypewriterCue {
    std::string name;
    HudSlot slot;
    float x, y;
    // A whole line per unit, else one character per unit.
    bool lines;
    // Seconds per unit as the script gives it; the slot types no faster than 1/60 s a unit.
    double step;
    std::vector<std::string> texts;
    // The cue run once every line is typed; empty for none.
    std::string completion;
    // The width the column's lines are centred for (one cue widens it).
    float labelWidth = 150;
};

// What a handler does, in order.
struct HudAction {
    enum Kind {
        clearSlot,       // the column's clearing operation
        run,             // a cue, handler or routine by name
        removeSprite,    // stops and removes the grid, compass, picture node or blink label
        removeTexts,     // every free-standing text label
        after,           // `name` once, `seconds` from now
        every,           // `name` every `seconds` (the handler stops it itself)
    };
    enum Sprite { grid, compass, picture, blinkLabel };

    Kind kind;
    HudSlot slot = HudSlot::TopLeft;
    std::string name;
    float seconds = 0;
    Sprite sprite = grid;
};

struct HudHandler {
    std::string name;
    std::vector<HudAction> actions;
};

const std::vector<TypewriterCue>& typewriterCues();
const std::vector<HudHandler>& hudHandlers();
// nullptr for a name that is not in the table.
const TypewriterCue* typewriterCueNamed(std::string_view name);
const HudHandler* hudHandlerNamed(std::string_view name);
// The cue the script starts with.
inline constexpr std::string_view firstHudCue = "runAnimationRightSideOne";
