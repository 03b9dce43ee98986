#pragma once
// Texts that take values: the words of a text name its values %1, %2 …
// (%1 to %9, a value may stand twice), and fill puts them in. The keyed
// tables of texts check their words with these when they are compiled.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace brolk::pages::texts {

// The values a text takes: its highest %N.
constexpr std::size_t placeholders(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            n = std::max<std::size_t>(n, static_cast<std::size_t>(text[i + 1] - '0'));
    return n;
}

// Every value of a text stands in it: no %2 without %1.
constexpr bool noGaps(std::string_view text) {
    for (std::size_t k = 1; k <= placeholders(text); ++k) {
        const char mark[] = {'%', static_cast<char>('0' + k)};
        if (text.find(std::string_view(mark, 2)) == std::string_view::npos)
            return false;
    }
    return true;
}

// Whether a table of {key, text} holds one text for every key of Count keys,
// in the order of the keys, none empty, none missing a value.
template <class Entry, std::size_t N>
constexpr bool wellFormed(const Entry (&table)[N], std::size_t count) {
    if (N != count)
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].key) != i || table[i].text.empty() ||
            !noGaps(table[i].text))
            return false;
    return true;
}

// `text` with %1, %2 … replaced by `values`; a %N without its value stays.
// A value is not read again for marks.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace brolk::pages::texts
