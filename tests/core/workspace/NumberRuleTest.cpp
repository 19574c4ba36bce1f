/*
 * Pins which texts are read as a 32-bit signed number and which are refused. One parameterised
 * body takes a text and its expected value from the table below, with std::nullopt meaning
 * refusal, and checks Parse_Int and Int_Or_Default against that same value, so the two cannot
 * drift apart. A new rule needs just a new row.
 */
#include "core/workspace/NumberRule.h"

#include <gtest/gtest.h>

namespace cf {

struct NumberCase {
    const char* text;
    std::optional<int32_t> value;
};

class NumberRule : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRule, ParsesOrRefuses) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(Parse_Int(c.text), c.value) << '"' << c.text << '"';
    // The fallback -77 is not a value in the table, so it shows up only for a refused text: "12a"
    // must give -77, while "0" must give 0 and not be taken for a failure.
    EXPECT_EQ(Int_Or_Default(c.text, -77), c.value.value_or(-77)) << '"' << c.text << '"';
}

// The range is judged with the sign applied: $80000000 is 2147483648 and refused, yet -$80000000
// is accepted as INT32_MIN. Spaces may lead, but a tab, a trailing space or a space after the sign
// refuses the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberRule,
    ::testing::Values(
        // decimal, sign, leading blanks
        NumberCase{"0", 0}, NumberCase{"255", 255}, NumberCase{"007", 7}, NumberCase{"+12", 12},
        NumberCase{"-1", -1}, NumberCase{"   42", 42}, NumberCase{"  -42", -42},
        // 32-bit signed range
        NumberCase{"2147483647", 2147483647}, NumberCase{"2147483648", std::nullopt},
        NumberCase{"-2147483648", INT32_MIN}, NumberCase{"-2147483649", std::nullopt},
        NumberCase{"99999999999999999999", std::nullopt},
        // hexadecimal prefixes, either case of digits
        NumberCase{"$FF", 255}, NumberCase{"$ff", 255}, NumberCase{"xFF", 255},
        NumberCase{"XFF", 255}, NumberCase{"0xFF", 255}, NumberCase{"0XfF", 255},
        NumberCase{"0x1F805", 0x1F805}, NumberCase{"-$10", -16}, NumberCase{" +0x10", 16},
        NumberCase{"$7FFFFFFF", INT32_MAX}, NumberCase{"$80000000", std::nullopt},
        NumberCase{"-$80000000", INT32_MIN}, NumberCase{"$FFFFFFFF", std::nullopt},
        NumberCase{"$000000000001", 1},
        // not numbers
        NumberCase{"", std::nullopt}, NumberCase{"   ", std::nullopt},
        NumberCase{"-", std::nullopt}, NumberCase{"+", std::nullopt}, NumberCase{"$", std::nullopt},
        NumberCase{"0x", std::nullopt}, NumberCase{"255 ", std::nullopt},
        NumberCase{"12a", std::nullopt}, NumberCase{"abc", std::nullopt},
        NumberCase{"1.5", std::nullopt}, NumberCase{"1,000", std::nullopt},
        NumberCase{"\t5", std::nullopt}, NumberCase{"- 5", std::nullopt},
        NumberCase{"--5", std::nullopt}, NumberCase{"0x-5", std::nullopt},
        NumberCase{"$G", std::nullopt}, NumberCase{"0xx5", std::nullopt},
        NumberCase{"1e3", std::nullopt}));

} // namespace cf
