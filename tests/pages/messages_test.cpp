// The user's words for what core reports, each fault by its own text.

#include "pages/messages.h"

#include <gtest/gtest.h>

namespace brolk::pages {
namespace {

TEST(Messages, EveryFaultInCzech) {
    using core::CalcError;
    using core::Fault;
    using core::Op;
    const struct {
        CalcError error;
        const char* text;
    } cases[] = {
        {CalcError(Fault::DivisionByZero, Op::Quotient), "Dělení nulou."},
        {CalcError(Fault::SqrtOfNegative, Op::SquareRoot), "Druhá odmocnina záporného čísla."},
        {CalcError(Fault::LogOfNonPositive, Op::Logarithm),
         "Logaritmus nuly nebo záporného čísla."},
        {CalcError(Fault::Overflow), "Přetečení při výpočtu v pohyblivé řádové čárce."},
        {CalcError(Fault::Invalid, Op::Difference),
         "Neplatná operace při odčítání: výsledek není číslo."},
        {CalcError(Fault::Invalid, Op::Product),
         "Neplatná operace při násobení: výsledek není číslo."},
        {CalcError(Fault::Invalid), "Neplatná operace při výpočtu: výsledek není číslo."},
        {CalcError(Fault::NotANumber, Op::Unnamed, "abc"), "'abc' není platné číslo."},
        {CalcError(Fault::NotAWholeNumber, Op::Unnamed, "1.5"), "'1.5' není platné celé číslo."},
        {CalcError(Fault::SigmaTooLarge), "Součinitel σ musí být menší než 100."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faultText(c.error), c.text) << c.error.what();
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
