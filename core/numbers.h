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

// What ended a computation. Core names it; the pages turn it into the
// user's words.
enum class Fault : unsigned char {
    DivisionByZero,
    SqrtOfNegative,
    LogOfNonPositive,
    Overflow,
    Invalid,         // a result that is not a number (the operation says which)
    NotANumber,      // a text that is not a decimal number (the subject is the text)
    NotAWholeNumber, // a text that is not a whole number
    SigmaTooLarge,   // σ of 100 or more: the divergent search cannot take it
};

// The operation whose result chk() looks at. A result that is not a number
// (an invalid operation: infinity minus infinity, zero times infinity, …) is
// reported by the operation that gave it; Unnamed when the caller does not say.
enum class Op : unsigned char {
    Unnamed,
    Sum,
    Difference,
    Product,
    Quotient,
    SquareRoot,
    Logarithm,
    Exponential,
    Sine,
    Cosine,
};

// An error that ends a run: a text that is not a number, or an arithmetic
// fault. what() is a short description for logs; what the user reads is made
// from fault(), op() and subject() where the pages report it.
class CalcError : public std::exception {
  public:
    explicit CalcError(Fault fault, Op op = Op::Unnamed, std::string subject = {});
    Fault fault() const noexcept { return fault_; }
    Op op() const noexcept { return op_; }
    const std::string& subject() const noexcept { return subject_; }
    const char* what() const noexcept override;

  private:
    Fault fault_;
    Op op_;
    std::string subject_;
};

// How a field or a grid cell is read.
enum class Reading {
    Required, // decimal number; anything else, the empty text too, is an error
    Optional, // empty text is 0, anything else as Required
    Whole,    // whole number in 32-bit range
};

// Decimal reading: optional spaces, optional sign, digits with at most one
// decimal separator (a point or a comma, whatever the regional one is), optional exponent,
// optional spaces. Throws CalcError NotANumber with the text.
double readDecimal(std::string_view text, char separator);
// Empty text gives 0, otherwise readDecimal.
double readOptional(std::string_view text, char separator);
// Whole number: optional spaces, sign, digits, optional spaces, 32-bit range.
// Throws CalcError NotAWholeNumber with the text.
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

// Checked arithmetic: each raises CalcError naming the fault where plain
// floating point would give NaN or infinity.
// Raises CalcError; kept out of line so that the checks below stay small
// enough to inline in the depth searches.
[[noreturn]] void raiseFault(Fault fault, Op op = Op::Unnamed);

// Overflow check of a computed value; `op` names the operation for the text
// of a result that is not a number. The value passes unchanged.
double chk(double v, Op op = Op::Unnamed);
double fdiv(double a, double b);
double fsqrt(double x);
double fln(double x);
double fexp(double x);
// x^k evaluated as exp(k*ln x); defined for x > 0 only.
double fpow(double x, double k);
// tan x as sin x / cos x.
double ftan(double x);

inline double chk(double v, Op op) {
    if (std::isnan(v))
        raiseFault(Fault::Invalid, op);
    if (std::isinf(v))
        raiseFault(Fault::Overflow, op);
    return v;
}

inline double fdiv(double a, double b) {
    if (b == 0.0)
        raiseFault(Fault::DivisionByZero, Op::Quotient);
    return chk(a / b, Op::Quotient);
}

inline double fsqrt(double x) {
    if (x < 0.0)
        raiseFault(Fault::SqrtOfNegative, Op::SquareRoot);
    return chk(std::sqrt(x), Op::SquareRoot);
}

} // namespace brolk::core
