#include "pages/messages.h"

#include "pages/state.h"

namespace brolk::pages {

const char* const kMsgSeriesStepTooLarge =
    "Příliš velký krok při načítání průtoků při daném rozpětí.";
const char* const kMsgContractions = "Příliš velké kontrakce vzhledem k šířce přelivu!";
const char* const kMsgNoDesignHead =
    "Neadekvátní návrhová přepadová výška vzhledem k šířce přelivu!";
const char* const kMsgSigmaTooLarge = "Součinitel σ musí být menší než 100.";
const char* const kMsgStepNotPositive = "Krok průtoků Qp musí být kladný.";
const char* const kMsgDischargesNotPositive = "Průtoky Qmin a Qmax musí být kladné.";
const char* const kMsgChannelSlopeNotPositive = "Sklon dolního koryta J musí být kladný.";
const char* const kMsgChannelRoughnessNotPositive =
    "Drsnosti dolního koryta nd a ns musí být kladné.";
const char* const kMsgChuteSlopeNotPositive = "Sklon skluzu Js musí být kladný.";
const char* const kMsgChuteRoughnessNotPositive = "Drsnosti skluzu musí být kladné.";
const char* const kMsgSeriesDoesNotGrow =
    "Průtok se přičtením kroku Qp nezvětšuje; řadu průtoků nelze sestavit.";

const char* const kStepSeries = "řada průtoků";
const char* const kStepTailwater = "hloubka dolní vody";
const char* const kStepDesignHead = "návrhová přepadová výška";
const char* const kStepWeirCoefficient = "součinitel přepadu";
const char* const kStepHead = "výška přepadu";
const char* const kStepChuteEnd = "proudění na konci skluzu";
const char* const kStepChuteEndEnergy = "energie na konci skluzu";
const char* const kStepChuteEndEnergyAndJet = "energie na konci skluzu a paprsek";
const char* const kStepContracted = "kontrahovaná hloubka";
const char* const kStepContractedAndJump = "kontrahovaná hloubka a skok";
const char* const kStepJetContractedAndJump = "paprsek, kontrahovaná hloubka a skok";
const char* const kStepSequentDepth = "druhá vzájemná hloubka";
const char* const kStepBasinDepth = "hloubka vývaru";
const char* const kStepBasinLength = "délka vývaru";
const char* const kStepDesignValues = "návrhové hodnoty";
const char* const kMsgPageDoesNotCompute = "Tato stránka zatím nepočítá.";

namespace {

// A result that is not a number, by the operation that gave it.
const char* invalidOperationText(core::Op op) {
    using core::Op;
    switch (op) {
    case Op::Sum:
        return "Neplatná operace při sčítání: výsledek není číslo.";
    case Op::Difference:
        return "Neplatná operace při odčítání: výsledek není číslo.";
    case Op::Product:
        return "Neplatná operace při násobení: výsledek není číslo.";
    case Op::Quotient:
        return "Neplatná operace při dělení: výsledek není číslo.";
    case Op::SquareRoot:
        return "Druhá odmocnina záporného čísla.";
    case Op::Logarithm:
        return "Logaritmus nuly nebo záporného čísla.";
    case Op::Exponential:
        return "Neplatná operace při výpočtu exponenciály: výsledek není číslo.";
    case Op::Sine:
        return "Neplatná operace při výpočtu sinu: výsledek není číslo.";
    case Op::Cosine:
        return "Neplatná operace při výpočtu kosinu: výsledek není číslo.";
    case Op::Unnamed:
        break;
    }
    return "Neplatná operace při výpočtu: výsledek není číslo.";
}

} // namespace

std::string faultText(const core::CalcError& e) {
    using core::Fault;
    switch (e.fault()) {
    case Fault::DivisionByZero:
        return "Dělení nulou.";
    case Fault::SqrtOfNegative:
        return invalidOperationText(core::Op::SquareRoot);
    case Fault::LogOfNonPositive:
        return invalidOperationText(core::Op::Logarithm);
    case Fault::Overflow:
        return "Přetečení při výpočtu v pohyblivé řádové čárce.";
    case Fault::Invalid:
        return invalidOperationText(e.op());
    case Fault::NotANumber:
        return notANumber(e.subject());
    case Fault::NotAWholeNumber:
        return notAWholeNumber(e.subject());
    case Fault::SigmaTooLarge:
        return kMsgSigmaTooLarge;
    }
    return e.what();
}

std::string notANumber(std::string_view text) {
    return "'" + std::string(text) + "' není platné číslo.";
}

std::string notAWholeNumber(std::string_view text) {
    return "'" + std::string(text) + "' není platné celé číslo.";
}

std::string tooManyRows(int n) {
    return "Počet řádků " + std::to_string(n) + " je příliš velký (nejvýše " +
           std::to_string(kMaxRowCount) + ").";
}

} // namespace brolk::pages
