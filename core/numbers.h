#pragma once
// Number conventions shared by every page: the physical constants, reading a
// field text as a number, writing a number with a fixed count of decimals, and
// arithmetic that reports a fault instead of producing NaN or infinity.

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brolk::core {

// Gravity is 9.80655 m/s2 throughout the program (not 9.80665), and its
// derived constants are used as these literals.
inline constexpr double kG = 9.80655;
inline constexpr double k2G = 19.6131;
inline constexpr double kHalfG = 4.903275;
inline constexpr double kSqrt2G = 4.42866797;

// An error that ends a run: a text that is not a number, or an arithmetic
// fault. The message is Czech and is shown to the user as it stands.
class CalcError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How a field or a grid cell is read.
enum class Reading {
    Required, // decimal number; anything else, the empty text too, is an error
    Optional, // empty text is 0, anything else as Required
    Whole,    // whole number in 32-bit range
};

// Decimal reading: optional spaces, optional sign, digits with at most one
// decimal separator (a point or a comma, whatever the regional one is), optional exponent,
// optional spaces. Throws CalcError "'text' není platné číslo.".
double readDecimal(std::string_view text, char separator);
// Empty text gives 0, otherwise readDecimal.
double readOptional(std::string_view text, char separator);
// Whole number: optional spaces, sign, digits, optional spaces, 32-bit range.
// Throws CalcError "'text' není platné celé číslo.".
int readWhole(std::string_view text);

// The text without the spaces before and after it.
std::string_view trimSpaces(std::string_view s);

// Parses a decimal without throwing; false when the text is not a number.
bool tryReadDecimal(std::string_view text, char separator, double& out);
bool tryReadWhole(std::string_view text, int& out);

// Writes v with exactly `decimals` decimals (patterns "0.0", "0.00", "0.000"):
// at least one digit before the separator, no grouping, ties of the exact
// binary value away from zero, no minus sign when every printed digit is 0.
std::string formatFixed(double v, int decimals, char separator);
inline std::string fmt1(double v, char sep) {
    return formatFixed(v, 1, sep);
}
inline std::string fmt2(double v, char sep) {
    return formatFixed(v, 2, sep);
}
inline std::string fmt3(double v, char sep) {
    return formatFixed(v, 3, sep);
}

// The decimal separator of the user's regional settings (the numeric
// category of LC_ALL, LC_NUMERIC or LANG, as the C library resolves it): ','
// when that separator is exactly a comma, '.' for every other one (a point,
// a multi-byte separator such as U+066B, an unknown or unavailable locale).
// The window and brolk-cli both read and write numbers with it.
char regionalSeparator();

// Shortest form of a number with at most 15 significant digits (as C's
// "%.15g"), exponent written "E-5", "E20", zero as "0".
std::string formatShortest(double v, char separator);

// Checked arithmetic: each raises CalcError with a Czech text naming the
// fault where plain floating point would give NaN or infinity.
// Raises CalcError with the text; kept out of line so that the checks below
// stay small enough to inline in the depth searches.
[[noreturn]] void raiseFault(const char* text);
double chk(double v); // overflow check of a computed value
double fdiv(double a, double b);
double fsqrt(double x);
double fln(double x);
double fexp(double x);
// x^k evaluated as exp(k*ln x); defined for x > 0 only.
double fpow(double x, double k);
// tan x as sin x / cos x.
double ftan(double x);

// The Czech texts of the arithmetic faults.
extern const char* const kErrDivZero;
extern const char* const kErrSqrtNegative;
extern const char* const kErrLogNonPositive;
extern const char* const kErrOverflow;

inline double chk(double v) {
    if (std::isnan(v))
        raiseFault(kErrSqrtNegative); // only an invalid operation yields NaN
    if (std::isinf(v))
        raiseFault(kErrOverflow);
    return v;
}

inline double fdiv(double a, double b) {
    if (b == 0.0)
        raiseFault(kErrDivZero);
    return chk(a / b);
}

inline double fsqrt(double x) {
    if (x < 0.0)
        raiseFault(kErrSqrtNegative);
    return chk(std::sqrt(x));
}

} // namespace brolk::core
