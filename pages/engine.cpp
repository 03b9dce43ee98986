/*
 * Runs a page's calculation procedure and carries its output as a list of effects (field texts,
 * grid cells, row counts, reports) rather than writing the state directly. runPage builds a Run
 * over a read-only State. The procedure reads controls through Run and queues effects. A fault
 * becomes a RunError that names the control to blame. The effects either return in the RunResult
 * or go in batches to an EffectSink. EffectApplier is such a sink: it writes them into a State,
 * and the report writer's first error stops it.
 */
#include "pages/engine.h"

#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/run.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace brolk::pages {

// Marks the step the procedure is in and the controls that decide it, clearing any discharge and
// row from the previous step; deciding controls beyond the capacity of deciding_ are dropped,
// unused slots stay null.
void Run::at(Step step, Deciding deciding) {
    place_ = RunPlace{};
    place_.step = step;
    deciding_ = {};
    std::copy_n(deciding.begin(), std::min(deciding.size(), deciding_.size()), deciding_.begin());
}

// Same as the other overload, and also records the discharge and the table row being computed,
// which fault reports in its place.
void Run::at(Step step, double Q, int row, Deciding deciding) {
    at(step, deciding);
    place_.hasQ = true;
    place_.Q = Q;
    place_.row = row;
}

// Turns an arithmetic fault into a RunError with the page, step, discharge and separator, and
// names a control only when exactly one suspect can be found.
RunError Run::fault(const core::CalcError& e) const {
    const PageEntry& entry = pageEntry(page_);
    RunError error;
    error.code = RunCode::Arithmetic;
    error.fault = e.fault();
    error.op = e.op();
    error.text = e.subject();
    error.page = page_;
    error.place = place_;
    error.separator = sep_;

    // The one deciding control whose value is not positive.
    std::string control;
    int found = 0;
    for (const std::string* c : deciding_) {
        double v = 0;
        if (c && !c->empty() && core::tryReadDecimal(state_.field(*c), sep_, v) && v <= 0) {
            ++found;
            control = *c;
        }
    }
    // Two or more non-positive deciding controls leave the error unattributed rather than picking
    // one.
    if (found != 1)
        control.clear();
    int col = -1;
    int row = -1;
    // Tried only when no field was named, a row is being computed and the page has an input grid.
    if (control.empty() && place_.row > 0 && *entry.inputGrid) {
        // A row of the table: its one cell that makes no sense, a discharge
        // that is not positive or a negative depth or velocity.
        int bad = 0;
        for (int c = 0; c < 4; ++c) {
            double v = 0;
            const ShownText text = cell(entry.inputGrid, c, place_.row);
            // Only the first four columns are checked: a negative value anywhere, or a zero
            // discharge in column 0, counts as bad; unreadable cells do not count.
            if (core::tryReadDecimal(text, sep_, v) && (v < 0 || (c == 0 && v == 0))) {
                ++bad;
                col = c;
            }
        }
        // E.g. row 3 with cells "2", "-0.1", "0.5", "1" gives col 1, row 3; two bad cells would
        // give no control and col -1.
        if (bad == 1) {
            control = entry.inputGrid;
            row = place_.row;
        } else {
            col = -1;
        }
    }
    error.control = std::move(control);
    error.col = col;
    error.row = row;
    return error;
}

namespace {

// Reads a control's text; a conversion error is raised again naming the control.
template <class F>
auto named(const std::string& control, int col, int row, F read) -> decltype(read()) {
    try {
        return read();
    } catch (const core::CalcError& e) {
        // Reading a text fails only on a text that is not a (whole) number.
        throw RunStop(controlError(e.fault() == core::Fault::NotAWholeNumber
                                       ? RunCode::NotAWholeNumber
                                       : RunCode::NotANumber,
                                   control, col, row, e.subject()));
    }
}

} // namespace

// Reads a mandatory decimal field; a parse failure stops the run with an error naming the field.
double Run::required(const std::string& field) const {
    return named(field, -1, -1, [&] { return core::readDecimal(state_.field(field), sep_); });
}

double Run::optional(const std::string& field) const {
    return named(field, -1, -1, [&] { return core::readOptional(state_.field(field), sep_); });
}

// Reads a whole-number field; the separator is not passed here.
int Run::whole(const std::string& field) const {
    return named(field, -1, -1, [&] { return core::readWhole(state_.field(field)); });
}

int Run::colCount(const std::string& grid) const {
    auto it = state_.grids.find(grid);
    return it == state_.grids.end() ? 0 : it->second.colCount();
}

// An unknown grid is read as a static empty Grid, so its cell texts are parsed like any other.
double Run::decimalCell(const std::string& grid, int col, int row) const {
    static const Grid kNoGrid;
    auto it = state_.grids.find(grid);
    return decimalCell(grid, it == state_.grids.end() ? kNoGrid : it->second, col, row);
}

double Run::decimalCell(const std::string& grid, const Grid& in, int col, int row) const {
    // A cell already holding a number is returned without parsing its text.
    if (const GridCell* c = in.find(col, row); c && c->isNumber())
        return c->number();
    const ShownText text = in.cell(col, row);
    return named(grid, col, row, [&] { return core::readDecimal(text, sep_); });
}

PageInputs pageInputs(const Inputs& v) {
    PageInputs in;
    in.sigma = v[In::Sigma];
    in.alpha = v[In::Alpha];
    in.beta = v[In::Beta];
    in.phi = v[In::Phi];
    in.eps = v[In::WideningAngle];
    in.delta = v[In::SecondAngle];
    in.nu = v[In::TakeOffAngle];
    in.p = v[In::LipHeight];
    in.b = v[In::BasinWidth];
    in.s = v[In::CrestHeight];
    return in;
}

// Reads the quantities in the order of the spans, so the first unreadable field in that order is
// the one the error names. The Roles entry supplies the field, and the field's table entry chooses
// required, optional or whole reading.
Inputs Run::read(const Roles& f, std::initializer_list<std::span<const In>> order) const {
    Inputs v;
    for (const std::span<const In> part : order) {
        for (const In q : part) {
            const std::string& name = f[q];
            const FieldControl* descr = findField(name);
            if (descr == nullptr)
                throw std::logic_error("a page reads a quantity it has no field for: " + name);
            switch (descr->reading) {
            case core::Reading::Required:
                v[q] = required(name);
                break;
            case core::Reading::Optional:
                v[q] = optional(name);
                break;
            case core::Reading::Whole:
                v[q] = whole(name);
                break;
            }
        }
    }
    return v;
}

// Returns -1 when the state has no entry for the radio group.
int Run::radio(const std::string& group) const {
    auto it = state_.radios.find(group);
    return it == state_.radios.end() ? -1 : it->second;
}

ShownText Run::cell(const std::string& grid, int col, int row) const {
    auto it = state_.grids.find(grid);
    return it == state_.grids.end() ? ShownText() : it->second.cell(col, row);
}

int Run::rowCount(const std::string& grid) const {
    auto it = state_.grids.find(grid);
    return it == state_.grids.end() ? 0 : it->second.rowCount();
}

// Cached by the address of the name, not its text, so callers hit the cache when they pass the
// same string object, such as a Roles member, again and again.
ControlNumber Run::number(const std::string& control) {
    // Most effects of a run go to one grid after another: the last name
    // asked for is kept.
    if (&control != lastControl_) {
        lastNumber_ = controlNumber(control);
        lastControl_ = &control;
    }
    return lastNumber_;
}

void Run::setField(const std::string& field, CellText text) {
    Effect e;
    e.kind = Effect::Kind::Field;
    e.control = number(field);
    e.text = std::move(text);
    result_.effects.push_back(std::move(e));
}

void Run::setCell(const std::string& grid, int col, int row, CellText text) {
    Effect e;
    e.kind = Effect::Kind::Cell;
    e.control = number(grid);
    // The column must fit the 8-bit column of an effect: 0 to 255.
    if (col < 0 || col >= kMaxGridColumns)
        throw std::logic_error("a cell beyond the columns an effect can number");
    e.col = static_cast<std::uint8_t>(col);
    e.row = row;
    e.text = std::move(text);
    result_.effects.push_back(std::move(e));
}

void Run::setRowCount(const std::string& grid, int rows) {
    Effect e;
    e.kind = Effect::Kind::RowCount;
    e.control = number(grid);
    e.row = rows;
    result_.effects.push_back(std::move(e));
}

// The report is shared in result_.reports and the effect carries only its index there in row;
// handOn never removes reports, so the index stays valid after the effect itself is dropped.
void Run::writeReport(Report report) {
    auto file = std::make_shared<const Report>(std::move(report));
    Effect e;
    e.kind = Effect::Kind::Report;
    e.row = static_cast<std::int32_t>(result_.reports.size());
    result_.reports.push_back(std::move(file));
    result_.effects.push_back(std::move(e));
}

// Passes the effects queued since the last call to the sink, then drops the handed-on cells, row
// counts and report effects while keeping field effects in the result. A second call with nothing
// new does nothing.
void Run::handOn() {
    if (!sink_ || handedOn_ == result_.effects.size())
        return;
    std::vector<Effect>& all = result_.effects;
    const auto from = all.begin() + static_cast<std::ptrdiff_t>(handedOn_);
    (*sink_)(std::span<const Effect>(from, all.end()), result_);
    all.erase(std::remove_if(from, all.end(),
                             [](const Effect& e) { return e.kind != Effect::Kind::Field; }),
              all.end());
    handedOn_ = all.size();
}

RunResult runPage(PageId page, const State& state, char separator) {
    return runPage(page, state, separator, nullptr);
}

// With a sink, effects go to it when handOn is called; without one, they all stay in the returned
// result.
RunResult runPage(PageId page, const State& state, char separator, const EffectSink& sink) {
    Run run(state, separator, page, sink ? &sink : nullptr);
    RunResult& r = run.result();
    try {
        // A page with no procedure yields a PageDoesNotCompute error and no effects.
        if (const Procedure procedure = pageEntry(page).procedure)
            procedure(run);
        else
            r.error = codeError(RunCode::PageDoesNotCompute);
    } catch (RunStop& e) {
        r.error = std::move(e.error);
    } catch (const core::CalcError& e) {
        // An arithmetic fault: named with the page, the step and the discharge.
        r.error = run.fault(e);
    }
    // The effects up to the error, or all of them.
    run.handOn();
    // Effects queued before the error are still delivered, so the state shows what was computed up
    // to the fault.
    return std::move(run.result());
}

std::optional<std::string> RunResult::errorText() const {
    return pages::errorText(error);
}

bool pageCalculates(PageId page) {
    return pageEntry(page).procedure != nullptr;
}

// A field effect creates the field entry if it is absent; cell and row-count effects for a grid
// the state lacks are ignored; reports are left to EffectApplier.
void applyEffect(State& s, const Effect& e) {
    switch (e.kind) {
    case Effect::Kind::Field:
        s.fields[e.target()] = e.text.str();
        break;
    case Effect::Kind::Cell: {
        auto it = s.grids.find(e.target());
        if (it != s.grids.end())
            it->second.setCell(e.col, e.row, e.text);
        break;
    }
    case Effect::Kind::RowCount: {
        auto it = s.grids.find(e.target());
        if (it != s.grids.end())
            it->second.setRowCount(e.row);
        break;
    }
    case Effect::Kind::Report:
        break;
    }
}

// Applies a finished result in one go; the returned text is the report writer's error if any, else
// the run's error text.
std::optional<std::string> applyEffects(State& s, const RunResult& run,
                                        const ReportWriter& writeReport) {
    EffectApplier a(s, writeReport);
    a.apply(run.effects, run);
    return a.finish(run);
}

EffectApplier::EffectApplier(State& s, ReportWriter writeReport)
    : s_(s), writeReport_(std::move(writeReport)) {}

// The lambda keeps this, so the applier must outlive every use of the sink.
EffectSink EffectApplier::sink() {
    return [this](std::span<const Effect> effects, const RunResult& run) {
        // Once anything is held, every later batch is held too, so effects are never applied out
        // of run order.
        if (!held_.empty()) {
            held_.insert(held_.end(), effects.begin(), effects.end());
            return;
        }
        // Only a leading stretch of cells is applied at once; from the first other effect on, the
        // batch waits for finish. E.g. [Cell, Cell, RowCount, Cell] applies two cells and holds
        // [RowCount, Cell].
        const auto other = std::find_if(effects.begin(), effects.end(), [](const Effect& e) {
            return e.kind != Effect::Kind::Cell;
        });
        apply(std::span<const Effect>(effects.begin(), other), run);
        held_.assign(other, effects.end());
    };
}

// Must be called after the run to apply what was held; a report error takes precedence over the
// run's own error text.
std::optional<std::string> EffectApplier::finish(const RunResult& run) {
    apply(held_, run);
    // Swapping with an empty vector releases the held capacity, which clear would keep.
    std::vector<Effect>().swap(held_);
    if (reportError_)
        return reportError_;
    return run.errorText();
}

void EffectApplier::apply(std::span<const Effect> effects, const RunResult& run) {
    for (const Effect& e : effects) {
        // A report that could not be written stops the application there.
        if (reportError_)
            return;
        // Without a report writer, report effects are skipped.
        if (e.kind == Effect::Kind::Report) {
            if (writeReport_)
                reportError_ = writeReport_(*run.reports.at(static_cast<std::size_t>(e.row)));
            continue;
        }
        if (e.kind == Effect::Kind::Cell) {
            // The cells of a run come grid after grid: the grid of the last
            // one is kept rather than looked up by name for each of a million
            // cells.
            if (e.control != lastGrid_) {
                const auto it = s_.grids.find(e.target());
                grid_ = it == s_.grids.end() ? nullptr : &it->second;
                lastGrid_ = e.control;
            }
            if (grid_)
                grid_->setCell(e.col, e.row, e.text);
            continue;
        }
        applyEffect(s_, e);
    }
}

} // namespace brolk::pages
