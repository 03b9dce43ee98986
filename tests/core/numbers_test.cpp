/*
 * Tests the decimal text conversions and the checked arithmetic of the core numbers module. The
 * formatters take the decimal separator as an argument, and the readers accept either separator.
 * Failures raise CalcError, carrying a fault kind, the offending text or the operation that
 * produced the bad value. Most tests run a table of inputs and stream the input on failure, so the
 * failing row is named. The locale test switches the process locale and restores "C" before
 * asserting, so a failure cannot leave the locale changed for later tests.
 */
#include "core/numbers.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace brolk::core;

// One row of the fixed-format table: the value, the number of decimals and the exact expected
// text.
struct FormatCase {
    double v;
    int decimals;
    const char* text;
};

TEST(Format, RoundsTiesOfTheExactBinaryValueAwayFromZero) {
    // Ties count only when the stored binary value is a tie. 0.125 is exact and rounds up to 0.13,
    // while 1.005, 9.995 and -2.675 are stored just below their halves and round down. A negative
    // result that rounds to zero, such as -0.001 or -0.0, prints without a sign.
    const FormatCase cases[] = {{5, 1, "5.0"},
                                {4.5, 1, "4.5"},
                                {2.5, 2, "2.50"},
                                {1.2, 3, "1.200"},
                                {0.25, 1, "0.3"},
                                {0.75, 1, "0.8"},
                                {0.125, 2, "0.13"},
                                {1.005, 2, "1.00"},
                                {-0.25, 1, "-0.3"},
                                {-0.001, 2, "0.00"},
                                {-0.0, 1, "0.0"},
                                {0.05, 1, "0.1"},
                                {99.95, 1, "100.0"},
                                {9.995, 2, "9.99"},
                                {0.0005, 3, "0.001"},
                                {123456789.0, 1, "123456789.0"},
                                {1e20, 2, "100000000000000000000.00"},
                                {-2.675, 2, "-2.67"},
                                {0.45, 1, "0.5"}};
    // Streaming the value names the failing row in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.v, c.decimals, '.'), c.text) << c.v;
}

TEST(Format, UsesTheRegionalSeparator) {
    EXPECT_EQ(fmt2(2.5, ','), "2,50");
    EXPECT_EQ(fmt1(-4.25, ','), "-4,3");
}

TEST(Format, ShortestForm) {
    // Large and tiny magnitudes switch to an E exponent (1e15, 5e-5), while 0.0001 and
    // 999999999999999 stay plain. 0.1 + 0.2 prints as 0.3, so fewer digits are kept than an exact
    // round trip would need.
    const std::pair<double, const char*> cases[] = {{2.5, "2.5"},
                                                    {0, "0"},
                                                    {-0.0, "0"},
                                                    {5e-5, "5E-5"},
                                                    {1.5e-7, "1.5E-7"},
                                                    {1e20, "1E20"},
                                                    {0.0001, "0.0001"},
                                                    {123.456, "123.456"},
                                                    {0.1 + 0.2, "0.3"},
                                                    {1e15, "1E15"},
                                                    {999999999999999.0, "999999999999999"}};
    for (const auto& [v, t] : cases)
        EXPECT_EQ(formatShortest(v, '.'), t) << v;
    EXPECT_EQ(formatShortest(2.5, ','), "2,5");
}

TEST(Read, AcceptsTheDecimalGrammar) {
    // "1e-400" underflows to 0 and is accepted, unlike "1e400" below, which overflows and is
    // refused.
    const std::pair<const char*, double> ok[] = {{"1.05", 1.05},    {" 2,5 ", 2.5}, {"-3", -3},
                                                 {"+4.", 4},        {".5", 0.5},    {"1e3", 1000},
                                                 {"1,5E-2", 0.015}, {"  7  ", 7},   {"1e-400", 0}};
    for (const auto& [t, v] : ok)
        EXPECT_DOUBLE_EQ(readDecimal(t, ','), v) << t;
    // The point and the comma are both accepted, whatever the regional separator.
    EXPECT_DOUBLE_EQ(readDecimal("1.05", ','), 1.05);
    // Either separator may appear once, but mixing them or repeating one fails, so "1,000.5" is
    // not read as a grouped thousand.
    EXPECT_DOUBLE_EQ(readDecimal("1,05", '.'), 1.05);
    EXPECT_DOUBLE_EQ(readDecimal(" -2,5e1 ", '.'), -25);
    EXPECT_THROW(readDecimal("1,000.5", '.'), CalcError);
    EXPECT_THROW(readDecimal("1,2,3", '.'), CalcError);
}

TEST(Read, RefusesWhatIsNotANumber) {
    // Leading spaces are trimmed, but a tab is refused, as are the words inf and nan and hex
    // notation.
    const char* bad[] = {"",   "abc", "1 000", "1.2.3", "inf", "nan",  "0x10", "1,000.5",
                         "1e", ".",   "-",     "1e400", "--1", "1,5,", "\t1"};
    for (const char* t : bad) {
        EXPECT_THROW(readDecimal(t, ','), CalcError) << t;
    }
    try {
        readDecimal("abc", '.');
        FAIL();
    } catch (const CalcError& e) {
        EXPECT_EQ(e.fault(), brolk::core::Fault::NotANumber);
        EXPECT_EQ(e.subject(), "abc");
    }
}

TEST(Read, OptionalAndWhole) {
    // Empty text is 0 for an optional field, while text holding only a space is still an error.
    EXPECT_EQ(readOptional("", '.'), 0.0);
    EXPECT_THROW(readOptional(" ", '.'), CalcError);
    EXPECT_EQ(readWhole(" 13 "), 13);
    EXPECT_EQ(readWhole("-5"), -5);
    EXPECT_EQ(readWhole("2147483647"), 2147483647);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int; the expected
    // value then stays int-typed.
    EXPECT_EQ(readWhole("-2147483648"), -2147483647 - 1);
    // A whole value in decimal or exponent form ("13.0", "1e3") is refused, and 2147483648
    // overflows int.
    for (const char* t : {"13.0", "", "2147483648", "1e3", "x", "1 3"})
        EXPECT_THROW(readWhole(t), CalcError) << t;
    try {
        readWhole("1.5");
        FAIL();
    } catch (const CalcError& e) {
        EXPECT_EQ(e.fault(), brolk::core::Fault::NotAWholeNumber);
        EXPECT_EQ(e.subject(), "1.5");
    }
}

TEST(Arithmetic, FaultsRaiseInsteadOfNaNOrInfinity) {
    EXPECT_THROW(brolk::core::fdiv(1, 0), CalcError);
    EXPECT_THROW(brolk::core::fdiv(0, 0), CalcError);
    EXPECT_THROW(brolk::core::fsqrt(-1e-300), CalcError);
    EXPECT_THROW(brolk::core::fln(0), CalcError);
    EXPECT_THROW(brolk::core::fpow(-1, 1.0 / 3.0), CalcError);
    // A finite quotient that overflows to infinity is a fault just like a zero divisor.
    EXPECT_THROW(brolk::core::fdiv(1e300, 1e-300), CalcError);
    EXPECT_THROW(brolk::core::fexp(1000), CalcError);
    EXPECT_THROW(formatFixed(std::numeric_limits<double>::infinity(), 2, '.'), CalcError);
    // fpow matches exp(y·ln x) bit for bit, not std::pow.
    EXPECT_DOUBLE_EQ(brolk::core::fpow(8, 1.0 / 3.0), std::exp(1.0 / 3.0 * std::log(8.0)));
    EXPECT_DOUBLE_EQ(brolk::core::ftan(0.1), std::sin(0.1) / std::cos(0.1));
}

// A result that is not a number names the operation that gave it, not the
// square root it has nothing to do with.
TEST(Arithmetic, AnInvalidOperationIsNamed) {
    const double inf = std::numeric_limits<double>::infinity();
    using brolk::core::Fault;
    // Returns the fault and the operation of the raised error; if nothing is raised, the test is
    // marked failed and a placeholder pair is returned.
    auto fault = [](auto f) {
        try {
            f();
        } catch (const CalcError& e) {
            return std::pair{e.fault(), e.op()};
        }
        ADD_FAILURE() << "no error";
        return std::pair{Fault::Overflow, Op::Unnamed};
    };
    EXPECT_EQ(fault([&] { chk(inf - inf, Op::Difference); }),
              std::pair(Fault::Invalid, Op::Difference));
    EXPECT_EQ(fault([&] { chk(0 * inf, Op::Product); }), std::pair(Fault::Invalid, Op::Product));
    // chk without an operation reports Op::Unnamed.
    EXPECT_EQ(fault([&] { chk(std::nan("")); }), std::pair(Fault::Invalid, Op::Unnamed));
    EXPECT_EQ(fault([&] { brolk::core::fsqrt(-1.0); }),
              std::pair(Fault::SqrtOfNegative, Op::SquareRoot));
    EXPECT_EQ(fault([&] { brolk::core::fdiv(1, 0); }),
              std::pair(Fault::DivisionByZero, Op::Quotient));
    // Only the fault kind is checked for an infinite sum.
    EXPECT_EQ(fault([&] { chk(inf, Op::Sum); }).first, Fault::Overflow);
    EXPECT_EQ(chk(0.1 + 0.2, Op::Sum), 0.1 + 0.2);
}

TEST(Locale, ConversionsIgnoreTheProcessLocale) {
    // The window runs in the user's locale, where printf writes a comma.
    if (!std::setlocale(LC_ALL, "cs_CZ.UTF-8"))
        GTEST_SKIP() << "no Czech locale on this machine";
    // The conversions run while the comma locale is active; the checks come after "C" is restored.
    const std::string fixed = formatFixed(2.5, 2, '.');
    const std::string shortest = formatShortest(2.5, '.');
    const double read = readDecimal("2.5", ',');
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(fixed, "2.50");
    EXPECT_EQ(shortest, "2.5");
    EXPECT_EQ(read, 2.5);
}
