#include "files/cp1250.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using brolk::files::fromCp1250;
using brolk::files::toCp1250;

namespace {

const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD

struct Pair {
    const char* utf8;
    const char* cp1250;
};

// Letters of the Czech titles and a few of the punctuation and sign bytes.
const Pair kPairs[] = {
    {"Výpočet měrných křivek", "V\xFDpo\xE8"
                               "et m\xECrn\xFD"
                               "ch k\xF8ivek"},
    {"průtoků", "pr\xF9tok\xF9"},
    {"Součinitelé", "Sou\xE8initel\xE9"},
    {"Zadání rozšíření", "Zad\xE1n\xED roz\x9A\xED\xF8"
                         "en\xED"},
    {"ČŘŠŽŮÝÁÍÉĚŤĎŇ", "\xC8\xD8\x8A\x8E\xD9\xDD\xC1\xCD\xC9\xCC\x8D\xCF\xD2"},
    {"ťďňž", "\x9D\xEF\xF2\x9E"},
    {"€„…‰‹›–—™", "\x80\x84\x85\x89\x8B\x9B\x96\x97\x99"},
    {"\u00A0ˇ˘Ł¤Ą§°±˛ł´µ¶·¸ąş»Ľ˝ľż˙", "\xA0\xA1\xA2\xA3\xA4\xA5\xA7\xB0\xB1\xB2\xB3\xB4\xB5\xB6"
                                      "\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xFF"},
    {"ÄÖÜßäöüőűŐŰ", "\xC4\xD6\xDC\xDF\xE4\xF6\xFC\xF5\xFB\xD5\xDB"},
    {"Q    hd  =1.05\r\n", "Q    hd  =1.05\r\n"},
};

TEST(Cp1250, EncodesAndDecodesTheLettersOfTheCodePage) {
    for (const Pair& p : kPairs) {
        EXPECT_EQ(toCp1250(p.utf8), p.cp1250) << p.utf8;
        EXPECT_EQ(fromCp1250(p.cp1250), p.utf8) << p.utf8;
    }
}

TEST(Cp1250, EveryDefinedByteComesBackAndUndefinedBytesBecomeReplacement) {
    const std::set<int> undefined = {0x81, 0x83, 0x88, 0x90, 0x98};
    std::set<std::string> decoded;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = fromCp1250(byte);
        if (undefined.count(b)) {
            EXPECT_EQ(utf8, kReplacement) << b;
            EXPECT_EQ(toCp1250(utf8), "?") << b;
        } else {
            EXPECT_EQ(toCp1250(utf8), byte) << b;
            EXPECT_TRUE(decoded.insert(utf8).second) << "two bytes decode alike: " << b;
        }
    }
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const Pair cases[] = {
        {"σ=1.05", "?=1.05"},  // Greek letter
        {"a😀b", "a?b"},        // outside the basic plane
        {"ñ¿", "??"},          // Latin letters the code page lacks
        {"\xEF\xBF\xBD", "?"}, // the replacement character itself
        {"a\xFF"
         "b",
         "a?b"},            // not UTF-8 at all
        {"a\xC3", "a?"},    // cut sequence at the end
        {"\xC3(x", "?(x"},  // lead byte without continuation
        {"\xC0\xAF", "??"}, // overlong slash
    };
    for (const Pair& p : cases)
        EXPECT_EQ(toCp1250(p.utf8), p.cp1250) << p.utf8;
    // A surrogate written as UTF-8 is not a character: only question marks.
    const std::string s = toCp1250("x\xED\xA0\x80y");
    EXPECT_EQ(s.front(), 'x');
    EXPECT_EQ(s.back(), 'y');
    EXPECT_EQ(s.find_first_not_of('?', 1), s.size() - 1);
    // NUL is an ASCII character like any other.
    EXPECT_EQ(toCp1250(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(fromCp1250(std::string("a\0b", 3)), std::string("a\0b", 3));
}

} // namespace
