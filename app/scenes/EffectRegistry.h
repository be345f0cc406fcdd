#pragma once

#include <cstdint>

// The effects the application builds at start: each entry is a class name, optionally followed by
// an argument in parentheses; the list ends with nullptr.
extern const char* const effectRegistry[];
inline constexpr int effectRegistryCount = 209;

// The flags word of each effect class, found by name; the list ends with a row whose name is
// nullptr. Effects keep the low 32 bits.
struct EffectFlagsRow {
    const char* name;
    std::uint64_t flags;
};
extern const EffectFlagsRow effectFlagsTable[];
inline constexpr int effectFlagsTableCount = 209;
