#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one grammar in which the tool drives effects, scenes and games without a window: one event a
// line, "AT WHAT ARGUMENTS", AT in seconds of scene time, points in pixels of the output picture
// with the origin at its top left. `--input` gives one line, `--script` a file of them (blank lines
// and lines starting with '#' are skipped there). The verbs and what they stand for are the rows of
// inputVerbs(); InputPlayer delivers the events to the GL view.
struct InputEvent {
    enum class Kind { Tap, Drag, Pinch, Spread, Rotate, Touch, Move, Up, Tilt, Strip, Pick, Menu, State, Shot };
    // The layer strips the strip verb opens, in the order of its words (the first number).
    enum class Strip { Layers, Frames, Backgrounds, Stickers };

    double at = 0;
    Kind kind = Kind::Tap;
    // The arguments in the order the verb's row names them; optional ones that were left out hold
    // their default.
    std::vector<double> numbers;
    std::string file; // shot

    // How long the event lasts past `at`: a drag's SECONDS, the transition a pick or the menu
    // button starts; 0 for the rest.
    double duration() const;
};

// One verb of the grammar: its word, its arguments as shown to users, and what it does.
struct InputVerb {
    InputEvent::Kind kind;
    const char* word;
    const char* arguments;
    const char* meaning;
};
const std::vector<InputVerb>& inputVerbs();

// The grammar as the help text shows it, one verb a line.
std::string inputGrammarHelp();

// One line; nothing and the reason in `problem` when it does not follow the grammar.
std::optional<InputEvent> parseInputLine(std::string_view line, std::string& problem);

// Every line of a script; the problem names the line's number. Times may not go back from one line
// to the next: a script is read as it will be played.
std::optional<std::vector<InputEvent>> parseInputScript(std::string_view text, std::string& problem);

// The events of every source in the order they are played: by time, and in the given order within
// one time (stable).
std::vector<InputEvent> scheduleInputs(std::vector<InputEvent> events);
