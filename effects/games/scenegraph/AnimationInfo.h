#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class SceneTextLabel;
}

// One typewriter column of the heads-up display: the lines it types, the labels made so far (one
// a line), where typing stands, its pace and the cue that runs once everything is typed.
struct AnimationInfo {
    std::string cue;
    std::vector<std::string> strings;
    std::vector<std::shared_ptr<platform::SceneTextLabel>> labels;
    std::size_t stringIndex = 0;
    std::size_t charIndex = 0;
    std::string doneSelector;
    float x = 0, y = 0;
    // Display time of the last unit typed, and seconds per unit.
    double lastCharTime = 0;
    double speed = 1.0 / 60;
    float labelWidth = 150;
    // A whole line per unit, else one character.
    bool lines = false;
    // The typing routine is scheduled.
    bool typing = false;
};
