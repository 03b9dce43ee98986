#include "pages/messages.h"

#include "pages/registry.h"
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
namespace {

const char* const kMsgSeriesDoesNotGrow =
    "Průtok se přičtením kroku Qp nezvětšuje; řadu průtoků nelze sestavit.";
const char* const kMsgPageDoesNotCompute = "Tato stránka zatím nepočítá.";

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

const char* stepText(Step step) {
    switch (step) {
    case Step::None:
        break;
    case Step::Series:
        return "řada průtoků";
    case Step::Tailwater:
        return "hloubka dolní vody";
    case Step::DesignHead:
        return "návrhová přepadová výška";
    case Step::WeirCoefficient:
        return "součinitel přepadu";
    case Step::Head:
        return "výška přepadu";
    case Step::ChuteEnd:
        return "proudění na konci skluzu";
    case Step::ChuteEndEnergy:
        return "energie na konci skluzu";
    case Step::ChuteEndEnergyAndJet:
        return "energie na konci skluzu a paprsek";
    case Step::Contracted:
        return "kontrahovaná hloubka";
    case Step::ContractedAndJump:
        return "kontrahovaná hloubka a skok";
    case Step::JetContractedAndJump:
        return "paprsek, kontrahovaná hloubka a skok";
    case Step::SequentDepth:
        return "druhá vzájemná hloubka";
    case Step::BasinDepth:
        return "hloubka vývaru";
    case Step::BasinLength:
        return "délka vývaru";
    case Step::DesignValues:
        return "návrhové hodnoty";
    }
    return "";
}

namespace {

// "VMK-OV, výška přepadu, Q = 10,0 m³/s (řádek 5)": the page and where its
// run stood.
std::string placeText(const RunError& e) {
    std::string where = pageEntry(e.page).idText;
    if (e.place.step != Step::None)
        where += std::string(", ") + stepText(e.place.step);
    if (e.place.hasQ)
        where += ", Q = " + core::fmt1(e.place.Q, e.separator) + " m³/s";
    if (e.place.row > 0)
        where += " (řádek " + std::to_string(e.place.row) + ")";
    return where;
}

} // namespace

std::string errorText(const RunError& e) {
    switch (e.code) {
    case RunCode::NotANumber:
        return controlTitle(e.control, e.col, e.row) + ": " + notANumber(e.text);
    case RunCode::NotAWholeNumber:
        return controlTitle(e.control, e.col, e.row) + ": " + notAWholeNumber(e.text);
    case RunCode::SigmaTooLarge:
        return controlTitle(e.control, e.col, e.row) + ": " + kMsgSigmaTooLarge;
    case RunCode::SeriesDoesNotGrow:
        return kMsgSeriesDoesNotGrow;
    case RunCode::Arithmetic:
        return placeText(e) + ": " + faultText(core::CalcError(e.fault, e.op, e.text));
    case RunCode::TooManyRows:
        return tooManyRows(e.number);
    case RunCode::PageDoesNotCompute:
        return kMsgPageDoesNotCompute;
    }
    return kMsgPageDoesNotCompute;
}

std::optional<std::string> errorText(const std::optional<RunError>& e) {
    if (!e)
        return std::nullopt;
    return errorText(*e);
}

} // namespace brolk::pages
