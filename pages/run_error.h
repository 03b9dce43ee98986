#pragma once
// What ended a page run, as a code and the facts its message needs: the
// control it names, the text that could not be read, the fault core reported
// and where the run stood. The words the user reads are made from it only by
// whoever shows it (the window, brolk-cli, the report, the checks' list),
// with errorText() of pages/messages.h; a caller tells a field that is not a
// number from a division by zero by the code, not by the text.

#include "core/numbers.h"
#include "pages/controls.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace brolk::pages {

enum class RunCode : std::uint8_t {
    NotANumber,         // a control's text is not a number (control, col, row; text)
    NotAWholeNumber,    // a control's text is not a whole number (control; text)
    SigmaTooLarge,      // σ of a divergent basin is 100 or more (control)
    SeriesDoesNotGrow,  // adding the step Q_p does not make the discharge larger
    Arithmetic,         // a fault of core (fault, op, text) at the run's place
    TooManyRows,        // a row count above the limit (number)
    PageDoesNotCompute, // a page without a procedure
};

// The step a run computes, as a fault names where it stopped.
enum class Step : std::uint8_t {
    None, // before the first step
    Series,
    Tailwater,
    DesignHead,
    WeirCoefficient,
    Head,
    ChuteEnd,
    ChuteEndEnergy,
    ChuteEndEnergyAndJet,
    Contracted,
    ContractedAndJump,
    JetContractedAndJump,
    SequentDepth,
    BasinDepth,
    BasinLength,
    DesignValues,
};

// Where a run stands: the step it computes and, inside the series or the
// table, the discharge and its data row.
struct RunPlace {
    Step step = Step::None;
    bool hasQ = false;
    double Q = 0;
    int row = -1; // data row (1 …), -1 outside the rows

    bool operator==(const RunPlace&) const = default;
};

struct RunError {
    RunCode code = RunCode::Arithmetic;
    // Arithmetic: the fault as core reported it.
    core::Fault fault = core::Fault::Invalid;
    core::Op op = core::Op::Unnamed;
    // The text that is not a number (NotANumber, NotAWholeNumber, and the
    // subject of a core fault).
    std::string text;
    int number = 0; // TooManyRows: the row count asked for
    // Arithmetic: the page and where its run stood.
    PageId page = PageId::VmkOv;
    RunPlace place;
    // The decimal mark of the run, for the numbers the message names.
    char separator = '.';
    // The control the message names (NotANumber, NotAWholeNumber,
    // SigmaTooLarge) or, on an arithmetic fault, the control that decides it
    // when one does; "" when none. For a grid cell also its column and row.
    std::string control;
    int col = -1;
    int row = -1;

    bool operator==(const RunError&) const = default;
};

// An error told by its code alone.
inline RunError codeError(RunCode code) {
    RunError e;
    e.code = code;
    return e;
}

// The error of a control's text: its code, the control and the text.
inline RunError controlError(RunCode code, std::string control, int col = -1, int row = -1,
                             std::string text = {}) {
    RunError e;
    e.code = code;
    e.control = std::move(control);
    e.col = col;
    e.row = row;
    e.text = std::move(text);
    return e;
}

// Thrown inside a page run to end it with `error`; the run's result keeps it.
class RunStop : public std::exception {
  public:
    explicit RunStop(RunError e) : error(std::move(e)) {}
    const char* what() const noexcept override { return "page run ended with an error"; }
    RunError error;
};

} // namespace brolk::pages
