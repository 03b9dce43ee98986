#pragma once
// The program's messages in the user's words (Czech), each written once: the
// faults core reports, the texts that are not numbers, the messages the
// pages write into their message fields, and the text of the error a run
// ended with.

#include "core/numbers.h"
#include "pages/run_error.h"

#include <optional>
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

// The text of the error that ended a run, as the window, brolk-cli and the
// report show it: "VMK-OV, Q_max: '' není platné číslo.", "VMK-OV, výška
// přepadu, Q = 10,0 m³/s (řádek 5): Dělení nulou." The one place where a
// run's error becomes words.
std::string errorText(const RunError& e);
// The same for an error that may be absent.
std::optional<std::string> errorText(const std::optional<RunError>& e);

// The step of a run as a fault names where it stopped ("hloubka vývaru").
const char* stepText(Step step);

} // namespace brolk::pages
