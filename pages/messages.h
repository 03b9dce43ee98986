#pragma once
// The program's messages in the user's words (Czech), each written once: the
// faults core reports, the texts that are not numbers, and the messages the
// pages write into their message fields or end a run with.

#include "core/numbers.h"

#include <string>
#include <string_view>

namespace brolk::pages {

// "Dělení nulou." … for an arithmetic fault; "'x' není platné číslo." for a
// text that is not a number.
std::string faultText(const core::CalcError& e);
std::string notANumber(std::string_view text);
std::string notAWholeNumber(std::string_view text);

// "Počet řádků N je příliš velký (nejvýše …)."
std::string tooManyRows(int n);

// The messages of the VMK pages' message fields and the refusals of σ.
extern const char* const kMsgSeriesStepTooLarge;
extern const char* const kMsgContractions;
extern const char* const kMsgNoDesignHead;
extern const char* const kMsgSigmaTooLarge;
extern const char* const kMsgStepNotPositive;
extern const char* const kMsgDischargesNotPositive;
extern const char* const kMsgChannelSlopeNotPositive;
extern const char* const kMsgChannelRoughnessNotPositive;
extern const char* const kMsgChuteSlopeNotPositive;
extern const char* const kMsgChuteRoughnessNotPositive;
extern const char* const kMsgSeriesDoesNotGrow;

// The steps of a run, as a fault names where it stopped ("VMK-OV, hloubka
// vývaru, Q = 2.0 m³/s (řádek 1)").
extern const char* const kStepSeries;
extern const char* const kStepTailwater;
extern const char* const kStepDesignHead;
extern const char* const kStepWeirCoefficient;
extern const char* const kStepHead;
extern const char* const kStepChuteEnd;
extern const char* const kStepChuteEndEnergy;
extern const char* const kStepChuteEndEnergyAndJet;
extern const char* const kStepContracted;
extern const char* const kStepContractedAndJump;
extern const char* const kStepJetContractedAndJump;
extern const char* const kStepSequentDepth;
extern const char* const kStepBasinDepth;
extern const char* const kStepBasinLength;
extern const char* const kStepDesignValues;

// A page without a procedure.
extern const char* const kMsgPageDoesNotCompute;

} // namespace brolk::pages
