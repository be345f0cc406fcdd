#pragma once

// The checks every family of effects makes of its classes as the effect list and the tool make
// them by name: base class, group or single effect and how many variants, flags (listed or made
// by name only), and that every variant draws at every size of WarpTest::drawConditions.

#include <cstdint>
#include <optional>
#include <span>

#include "tests/support/WarpFixture.h"

struct RegisteredClass {
    const char* name;
    const char* base;
    int variants;                       // 0: a single effect
    std::optional<std::int32_t> flags;  // none: not in the effect list, made by name only
    bool leavesGaps;                    // draws only part of the area, by design
};

class RegistrationTest : public WarpTest {
protected:
    void expectFoundByName(std::span<const RegisteredClass> classes);
    void expectEveryVariantDraws(std::span<const RegisteredClass> classes);
};
