#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Effect;
class ZizivEzereViewController;

// An effect as a command line names it: an entry of the effect list ("Name" or "Name(argument)")
// and, for a group, the child to show, counted as its strip counts them from 0.
struct EffectName {
    std::string entry;
    std::optional<int> child;

    // "Name" or "Name:CHILD".
    std::string text() const;
};

// "Name", "Name(argument)" or either followed by ":CHILD"; the name must be an effect class.
// Nothing with what is wrong in `problem`.
std::optional<EffectName> parseEffectName(std::string_view text, std::string& problem);

// Makes the group's child `child` its current one; false with the reason when it has none such.
bool chooseChild(Effect& effect, int child, std::string& problem);

// Opens the effect that the command line names once the effect grid shows, as a tap on its cell
// does: the grid's own transition into the effect scene, the group at the named child. An effect
// restored from the last run is left first, as the menu button leaves it. Main thread.
class LaunchEffect {
public:
    explicit LaunchEffect(EffectName name) : name_(std::move(name)) {}

    // One try, each turn of the loop until it answers true: opened, or nothing to open (said on
    // the error stream, and the grid stays).
    bool tryToOpen(ZizivEzereViewController& controller);

private:
    EffectName name_;
};
