/*
 * Joins the pairs with single spaces in the order given; an empty list gives an empty string.
 */
#include "effects/time/StateLine.h"

#include <charconv>

std::string stateLine(std::initializer_list<std::pair<const char*, double>> values) {
    std::string line;
    for (const auto& [key, value] : values) {
        if (!line.empty()) line += ' ';
        line += key;
        line += '=';
        char buffer[32];
        // Narrowing makes 0.1f print as 0.1, not 0.10000000149011612.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
        line.append(buffer, written.ptr);
    }
    return line;
}
