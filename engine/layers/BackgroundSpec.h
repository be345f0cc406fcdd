#pragma once

#include <optional>
#include <string>

// A spec string "ClassName(argument)[options]": the options are dropped, and the argument is the
// text after the first "(" up to the last character, which is taken to be the ")". A string too
// short for that gives an empty argument rather than a negative range.
struct BackgroundSpec {
    std::string className;
    std::optional<std::string> argument;

    static BackgroundSpec parse(const std::string& spec, bool withOptions);
};
