#include "core/numbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace brolk::core {

const char* const kErrDivZero = "Dělení nulou.";
const char* const kErrSqrtNegative = "Druhá odmocnina záporného čísla.";
const char* const kErrLogNonPositive = "Logaritmus nuly nebo záporného čísla.";
const char* const kErrOverflow = "Přetečení při výpočtu v pohyblivé řádové čárce.";

namespace {

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// printf in the C locale whatever the process's locale is (the window sets
// the user's one): the digits are rearranged here with the separator asked for.
template <typename... Args>
int printC(char* buf, std::size_t size, const char* format, Args... args) {
    const locale_t old = uselocale(cLocale());
    const int n = std::snprintf(buf, size, format, args...);
    uselocale(old);
    return n;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool tryReadDecimal(std::string_view text, char separator, double& out) {
    std::string_view s = trimSpaces(text);
    std::string norm;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        norm += s[i++];
    int mantDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        norm += s[i++];
        ++mantDigits;
    }
    // Both the point and the comma are taken as the decimal separator,
    // whatever the regional one is: no grouping is accepted, so neither is
    // ambiguous.
    (void)separator;
    if (i < s.size() && (s[i] == ',' || s[i] == '.')) {
        norm += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            norm += s[i++];
            ++mantDigits;
        }
    }
    if (mantDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            norm += s[i++];
        int expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            norm += s[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    errno = 0;
    char* end = nullptr;
    double v = strtod_l(norm.c_str(), &end, cLocale());
    if (end != norm.c_str() + norm.size())
        return false;
    if (errno == ERANGE && std::fabs(v) == HUGE_VAL)
        return false; // overflow
    if (!std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool tryReadWhole(std::string_view text, int& out) {
    std::string_view s = trimSpaces(text);
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    if (i == s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return false;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (neg)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

double readDecimal(std::string_view text, char separator) {
    double v = 0;
    if (!tryReadDecimal(text, separator, v))
        throw CalcError("'" + std::string(text) + "' není platné číslo.");
    return v;
}

double readOptional(std::string_view text, char separator) {
    if (text.empty())
        return 0.0;
    return readDecimal(text, separator);
}

int readWhole(std::string_view text) {
    int v = 0;
    if (!tryReadWhole(text, v))
        throw CalcError("'" + std::string(text) + "' není platné celé číslo.");
    return v;
}

double fieldValue(std::string_view text, Reading kind, char separator) {
    switch (kind) {
    case Reading::Required:
        return readDecimal(text, separator);
    case Reading::Optional:
        return readOptional(text, separator);
    case Reading::Whole:
        return readWhole(text);
    }
    return 0.0;
}

std::string formatFixed(double v, int decimals, char separator) {
    if (!std::isfinite(v))
        throw CalcError(kErrOverflow);
    // The exact decimal expansion of the binary value; glibc prints it
    // exactly, so the rounding below sees true ties.
    const bool negative = std::signbit(v);
    std::vector<char> buf(1600);
    const int n = printC(buf.data(), buf.size(), "%.1100f", std::fabs(v));
    std::string digits(buf.data(), static_cast<std::size_t>(n));
    const std::size_t point = digits.find('.');
    std::string intPart = digits.substr(0, point);
    std::string frac = digits.substr(point + 1);
    std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
    // Round half away from zero on the magnitude.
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

std::string formatShortest(double v, char separator) {
    if (!std::isfinite(v))
        throw CalcError(kErrOverflow);
    if (v == 0.0)
        return "0";
    char buf[64];
    printC(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    std::string out;
    const std::size_t e = s.find('e');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    for (char& c : mant)
        if (c == '.')
            c = separator;
    out = mant;
    if (e != std::string::npos) {
        std::string ex = s.substr(e + 1);
        bool neg = false;
        std::size_t i = 0;
        if (i < ex.size() && (ex[i] == '+' || ex[i] == '-'))
            neg = ex[i++] == '-';
        while (i + 1 < ex.size() && ex[i] == '0')
            ++i;
        out += 'E';
        if (neg)
            out += '-';
        out += ex.substr(i);
    }
    return out;
}

double chk(double v) {
    if (std::isnan(v))
        throw CalcError(kErrSqrtNegative); // only an invalid operation yields NaN
    if (std::isinf(v))
        throw CalcError(kErrOverflow);
    return v;
}

double fdiv(double a, double b) {
    if (b == 0.0)
        throw CalcError(kErrDivZero);
    return chk(a / b);
}

double fsqrt(double x) {
    if (x < 0.0)
        throw CalcError(kErrSqrtNegative);
    return chk(std::sqrt(x));
}

double fln(double x) {
    if (!(x > 0.0))
        throw CalcError(kErrLogNonPositive);
    return chk(std::log(x));
}

double fexp(double x) {
    return chk(std::exp(chk(x)));
}

double fpow(double x, double k) {
    return fexp(chk(k * fln(x)));
}

double ftan(double x) {
    return fdiv(std::sin(chk(x)), std::cos(x));
}

} // namespace brolk::core
