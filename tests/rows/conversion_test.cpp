/*
 * Tests the text and number conversions in namespace rows. StrToInt must accept exactly the
 * spellings listed under Accepted and throw EConvertError for each one under Refused, with the
 * text quoted in the message. IntToStr must write plain decimal that StrToInt reads back across
 * the whole int32 range. EStringListError must put its index into its message.
 */
#include "rows/conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace rows {
namespace {

// One spelling and what StrToInt must make of it. PrintTo makes gtest show the quoted text in
// place of the raw struct bytes.
struct StrToIntCase {
    const char* text;
    std::optional<std::int32_t> number;  // nullopt: the conversion fails
    friend void PrintTo(const StrToIntCase& c, std::ostream* os) { *os << '\'' << c.text << '\''; }
};

class StrToIntTest : public ::testing::TestWithParam<StrToIntCase> {};

// Accepted cases compare the value. Refused cases must throw, and FAIL is reached only when
// nothing was thrown. The message repeats the input exactly, so "" must give "'' ist kein gültiger
// Integerwert".
TEST_P(StrToIntTest, ReadsTheRuntimesIntegerSyntaxOrRaisesEConvertError) {
    const auto& c = GetParam();
    if (c.number) {
        EXPECT_EQ(StrToInt(c.text), *c.number);
        return;
    }
    try {
        StrToInt(c.text);
        FAIL() << "no error for '" << c.text << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' ist kein gültiger Integerwert");
    }
}

// The int32 ends, used for the boundary spellings and the round trip.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Blanks before a sign or a $ are allowed, and leading zeros of any count are allowed. A $ with up
// to eight hex digits in either case is read as a 32-bit pattern, so $FFFFFFFF gives -1 and
// $80000000 gives kMin.
INSTANTIATE_TEST_SUITE_P(
    Accepted, StrToIntTest,
    ::testing::Values(StrToIntCase{"0", 0}, StrToIntCase{"42", 42},
                      StrToIntCase{"-2147483648", kMin}, StrToIntCase{"2147483647", kMax},
                      StrToIntCase{"+5", 5}, StrToIntCase{"-0", 0}, StrToIntCase{"  7", 7},
                      StrToIntCase{"007", 7}, StrToIntCase{"00000000000000000002147483647", kMax},
                      StrToIntCase{"$FFFFFFFF", -1}, StrToIntCase{"$80000000", kMin},
                      StrToIntCase{"$7fffffff", kMax}, StrToIntCase{"$aB", 0xAB},
                      StrToIntCase{"$0", 0}, StrToIntCase{" $10", 16}));

// Nine hex digits are refused even when the value would fit ($000000001). A sign before $, a
// trailing blank, a leading tab, a doubled or bare sign, and values one past either end all fail
// too.
INSTANTIATE_TEST_SUITE_P(
    Refused, StrToIntTest,
    ::testing::Values(StrToIntCase{"", std::nullopt}, StrToIntCase{"   ", std::nullopt},
                      StrToIntCase{"2147483648", std::nullopt},
                      StrToIntCase{"-2147483649", std::nullopt},
                      StrToIntCase{"99999999999999999999", std::nullopt},
                      StrToIntCase{"7 ", std::nullopt}, StrToIntCase{"\t7", std::nullopt},
                      StrToIntCase{"-", std::nullopt}, StrToIntCase{"+", std::nullopt},
                      StrToIntCase{"+-5", std::nullopt}, StrToIntCase{"--5", std::nullopt},
                      StrToIntCase{"- 5", std::nullopt}, StrToIntCase{"1-2", std::nullopt},
                      StrToIntCase{"$", std::nullopt}, StrToIntCase{"$123456789", std::nullopt},
                      StrToIntCase{"$000000001", std::nullopt}, StrToIntCase{"$G", std::nullopt},
                      StrToIntCase{"-$10", std::nullopt}, StrToIntCase{"$ 1", std::nullopt},
                      StrToIntCase{"0x10", std::nullopt}, StrToIntCase{"1e3", std::nullopt},
                      StrToIntCase{"1.0", std::nullopt}, StrToIntCase{"1,000", std::nullopt},
                      StrToIntCase{"None", std::nullopt}));

// The last check passes a value above int32 and expects it printed unchanged, so the argument is
// not cut to 32 bits.
TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(1000000), "1000000");
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(kMin), "-2147483648");
    EXPECT_EQ(IntToStr(4294967295LL), "4294967295");
}

// Covers both ends, the values next to them and the 16-bit edges.
TEST(IntToStr, IsReadBackByStrToIntOverTheWholeSignedRange) {
    for (const std::int32_t n : {kMin, kMin + 1, -65536, -1, 0, 1, 65535, kMax - 1, kMax})
        EXPECT_EQ(StrToInt(IntToStr(n)), n);
}

// The index appears in parentheses at the end of the message.
TEST(EStringListError, NamesTheIndex) {
    EXPECT_STREQ(EStringListError(0).what(), "Der Index der Liste überschreitet das Maximum (0)");
}

}  // namespace
}  // namespace rows
