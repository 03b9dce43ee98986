#include "core/numbers.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <utility>
#include <vector>

namespace brolk::core {

CalcError::CalcError(Fault fault, Op op, std::string subject)
    : fault_(fault), op_(op), subject_(std::move(subject)) {}

const char* CalcError::what() const noexcept {
    switch (fault_) {
    case Fault::DivisionByZero:
        return "division by zero";
    case Fault::SqrtOfNegative:
        return "square root of a negative number";
    case Fault::LogOfNonPositive:
        return "logarithm of zero or of a negative number";
    case Fault::Overflow:
        return "floating-point overflow";
    case Fault::Invalid:
        return "invalid operation, the result is not a number";
    case Fault::NotANumber:
        return "not a decimal number";
    case Fault::NotAWholeNumber:
        return "not a whole number";
    case Fault::SigmaTooLarge:
        return "sigma of 100 or more";
    }
    return "calculation error";
}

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
    // The correctly rounded value; from_chars and strtod agree on it. Out of
    // range (where strtod's own rules decide) goes to strtod.
    {
        double v = 0;
        const char* first = norm.data() + (norm[0] == '+' ? 1 : 0);
        const auto [ptr, ec] = std::from_chars(first, norm.data() + norm.size(), v);
        if (ec == std::errc() && ptr == norm.data() + norm.size()) {
            if (!std::isfinite(v))
                return false;
            out = v;
            return true;
        }
    }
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
        throw CalcError(Fault::NotANumber, Op::Unnamed, std::string(text));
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
        throw CalcError(Fault::NotAWholeNumber, Op::Unnamed, std::string(text));
    return v;
}

namespace {

// True when |v| lies exactly halfway between two numbers of `decimals`
// decimals. Write |v| = M·2^e with M odd: |v|·10^d = k + 1/2 means
// M·5^d·2^(e+d+1) = 2k + 1, an odd number, so e = −(d + 1). The ties are
// exactly the values with |v|·2^(d+1) an odd whole number (and thus below
// 2^53 with a fraction). The scaling by a power of two and the tests are exact.
bool isDecimalTie(double magnitude, int decimals) {
    if (!(magnitude < 9007199254740992.0)) // 2^53: whole numbers, no fraction
        return false;
    const double scaled = std::ldexp(magnitude, decimals + 1);
    return std::isfinite(scaled) && scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
}

} // namespace

namespace {

// The exact rounding of |v|·10^d (d = 1 … 3) to a whole number, half away
// from zero, by integer arithmetic on the mantissa: |v| = M·2^-s with M below
// 2^53, so M·10^d stays below 2^63 and its quotient and remainder by 2^s are
// exact. Values of 2^52 and more (whole numbers) are left to printf.
bool scaledRounding(double magnitude, int decimals, std::uint64_t& out) {
    if (decimals < 1 || decimals > 3 || !(magnitude < 4503599627370496.0)) // 2^52
        return false;
    if (magnitude == 0) {
        out = 0;
        return true;
    }
    int e = 0;
    const double f = std::frexp(magnitude, &e); // magnitude = f·2^e, 0.5 <= f < 1
    const auto M = static_cast<std::uint64_t>(std::ldexp(f, 53));
    const int s = 53 - e; // magnitude = M·2^-s, s >= 1 here
    static constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000};
    const std::uint64_t scaled = M * kPow10[decimals];
    if (s >= 64) { // |v|·10^d < 2^63·2^-64: rounds to 0
        out = 0;
        return true;
    }
    const std::uint64_t whole = scaled >> s;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    out = whole + (rest >= half ? 1 : 0);
    return true;
}

} // namespace

std::string formatFixed(double v, int decimals, char separator) {
    chk(v); // a value that is no number is not shown
    const bool negative = std::signbit(v);
    const double magnitude = std::fabs(v);
    if (std::uint64_t n = 0; scaledRounding(magnitude, decimals, n)) {
        // n = |v|·10^d rounded; its digits, at least d + 1 of them.
        char digits[24];
        int len = 0;
        do {
            digits[len++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0 || len <= decimals);
        std::string out;
        out.reserve(static_cast<std::size_t>(len) + 2);
        bool allZero = true;
        for (int i = 0; i < len; ++i)
            allZero = allZero && digits[i] == '0';
        if (negative && !allZero)
            out += '-';
        for (int i = len - 1; i >= 0; --i) {
            if (i == decimals - 1)
                out += separator;
            out += digits[i];
        }
        return out;
    }
    // glibc rounds the exact binary value to the nearest, so only an exact
    // tie needs a rule of its own: away from zero, where printf would take
    // the even neighbour. A tie has exactly decimals + 1 decimals, all of
    // them printed exactly; its last one (a 5) rounds the others up.
    const bool tie = isDecimalTie(magnitude, decimals);
    char small[64];
    std::vector<char> large;
    char* buf = small;
    std::size_t size = sizeof small;
    const int precision = tie ? decimals + 1 : decimals;
    int n = printC(buf, size, "%.*f", precision, magnitude);
    if (n >= static_cast<int>(size)) {
        large.resize(static_cast<std::size_t>(n) + 1);
        buf = large.data();
        size = large.size();
        n = printC(buf, size, "%.*f", precision, magnitude);
    }
    std::string kept;
    kept.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (buf[i] != '.')
            kept += buf[i];
    if (tie) {
        kept.pop_back(); // the 5
        int k = static_cast<int>(kept.size()) - 1;
        while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9')
            kept[static_cast<std::size_t>(k--)] = '0';
        if (k >= 0)
            ++kept[static_cast<std::size_t>(k)];
        else
            kept.insert(kept.begin(), '1');
    }
    const std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
    std::string out;
    out.reserve(kept.size() + 2);
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    if (negative && !allZero)
        out += '-';
    out.append(kept, 0, intLen);
    if (decimals > 0) {
        out += separator;
        out.append(kept, intLen, std::string::npos);
    }
    return out;
}

std::string formatShortest(double v, char separator) {
    chk(v);
    if (v == 0.0)
        return "0";
    // As printf's "%.15g" in the C locale, without its cost.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    const std::string s(buf, ec == std::errc() ? end : buf);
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

char regionalSeparator() {
    // The numeric category of the environment (LC_ALL, LC_NUMERIC, LANG),
    // asked without touching the process's own locale.
    const locale_t env = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (env == static_cast<locale_t>(nullptr))
        return '.';
    const char* point = nl_langinfo_l(RADIXCHAR, env);
    const char separator = point != nullptr && std::string_view(point) == "," ? ',' : '.';
    freelocale(env);
    return separator;
}

void raiseFault(Fault fault, Op op) {
    throw CalcError(fault, op);
}

double fln(double x) {
    if (!(x > 0.0))
        raiseFault(Fault::LogOfNonPositive, Op::Logarithm);
    return chk(std::log(x), Op::Logarithm);
}

double fexp(double x) {
    return chk(std::exp(chk(x)), Op::Exponential);
}

double fpow(double x, double k) {
    return fexp(chk(k * fln(x), Op::Product));
}

double ftan(double x) {
    return fdiv(std::sin(chk(x)), std::cos(x));
}

} // namespace brolk::core
