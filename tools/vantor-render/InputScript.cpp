/*
 * Reads input lines and scripts into events that can be played by time. One table of rules holds
 * each verb with its help text and its arguments, and both the parser and the help are driven by
 * it. A script is cut into lines, each line into words; the second word picks the rule, and the
 * rule's arguments say how the remaining words are read and checked. A failure comes back as an
 * empty result with the reason in problem. scheduleInputs then puts the events in order of time.
 */
#include "InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "OptionValues.h"
#include "OutputPicture.h"
#include "app/scenes/PreviewMenu.h"

namespace {

using Kind = InputEvent::Kind;

// The latest time an event may have: the tool's longest run.
constexpr double latestTime = 3600;

// StripName and Picture are taken as words; the other types are parsed as numbers and then held to
// the range of their type in checkArgument.
enum class ArgumentType { Coordinate, Count, Seconds, Scale, Signed, Finger, Index, Picture, StripName };

// The words of the strip verb, in the order of InputEvent::Strip.
constexpr const char* stripWords[] = {"layers", "frames", "backgrounds", "stickers"};

// Optional arguments have to stand last, because words are matched to arguments by position. The
// fallback is the value stored when the word is left out.
struct Argument {
    const char* name;
    ArgumentType type;
    bool optional = false;
    double fallback = 0;
};

// The argument text shown to the user and the list that is checked are separate, so a change to
// one needs the same change in the other.
struct VerbRule {
    InputVerb verb;
    std::vector<Argument> arguments;
};

// Built once, on the first call. The order of a verb's arguments is also the order of the numbers
// in its event, which InputPlayer reads by index, so reordering them here means changing deliver
// and its helpers too.
const std::vector<VerbRule>& rules() {
    using T = ArgumentType;
    static const std::vector<VerbRule> table = {
        {{Kind::Tap, "tap", "X Y [COUNT]", "a finger down and up at X Y, COUNT taps in a row (default 1)"},
         {{"X", T::Coordinate}, {"Y", T::Coordinate}, {"COUNT", T::Count, true, 1}}},
        {{Kind::Drag, "drag", "X1 Y1 X2 Y2 SECONDS",
          "a finger pressed at X1 Y1, moved once a frame to X2 Y2 over SECONDS and lifted, so the drag ends with "
          "that speed"},
         {{"X1", T::Coordinate}, {"Y1", T::Coordinate}, {"X2", T::Coordinate}, {"Y2", T::Coordinate},
          {"SECONDS", T::Seconds}}},
        {{Kind::Pinch, "pinch", "SCALE", "a pinch by SCALE (above 1 spreads), as the wheel over the picture does"},
         {{"SCALE", T::Scale}}},
        {{Kind::Spread, "spread", "DX DY", "two fingers on the centre that move apart by DX DY"},
         {{"DX", T::Signed}, {"DY", T::Signed}}},
        {{Kind::Rotate, "rotate", "DEGREES", "a turn by DEGREES (clockwise on screen), as the shift + wheel does"},
         {{"DEGREES", T::Signed}}},
        {{Kind::Touch, "touch", "ID X Y", "finger ID comes down at X Y (ID: a number of your choosing)"},
         {{"ID", T::Finger}, {"X", T::Coordinate}, {"Y", T::Coordinate}}},
        {{Kind::Move, "move", "ID X Y", "finger ID moves to X Y"},
         {{"ID", T::Finger}, {"X", T::Coordinate}, {"Y", T::Coordinate}}},
        {{Kind::Up, "up", "ID", "finger ID is lifted"}, {{"ID", T::Finger}}},
        {{Kind::Tilt, "tilt", "AX AY", "the device tilted: an accelerometer reading AX AY in g"},
         {{"AX", T::Signed}, {"AY", T::Signed}}},
        {{Kind::Strip, "strip", "NAME [GROUP]",
          "opens a layer strip: layers, frames, or backgrounds or stickers of category GROUP (from 0)"},
         {{"NAME", T::StripName}, {"GROUP", T::Index, true, 0}}},
        {{Kind::Pick, "pick", "N",
          "a tap on item N (from 0) of the layer strip opened last, else the variant strip, scrolled into view "
          "first; an item the strip does not have fails the render"},
         {{"N", T::Index}}},
        {{Kind::Menu, "menu", "", "the menu button: back to the effect grid"}, {}},
        {{Kind::State, "state", "", "prints the shown effect's state line on standard output"}, {}},
        {{Kind::Shot, "shot", "FILE.png", "writes the picture presented at AT (PNG or JPEG, by the extension)"},
         {{"FILE", T::Picture}}},
    };
    return table;
}

// The words are views into the line and must not outlive its text. There is no quoting: a file
// name with a blank in it becomes two words and fails the argument count.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> found;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave nothing to take here. No empty word is ever stored,
        // which skippedInScript needs to look at a first character.
        if (i > start) found.push_back(line.substr(start, i - start));
    }
    return found;
}

// The whole word must be a finite number: "1.5" passes, "1.5s" and "inf" do not. from_chars
// ignores the locale, so the decimal sign is always a point.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Lets "2.0" pass as a count, since it tests the value and not the spelling.
bool isWhole(double value) { return value == std::floor(value); }

// Empty when the value suits the argument, else what it must be.
std::string checkArgument(const Argument& argument, double value) {
    switch (argument.type) {
    case ArgumentType::Coordinate:
    // Any finite number will do, so coordinates may be negative or lie outside the picture.
    case ArgumentType::Signed: return {};
    case ArgumentType::Count: return isWhole(value) && value >= 1 && value <= 10 ? "" : "a whole number from 1 to 10";
    case ArgumentType::Seconds: return value > 0 && value <= latestTime ? "" : "above 0 and at most 3600";
    case ArgumentType::Scale: return value > 0 && value <= 100 ? "" : "above 0 and at most 100";
    case ArgumentType::Finger: return isWhole(value) && value >= 0 && value <= 99 ? "" : "a whole number from 0 to 99";
    case ArgumentType::Index: return isWhole(value) && value >= 0 && value <= 9999 ? "" : "a whole number from 0";
    case ArgumentType::Picture:
    case ArgumentType::StripName: return {};
    }
    return {};
}

std::string usageOf(const InputVerb& verb) {
    std::string usage = std::string("AT ") + verb.word;
    if (*verb.arguments) usage.append(" ").append(verb.arguments);
    return usage;
}

// Fills the event in argument order: a picture goes to event.file, everything else adds one entry
// to event.numbers. On failure the event may be half filled, and parseInputLine drops it.
bool readArguments(const VerbRule& rule, const std::vector<std::string_view>& given, InputEvent& event,
                   std::string& problem) {
    const auto& arguments = rule.arguments;
    const std::size_t required =
        std::size_t(std::count_if(arguments.begin(), arguments.end(), [](const Argument& a) { return !a.optional; }));
    // For tap, two or three words pass. Beyond this point a required argument is sure to have its
    // word.
    if (given.size() < required || given.size() > arguments.size()) {
        problem = std::string(rule.verb.word) + " takes " + (*rule.verb.arguments ? rule.verb.arguments : "nothing") +
                  " (" + usageOf(rule.verb) + ")";
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Argument& argument = arguments[i];
        // Strip names and pictures read given[i] before the test for a missing word below, so
        // arguments of these two types must stay required.
        if (argument.type == ArgumentType::StripName) {
            const auto word = std::find(std::begin(stripWords), std::end(stripWords), given[i]);
            if (word == std::end(stripWords)) {
                problem = std::string(rule.verb.word) + ": NAME must be layers, frames, backgrounds or stickers, not " +
                          std::string(given[i]);
                return false;
            }
            // The position in stripWords is stored and later cast back to InputEvent::Strip:
            // "frames" becomes 1.
            event.numbers.push_back(double(word - std::begin(stripWords)));
            continue;
        }
        if (argument.type == ArgumentType::Picture) {
            event.file = std::string(given[i]);
            // Refuses an unsupported extension while parsing, before anything has been played.
            if (!outputFormatFor(event.file)) {
                problem = std::string(rule.verb.word) + ": " + event.file + " is not a .png or .jpg file";
                return false;
            }
            continue;
        }
        if (i >= given.size()) {
            // The event thus has the same count of numbers whether or not the word was given: "tap
            // 10 20" yields 10, 20, 1.
            event.numbers.push_back(argument.fallback);
            continue;
        }
        const auto value = number(given[i]);
        // An empty string means the value is accepted; otherwise it says what was expected and
        // goes into the message.
        const std::string wanted = value ? checkArgument(argument, *value) : "a number";
        if (!wanted.empty()) {
            problem = std::string(rule.verb.word) + ": " + argument.name + " must be " + wanted + ", not " +
                      std::string(given[i]);
            return false;
        }
        event.numbers.push_back(*value);
    }
    return true;
}

// Blank lines and lines whose first word starts with '#' hold no event. A '#' further along a line
// does not start a comment.
bool skippedInScript(std::string_view line) {
    const auto content = words(line);
    return content.empty() || content.front().front() == '#';
}

} // namespace

double InputEvent::duration() const {
    switch (kind) {
    // The fifth number is SECONDS; an event with fewer numbers counts as taking no time.
    case Kind::Drag: return numbers.size() > 4 ? numbers[4] : 0;
    case Kind::Strip: return 1;  // the strip slides in over a second
    case Kind::Pick:
    case Kind::Menu: return PreviewMenu::transitionDuration;
    default: return 0;
    }
}

// A copy of the verbs without their argument lists, made once so that the returned reference stays
// valid.
const std::vector<InputVerb>& inputVerbs() {
    static const std::vector<InputVerb> verbs = [] {
        std::vector<InputVerb> list;
        for (const VerbRule& rule : rules()) list.push_back(rule.verb);
        return list;
    }();
    return verbs;
}

std::string inputGrammarHelp() {
    std::ostringstream text;
    for (const InputVerb& verb : inputVerbs()) {
        std::string usage = usageOf(verb);
        // Pads the usage to 30 columns so the meanings line up, with at least one blank after it:
        // 8 characters grow to 30, 35 grow to 36.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 30), ' ');
        text << "  " << usage << verb.meaning << "\n";
    }
    return text.str();
}

std::optional<InputEvent> parseInputLine(std::string_view line, std::string& problem) {
    const auto given = words(line);
    // Time and verb are the least a line can have, as in "3 menu"; the check also covers the uses
    // of given[0] and given[1] below.
    if (given.size() < 2) {
        problem = "an input line is \"AT WHAT ARGUMENTS\", not \"" + std::string(line) + "\"";
        return std::nullopt;
    }
    InputEvent event;
    const auto at = number(given[0]);
    if (!at || *at < 0 || *at > latestTime) {
        problem = "AT must be a time in seconds from 0 to 3600, not " + std::string(given[0]);
        return std::nullopt;
    }
    event.at = *at;
    const auto rule = std::find_if(rules().begin(), rules().end(),
                                   [&](const VerbRule& r) { return given[1] == r.verb.word; });
    if (rule == rules().end()) {
        std::string known;
        for (const InputVerb& verb : inputVerbs()) known.append(known.empty() ? "" : ", ").append(verb.word);
        problem = "unknown input " + std::string(given[1]) + " (one of " + known + ")";
        return std::nullopt;
    }
    event.kind = rule->verb.kind;
    // Only the words after the time and the verb are counted and matched as arguments.
    if (!readArguments(*rule, {given.begin() + 2, given.end()}, event, problem)) return std::nullopt;
    return event;
}

std::optional<std::vector<InputEvent>> parseInputScript(std::string_view text, std::string& problem) {
    std::vector<InputEvent> events;
    int number = 0;
    while (!text.empty()) {
        // Skipped lines are counted too, so the number in a message is the line's place in the
        // script.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further newline the rest becomes empty and the loop ends, so a last line needs
        // no newline and a final newline adds no extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Takes off the carriage return of a CRLF line end, which words would otherwise keep as
        // part of the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (skippedInScript(line)) continue;
        std::string why;
        auto event = parseInputLine(line, why);
        // Equal times are fine, a step back is not: 1.5 after 2 is refused. Setting why is what
        // marks the line as failed, although the line itself parsed.
        if (event && !events.empty() && event->at < events.back().at)
            why = "the time goes back from " + formatNumber(events.back().at) + " s";
        if (!event || !why.empty()) {
            problem = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        events.push_back(std::move(*event));
    }
    return events;
}

// The sort is stable, so events at the same time keep their given order: a shot listed after a tap
// at 2 s still comes after it. InputPlayer stops at the first event that is not yet due and so
// depends on this order.
std::vector<InputEvent> scheduleInputs(std::vector<InputEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
    return events;
}
