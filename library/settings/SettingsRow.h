#pragma once

#include <functional>
#include <string>
#include <vector>

// One row of the settings form as the form's views draw it and tests read it.
struct SettingsRow {
    enum class Kind {
        Choice, // a text with a check mark when `on`; a click runs `action`
        Button, // a text; a click runs `action`
        Value,  // a text, a grey value and a chevron; a click runs `action`
        Wheel,  // a wheel titled `text` over `choices` with `selected`; a choice runs `chosen`
        Toggle, // a text and a switch showing `on`; a flip runs `toggled` with the new state
    };

    Kind kind = Kind::Button;
    std::string text;
    std::string value;
    bool on = false;
    // The user-default key a toggle writes (shown inverted when `inverted`).
    std::string key;
    bool inverted = false;
    std::vector<std::string> choices;
    int selected = -1;

    std::function<void()> action;
    std::function<void(bool)> toggled;
    std::function<void(int)> chosen;
};

struct SettingsSection {
    std::string header;
    std::string footer;
    std::vector<SettingsRow> rows;
};
