#pragma once

#include <string>
#include <string_view>
#include <vector>

// A game's state line (Effect::stateDescription): key=value pairs separated by spaces, in the
// order they are added; numbers in the C locale, flags as "yes" or "no", lists joined by commas.
class GameStateLine {
public:
    GameStateLine& number(std::string_view key, int value);
    // With at most `decimals` digits after the point (trailing zeros dropped).
    GameStateLine& decimal(std::string_view key, float value, int decimals = 3);
    GameStateLine& flag(std::string_view key, bool value);
    GameStateLine& list(std::string_view key, const std::vector<int>& values);
    GameStateLine& decimals(std::string_view key, const std::vector<float>& values, int decimals = 3);

    const std::string& text() const { return text_; }

private:
    void key(std::string_view key);

    std::string text_;
};
