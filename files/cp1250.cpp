#include "files/cp1250.h"

#include <array>

namespace brolk::files {

namespace {

constexpr char32_t kUndefined = 0xFFFD;

// Code points of the bytes 0x80 … 0xFF; 0xFFFD marks the five bytes that the
// code page leaves undefined. Bytes below 0x80 are ASCII.
constexpr std::array<char32_t, 128> kHigh = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The byte of code point c, or 0 when the code page has none.
unsigned char byteOf(char32_t c) {
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c == kUndefined)
        return 0;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// Decodes one UTF-8 sequence at `pos`; on a malformed sequence returns false
// and advances past the first byte only, so each bad byte becomes one '?'.
bool nextCodePoint(std::string_view s, std::size_t& pos, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        out = b0;
        ++pos;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return false;
    }
    if (pos + static_cast<std::size_t>(len) > s.size()) {
        ++pos;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += static_cast<std::size_t>(len);
    out = c;
    return true;
}

} // namespace

std::string toCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // A run of ASCII (the whole line of a table's numbers) is its own bytes.
        const std::size_t ascii = pos;
        while (pos < utf8.size() && static_cast<unsigned char>(utf8[pos]) < 0x80)
            ++pos;
        out.append(utf8.substr(ascii, pos - ascii));
        if (pos == utf8.size())
            break;
        char32_t c = 0;
        const bool ok = nextCodePoint(utf8, pos, c);
        const unsigned char b = ok ? byteOf(c) : 0;
        // NUL is ASCII and kept; 0 from byteOf otherwise means "no byte".
        if (ok && (b != 0 || c == 0))
            out += static_cast<char>(b);
        else
            out += '?';
    }
    return out;
}

std::string fromCp1250(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            appendUtf8(out, kHigh[b - 0x80]);
    }
    return out;
}

} // namespace brolk::files

namespace brolk::files {

std::string charactersOutsideCp1250(std::string_view utf8) {
    std::string lost;
    std::u32string seen;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) { // ASCII, its own byte
            ++pos;
            continue;
        }
        char32_t c = 0;
        const bool ok = nextCodePoint(utf8, pos, c);
        if (ok && (c == 0 || byteOf(c) != 0))
            continue;
        if (!ok)
            c = kUndefined;
        if (seen.find(c) != std::u32string::npos)
            continue;
        seen += c;
        appendUtf8(lost, c);
    }
    return lost;
}

bool isUtf8(std::string_view text) {
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < text.size())
        if (!nextCodePoint(text, pos, c))
            return false;
    return true;
}

std::string asValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        char32_t c = 0;
        if (nextCodePoint(text, pos, c))
            out.append(text.substr(start, pos - start));
        else
            appendUtf8(out, kUndefined);
    }
    return out;
}

} // namespace brolk::files

namespace brolk::files {

std::string displayName(std::string_view path) {
    return isUtf8(path) ? std::string(path) : fromCp1250(path);
}

} // namespace brolk::files
