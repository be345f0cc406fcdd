#pragma once

#include <cmath>
#include <iosfwd>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One value of a group's attributes: a number (a scheme, a count, a delay) or a word ("x",
// "yes", "justColors"). Values of different kinds never compare equal, so a child stepping
// through words finds its place as one stepping through numbers does.
class AttributeValue {
public:
    AttributeValue() = default;
    AttributeValue(double number) : value_(number) {}
    AttributeValue(int number) : value_(static_cast<double>(number)) {}
    AttributeValue(const char* text) : value_(std::string(text)) {}
    AttributeValue(std::string text) : value_(std::move(text)) {}

    bool isNumber() const { return std::holds_alternative<double>(value_); }
    // The number; NaN for a word.
    double number() const { return isNumber() ? std::get<double>(value_) : std::nan(""); }
    // The word; empty for a number.
    std::string text() const { return isNumber() ? std::string() : std::get<std::string>(value_); }

    bool operator==(const AttributeValue& other) const = default;

private:
    std::variant<double, std::string> value_{0.0};
};

// What a test's failure message shows.
std::ostream& operator<<(std::ostream& out, const AttributeValue& value);

using AttributeChoices = std::vector<AttributeValue>;
