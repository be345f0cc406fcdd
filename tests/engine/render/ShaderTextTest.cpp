/*
 * Checks that shaderFloat writes numbers as shader source needs them: six decimals, a point
 * whatever the global locale, and zero for infinity and NaN.
 */
#include "engine/render/ShaderText.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>

namespace {

// A locale whose numbers use a decimal comma, as German ones do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

class GlobalLocaleScope {
public:
    // std::locale::global installs the new locale and answers the one it replaces, which the
    // destructor puts back even if a test returns early.
    explicit GlobalLocaleScope(const std::locale& locale) : previous_(std::locale::global(locale)) {}
    ~GlobalLocaleScope() { std::locale::global(previous_); }

private:
    std::locale previous_;
};

TEST(ShaderFloat, WritesFixedSixDecimalsWithAPoint) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.000000"},
        {1.0, "1.000000"},
        {1.45843, "1.458430"},
        {-0.25, "-0.250000"},
        {1e-7, "0.000000"},
        {1234567.5, "1234567.500000"},
        {std::numeric_limits<double>::infinity(), "0.000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0.000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(shaderFloat(c.value), c.text) << c.value;
}

TEST(ShaderFloat, IgnoresTheUserLocale) {
    // The locale takes ownership of the facet, so it is not deleted here.
    GlobalLocaleScope comma(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(shaderFloat(1.45843), "1.458430");
}

}  // namespace
