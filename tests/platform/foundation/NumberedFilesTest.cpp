/*
 * Checks the round trip between file numbers and file names, and what happens at the upper end of
 * the signed 64-bit range, where parsing clamps and counting stops.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/foundation/NumberedFiles.h"

namespace {

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

TEST(NumberedFiles, LeadingNumberOfNames) {
    struct Case {
        const char* name;
        std::int64_t value;
    };
    // Leading zeros are skipped, and a name that does not start with a digit gives 0, which covers
    // the minus sign too. One past the largest value, ending in 808, clamps to the one ending in
    // 807.
    for (const Case& c : {Case{"000000012.jpg", 12}, Case{"9.jpg", 9}, Case{"notes.txt", 0}, Case{"-5.jpg", 0},
                          Case{"2147483648.jpg", 2147483648LL}, Case{"9223372036854775807.mov", largest},
                          Case{"9223372036854775808.mov", largest}, Case{"99999999999999999999999.jpg", largest}}) {
        EXPECT_EQ(platform::leadingFileNumber(c.name), c.value) << c.name;
    }
}

TEST(NumberedFiles, NamesKeepNineDigitsAndGrowPastThem) {
    struct Case {
        std::int64_t number;
        const char* name;
    };
    for (const Case& c : {Case{1, "000000001.jpg"}, Case{999999999, "999999999.jpg"},
                          Case{2147483648LL, "2147483648.jpg"}, Case{largest, "9223372036854775807.jpg"}}) {
        EXPECT_EQ(platform::numberedFileName(c.number, "jpg"), c.name);
        EXPECT_EQ(platform::leadingFileNumber(c.name), c.number) << "a name reads back as its number";
    }
}

TEST(NumberedFiles, CountingStopsAtTheLargestNumberInsteadOfWrapping) {
    std::int64_t last = 2147483647;
    EXPECT_EQ(platform::advanceFileNumber(last), 2147483648LL);
    last = largest - 1;
    EXPECT_EQ(platform::advanceFileNumber(last), largest);
    // The call before moved last up to largest through its reference; from there the result is
    // empty and last stays put.
    EXPECT_EQ(platform::advanceFileNumber(last), std::nullopt);
    EXPECT_EQ(last, largest);
}

} // namespace
