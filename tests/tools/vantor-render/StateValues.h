#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The value of `key` in each state line ("state … key=value …") of the tool's output, in order.
inline std::vector<double> stateValues(const std::string& output, const std::string& key) {
    std::vector<double> values;
    std::istringstream lines(output);
    const std::regex pattern(" " + key + "=(-?[0-9.e+-]+)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (line.rfind("state ", 0) == 0 && std::regex_search(line, match, pattern)) values.push_back(std::stod(match[1]));
    }
    return values;
}
