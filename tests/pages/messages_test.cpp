// The user's words for what core reports, each fault by its own text.

#include "pages/messages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace brolk::pages {
namespace {

// Every fault code core can report has a Czech text of its own, with every
// operation that may give it: the codes are walked over their whole range (a
// code core has no name for is none), so a new fault without a Czech text
// fails here without anyone listing it.
TEST(Messages, EveryFaultInCzech) {
    using core::CalcError;
    using core::Fault;
    using core::Op;
    const std::string unknownCode = CalcError(static_cast<Fault>(255)).what();
    std::set<std::string> faultTexts;
    int codes = 0;
    for (int code = 0; code < 256; ++code) {
        const auto fault = static_cast<Fault>(code);
        if (CalcError(fault).what() == unknownCode)
            continue;
        ++codes;
        EXPECT_EQ(code + 1, codes) << "fault codes follow one another from 0";
        for (int op = 0; op <= static_cast<int>(Op::Cosine); ++op) {
            const CalcError e(fault, static_cast<Op>(op), "x");
            const std::string text = faultText(e);
            SCOPED_TRACE(std::string(e.what()) + ", op " + std::to_string(op));
            ASSERT_FALSE(text.empty());
            EXPECT_NE(text, e.what()) << "the log's English, not a Czech text";
            EXPECT_EQ(text.back(), '.');
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0])) || text[0] == '\'')
                << text;
            if (op == 0)
                faultTexts.insert(text);
        }
    }
    EXPECT_GE(codes, 8);
    // Each fault says what it is: no two share a text.
    EXPECT_EQ(faultTexts.size(), static_cast<std::size_t>(codes));
    // An invalid result names the operation that gave it.
    std::set<std::string> opTexts;
    for (int op = 0; op <= static_cast<int>(Op::Cosine); ++op)
        opTexts.insert(faultText(CalcError(Fault::Invalid, static_cast<Op>(op))));
    EXPECT_EQ(opTexts.size(), static_cast<std::size_t>(Op::Cosine) + 1);
    // A text that is not a number is quoted in its message.
    EXPECT_EQ(faultText(CalcError(Fault::NotANumber, Op::Unnamed, "abc")),
              "'abc' není platné číslo.");
    // The arithmetic of core names the fault it meets.
    try {
        core::fdiv(1, 0);
        FAIL();
    } catch (const CalcError& e) {
        EXPECT_EQ(faultText(e), "Dělení nulou.");
    }
}

} // namespace
} // namespace brolk::pages
