#pragma once
// A page run: from the texts of the page's controls to an ordered list of
// effects, ending with the error that stopped the run, if any.

#include "pages/cell_text.h"
#include "pages/controls.h"
#include "pages/plot.h"
#include "pages/run_error.h"
#include "pages/state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brolk::pages {

// One discharge line of a report file: Q hd hp0 h1 h2 d.
struct ReportLine {
    double q = 0, hd = 0, hp0 = 0, h1 = 0, h2 = 0, d = 0;
};

// A report file as the run leaves it: the header and the discharge lines,
// and, when the run gets that far, "max" and the design line.
struct Report {
    std::string fileName; // "k_VMK_OV.txt", relative to the current directory
    char separator = '.';
    std::vector<ReportLine> lines;
    bool closed = false; // "max" and the design line follow
    ReportLine design;
};

// One change a run makes. Kept small: a table of a million rows gives
// millions of cell effects.
struct Effect {
    enum class Kind : std::uint8_t { Field, Cell, RowCount, Report };
    CellText text;
    // Cell: the row. RowCount: the row count. Report: index into
    // RunResult::reports.
    std::int32_t row = 0;
    std::uint8_t col = 0; // a grid has a few columns (kMaxGridColumns)
    Kind kind = Kind::Field;
    // The field or grid by its number in the control tables (controlNumber).
    ControlNumber control = 0;
    // The name of the field or grid; "" for a report.
    const char* target() const { return kind == Kind::Report ? "" : controlName(control).c_str(); }
};

static_assert(sizeof(Effect) == 24, "an effect per cell of a long table must stay small");

struct RunResult {
    // The effects in order. A run with an EffectSink hands them to the sink
    // instead and keeps here only its Field effects (few), for what reads the
    // fields a run wrote (the design checks).
    std::vector<Effect> effects;
    std::vector<std::shared_ptr<const Report>> reports; // the report effects' files
    // The error that ended the run: its code, and the control it names or,
    // on an arithmetic fault, the control that decides it (error->control).
    std::optional<RunError> error;
    Plot plot; // the computed values behind the grid
    // The control a message of the page (VMK) is about, "" when none.
    std::string messageControl;

    // The text of the error box (errorText), nothing when the run ended well.
    std::optional<std::string> errorText() const;
};

// Receives a run's effects in order, a chunk at a time, on the thread that
// called runPage, while the run goes on: the rows of a long table as each
// chunk of them completes, the rest when the run ends (the effects before an
// error all reach the sink; the error is the result's). `run` is the run as
// it stands: its reports are those the Report effects number.
using EffectSink = std::function<void(std::span<const Effect> effects, const RunResult& run)>;

// Runs the design button of a page on the given state. Pure: the state is
// only read. `separator` is the regional decimal separator.
RunResult runPage(PageId page, const State& state, char separator);
// The same run with its effects handed to `sink` as they come. A long table
// so never holds the effects of all its rows at once. The sink may change
// what the run does not read (the cells of the result grid) while the run
// goes on.
RunResult runPage(PageId page, const State& state, char separator, const EffectSink& sink);
// Whether the page's design button calculates yet.
bool pageCalculates(PageId page);

// Writes a report file; returns the error text when it cannot be written.
using ReportWriter = std::function<std::optional<std::string>(const Report&)>;

// Applies the effects in order. A report that cannot be written stops the
// application there; its error is returned. Otherwise the text of the run's
// own error (if any) is returned. Cells outside a grid are ignored.
std::optional<std::string> applyEffects(State& s, const RunResult& run,
                                        const ReportWriter& writeReport);
// The same without the report step (for callers that handle reports
// themselves or do not want them).
void applyEffect(State& s, const Effect& e);

// Applies the effects of a run with a sink to the state the run reads, as
// they come, with the same outcome as applyEffects on the whole list: the
// cells of a grid at once (a run reads no grid it writes, and the design
// checks read none either); from the first other effect on (a field, a row
// count, a report) everything is held, in order, until `finish`, so that the
// checks between the run and `finish` read the inputs as the run found them.
//     EffectApplier apply(state, writer);
//     RunResult run = runPage(page, state, sep, apply.sink());
//     … checks of run against state …
//     auto error = apply.finish(run);
class EffectApplier {
  public:
    EffectApplier(State& s, ReportWriter writeReport);
    EffectSink sink();
    // Applies what was held; returns what applyEffects returns (a report
    // that could not be written, else the run's own error).
    std::optional<std::string> finish(const RunResult& run);
    // Applies effects of `run` at once, in order (after a report that could
    // not be written, none).
    void apply(std::span<const Effect> effects, const RunResult& run);

  private:
    State& s_;
    ReportWriter writeReport_;
    std::vector<Effect> held_;
    std::optional<std::string> reportError_; // a report that could not be written
    int lastGrid_ = -1;                      // the grid of the last cell, kept found
    Grid* grid_ = nullptr;
};

} // namespace brolk::pages
