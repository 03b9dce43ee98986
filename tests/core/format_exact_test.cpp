// formatFixed against the formatter it replaced, which printed the exact
// decimal expansion of the binary value (1,100 decimals) and rounded its
// digits: the same text for millions of random and boundary doubles, ties of
// every kind among them.

#include "core/numbers.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace brolk::core {
namespace {

#ifdef NDEBUG
constexpr int kScale = 1;
#else
constexpr int kScale = 10; // sanitizer and debug builds
#endif

// The former formatter, as it stood (digits printed in the C locale, which
// is the test's locale), split into its printing and its rounding so that one
// exact expansion serves the three patterns.
std::string formerDigits(double v, int precision = 1100) {
    std::vector<char> buf(1600);
    const int n = std::snprintf(buf.data(), buf.size(), "%.*f", precision, std::fabs(v));
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string formerRounding(const std::string& digits, bool negative, int decimals, char separator) {
    const std::size_t point = digits.find('.');
    std::string intPart = digits.substr(0, point);
    std::string frac = digits.substr(point + 1);
    std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
    if (frac[static_cast<std::size_t>(decimals)] >= '5') {
        int k = static_cast<int>(kept.size()) - 1;
        while (k >= 0) {
            if (kept[static_cast<std::size_t>(k)] == '9') {
                kept[static_cast<std::size_t>(k)] = '0';
                --k;
            } else {
                ++kept[static_cast<std::size_t>(k)];
                break;
            }
        }
        if (k < 0)
            kept.insert(kept.begin(), '1');
    }
    const std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
    std::string out = kept.substr(0, intLen);
    if (decimals > 0) {
        out += separator;
        out += kept.substr(intLen);
    }
    bool allZero = true;
    for (char c : kept)
        if (c != '0')
            allZero = false;
    if (negative && !allZero)
        out.insert(out.begin(), '-');
    return out;
}

// Decimals of the exact expansion of v (the position of its lowest set bit).
int exactDecimals(double v) {
    if (v == 0)
        return 0;
    int e = 0;
    double m = std::frexp(std::fabs(v), &e); // |v| = m·2^e, 0.5 <= m < 1
    std::int64_t M = static_cast<std::int64_t>(std::ldexp(m, 53));
    e -= 53;
    while (M % 2 == 0) {
        M /= 2;
        ++e;
    }
    return e >= 0 ? 0 : -e;
}

int failures = 0;

// The former call printed 1,100 decimals; fewer that still hold the whole
// exact expansion (and one more than the pattern) give the same digits.
void expectFormer(double v, bool fullPrecision = false) {
    if (!std::isfinite(v))
        return;
    const std::string digits =
        formerDigits(v, fullPrecision ? 1100 : std::max(exactDecimals(v), 4));
    for (int d = 1; d <= 3; ++d) {
        const std::string want = formerRounding(digits, std::signbit(v), d, ',');
        const std::string got = formatFixed(v, d, ',');
        if (got != want && ++failures <= 20)
            ADD_FAILURE() << std::hexfloat << v << " decimals " << d << ": " << got
                          << " instead of " << want;
    }
}

double fromBits(std::uint64_t u) {
    double v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

TEST(FormatFixed, SameAsTheExactExpansionOnRandomDoubles) {
    failures = 0;
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> unit(0, 1);
    const int n = 200000 / kScale;
    for (int i = 0; i < n; ++i) {
        // Magnitudes a page shows, with one to seventeen significant digits.
        const double mag = std::pow(10.0, -5 + 10 * unit(rng));
        double v = (unit(rng) < 0.5 ? -1 : 1) * mag * unit(rng);
        if (i % 3 == 0) {
            const double scale = std::pow(10.0, 1 + static_cast<int>(rng() % 4));
            v = std::round(v * scale) / scale; // short decimals: near ties
        }
        expectFormer(v);
        expectFormer(std::nextafter(v, HUGE_VAL));
    }
    // Any bit pattern (the former call itself, its 1,100 decimals).
    for (int i = 0; i < 4000 / kScale; ++i) {
        const double v = fromBits(rng());
        if (std::isfinite(v))
            expectFormer(v, true);
    }
    EXPECT_EQ(failures, 0);
}

TEST(FormatFixed, SameOnEveryKindOfTieAndItsNeighbours) {
    failures = 0;
    std::mt19937_64 rng(34);
    // Exact ties of 1, 2 and 3 decimals (odd multiples of 2^-(d+1)) and of
    // 4 to 6 decimals (no tie for the patterns, but the digit after the kept
    // ones is a 5 followed by zeros further on), up to 2^53, with the
    // neighbours one unit of the last place away.
    for (int d = 1; d <= 6; ++d) {
        for (int i = 0; i < 15000 / kScale; ++i) {
            const int bitsOfM = 1 + static_cast<int>(rng() % 53);
            std::uint64_t M = (rng() >> (64 - bitsOfM)) | 1;
            if (std::ldexp(static_cast<double>(M), -(d + 1)) >= 9007199254740992.0)
                M = (M >> 1) | 1;
            const double tie = std::ldexp(static_cast<double>(M), -(d + 1));
            for (double v : {tie, -tie})
                for (double w : {std::nextafter(v, -HUGE_VAL), v, std::nextafter(v, HUGE_VAL)})
                    expectFormer(w);
        }
    }
    // Small whole ties and carries through nines.
    for (int k = 0; k < 2000 / kScale; ++k)
        for (int d = 1; d <= 3; ++d)
            for (int odd = 1; odd < (2 << d); odd += 2)
                expectFormer(k + std::ldexp(odd, -(d + 1)));
    EXPECT_EQ(failures, 0);
}

TEST(FormatFixed, SameOnBoundaryDoubles) {
    failures = 0;
    const double values[] = {0.0, -0.0, DBL_MIN, -DBL_MIN, DBL_MAX, -DBL_MAX, DBL_TRUE_MIN,
                             -DBL_TRUE_MIN, 9007199254740992.0, 9007199254740991.5,
                             4503599627370495.5, 0.05, 0.15, 0.25, 2.675, 1.0005, 0.9995, 9.9995,
                             99.95, 999.9999999999999, -0.00049, -0.0005, -0.05, 1e22, 1e-320,
                             123456789.0625,
                             // where the whole-number scaling changes hands
                             4503599627370496.0, std::ldexp(1.0, -10), std::ldexp(1.0, -11),
                             std::ldexp(1.0, -12), std::ldexp(3.0, -13), 0.0625};
    for (double v : values) {
        expectFormer(v, true);
        expectFormer(std::nextafter(v, HUGE_VAL), true);
        expectFormer(std::nextafter(v, -HUGE_VAL), true);
    }
    EXPECT_EQ(failures, 0);
    // The rule itself, on the ties: away from zero, no minus on zero.
    EXPECT_EQ(formatFixed(0.25, 1, '.'), "0.3");
    EXPECT_EQ(formatFixed(-0.125, 2, ','), "-0,13");
    EXPECT_EQ(formatFixed(2.0625, 3, '.'), "2.063");
    EXPECT_EQ(formatFixed(-0.0004, 3, '.'), "0.000");
    EXPECT_THROW(formatFixed(HUGE_VAL, 2, '.'), CalcError);
    EXPECT_THROW(formatFixed(std::nan(""), 2, '.'), CalcError);
}

// The shortest form (the text a loaded table cell gets) is printf's "%.15g"
// rearranged: the same digits and exponent for any double.
std::string formerShortest(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    const std::size_t e = s.find('e');
    std::string out = s.substr(0, e);
    if (e != std::string::npos) {
        const int exponent = std::atoi(s.c_str() + e + 1);
        out += "E" + std::to_string(exponent);
    }
    return out;
}

TEST(FormatShortest, SameDigitsAsPrintf) {
    std::mt19937_64 rng(56);
    std::uniform_real_distribution<double> unit(0, 1);
    int wrong = 0;
    for (int i = 0; i < 300000 / kScale; ++i) {
        double v = i % 2 ? fromBits(rng()) : std::pow(10.0, -20 + 40 * unit(rng)) * unit(rng);
        if (i % 5 == 0)
            v = std::round(v * 1000) / 1000; // a few decimals, as typed
        if (!std::isfinite(v) || v == 0)
            continue;
        if (formatShortest(v, '.') != formerShortest(v) && ++wrong <= 20)
            ADD_FAILURE() << std::hexfloat << v << ": " << formatShortest(v, '.') << " instead of "
                          << formerShortest(v);
    }
    EXPECT_EQ(wrong, 0);
}

// Reading a number gives the correctly rounded double that strtod gives, on
// typed texts, full-precision texts and the edges of the range (underflow to
// a subnormal or zero is a number, overflow is not).
TEST(ReadDecimal, SameValueAsStrtod) {
    std::mt19937_64 rng(78);
    std::uniform_real_distribution<double> unit(0, 1);
    int wrong = 0;
    auto expectSame = [&](const std::string& text) {
        errno = 0;
        char* end = nullptr;
        const double want = std::strtod(text.c_str(), &end);
        const bool wantOk = *end == '\0' && std::isfinite(want) &&
                            !(errno == ERANGE && std::fabs(want) == HUGE_VAL);
        double got = 0;
        const bool ok = tryReadDecimal(text, '.', got);
        if ((ok != wantOk || (ok && std::memcmp(&got, &want, sizeof got) != 0)) && ++wrong <= 20)
            ADD_FAILURE() << text << ": " << std::hexfloat << got << " instead of " << want;
    };
    char buf[64];
    for (int i = 0; i < 200000 / kScale; ++i) {
        const double v = i % 2 ? fromBits(rng()) : std::pow(10.0, -8 + 16 * unit(rng)) * unit(rng);
        if (!std::isfinite(v))
            continue;
        std::snprintf(buf, sizeof buf, i % 3 ? "%.17g" : "%.6f", v);
        expectSame(buf);
    }
    for (const char* text : {"+1.5", "-0", "+0.0", "5.", "1e308", "1.8e308", "-1e309", "1e-320",
                             "4.9e-324", "2e-324", "1e-400", "-1e-400", "0.1", "12.5e+2", "007",
                             "1.7976931348623157e308", "2.2250738585072011e-308"})
        expectSame(text);
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace brolk::core
