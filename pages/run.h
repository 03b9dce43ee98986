#pragma once
// Building blocks of a page run: reading the page's controls and recording
// the effects in order. Every page procedure works through a Run.

#include "core/numbers.h"
#include "pages/engine.h"
#include "pages/run_error.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace brolk::pages {

// The numbers of a page's input quantities as a run read them.
class Inputs {
  public:
    double operator[](In q) const { return v_[static_cast<std::size_t>(q)]; }
    double& operator[](In q) { return v_[static_cast<std::size_t>(q)]; }

  private:
    std::array<double, kInputCount> v_{};
};

// The single quantities of the basin and the inflow as a page read them, by
// their names in the formulas (0 where the page has no such field).
struct PageInputs {
    double sigma = 0; // required submergence
    double alpha = 0; // kinetic-energy coefficient
    double beta = 0;  // momentum coefficient
    double phi = 0;   // velocity coefficient (weir pages)
    double eps = 0;   // widening angles of a divergent basin, rad
    double delta = 0;
    double nu = 0; // take-off angle of the jet, rad
    double p = 0;  // height of the můstek
    double b = 0;  // basin width (ZMK pages)
    double s = 0;  // crest above the downstream bed (ZMK weir pages)
};
PageInputs pageInputs(const Inputs& v);

class Run {
  public:
    Run(const State& state, char separator, PageId page, const EffectSink* sink = nullptr)
        : state_(state), sep_(separator), page_(page), sink_(sink) {}

    char sep() const { return sep_; }
    const State& state() const { return state_; }
    PageId page() const { return page_; }

    // The run enters a step, outside the discharges or for the discharge Q
    // of data row `row` (-1: no row). The controls named (members of the
    // page's Roles, which live as long as the program) may decide a fault:
    // of them, the one whose value alone is not positive is the control the
    // fault is focused on.
    using Deciding = std::initializer_list<const std::string*>;
    void at(Step step, Deciding deciding = {});
    void at(Step step, double Q, int row, Deciding deciding = {});
    const RunPlace& place() const { return place_; }
    // The fault `e` as it happened at the run's place.
    RunError fault(const core::CalcError& e) const;

    // Field readings; a text that is not a number throws RunStop naming the
    // field.
    double required(const std::string& field) const;
    double optional(const std::string& field) const;
    int whole(const std::string& field) const;
    // Reads the fields of the quantities in this order (the parts one after
    // the other), each as its control table says (required, optional, whole
    // number); the first text that is not a number ends the run naming its
    // field. The order is the page's own: it decides which field an error
    // names first.
    Inputs read(const Roles& f, std::initializer_list<std::span<const In>> order) const;
    int radio(const std::string& group) const;
    // Cell text of the state as it was when the run started (input grids).
    ShownText cell(const std::string& grid, int col, int row) const;
    int rowCount(const std::string& grid) const;
    int colCount(const std::string& grid) const;
    // A cell read as a required decimal; a text that is not a number throws
    // RunStop naming the cell.
    double decimalCell(const std::string& grid, int col, int row) const;
    // The same for a cell of the grid `in` (named `grid`) the caller has
    // already found: a number kept in the cell is taken as it is.
    double decimalCell(const std::string& grid, const Grid& in, int col, int row) const;

    // The names given here must live as long as the result: names of the
    // control tables (Roles), as the page procedures use them.
    void setField(const std::string& field, CellText text);
    void setCell(const std::string& grid, int col, int row, CellText text);
    // A word instead of a number ("chyba", "h2<hk") in a cell of a row, and
    // the row (a discharge of the series, a row of the chart) marked so
    // (RowMark).
    template <class Row>
    void setWord(const std::string& grid, int col, int row, const char* word, Row& marked,
                 std::uint8_t mark) {
        setCell(grid, col, row, word);
        marked.marks |= mark;
    }
    void setRowCount(const std::string& grid, int rows);
    void writeReport(Report report);

    std::string f1(double v) const { return core::fmt1(v, sep_); }
    std::string f2(double v) const { return core::fmt2(v, sep_); }
    std::string f3(double v) const { return core::fmt3(v, sep_); }

    RunResult& result() { return result_; }
    // A run with a sink hands the effects made since the last time on to it
    // (keeping the Field effects); without one, nothing happens.
    void handOn();
    bool handsOn() const { return sink_ != nullptr; }

  private:
    // The number of a control for its effect.
    ControlNumber number(const std::string& control);

    const State& state_;
    char sep_;
    PageId page_;
    RunPlace place_;
    std::array<const std::string*, 3> deciding_{};
    RunResult result_;
    const EffectSink* sink_;
    std::size_t handedOn_ = 0; // effects[0, handedOn_): Field effects kept after handing on
    const std::string* lastControl_ = nullptr;
    ControlNumber lastNumber_ = 0;
};

} // namespace brolk::pages
