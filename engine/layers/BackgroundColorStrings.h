#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Colours as the user defaults keep them for the colour backgrounds: the components as decimal
// fractions with six decimals, separated by commas ("1.000000,0.500000,0.000000"), in the C locale
// whatever the user's locale, both ways.
std::string formatColorComponents(std::span<const float> components);

// Exactly `count` finite numbers separated by commas; none for anything else (a wrong count, text,
// empty parts, "nan" or "inf"), so that a hand-edited default falls back to the built-in colour.
std::optional<std::vector<float>> parseColorComponents(std::string_view text, std::size_t count);
