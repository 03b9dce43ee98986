#include "pages/checks.h"

#include "core/jump.h"
#include "core/numbers.h"
#include "core/weir.h"
#include "pages/check_texts.h"
#include "pages/limits.h"
#include "pages/messages.h"
#include "pages/registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <utility>

namespace brolk::pages {

using T = CheckText;

const char* severityWord(Severity s) {
    switch (s) {
    case Severity::Error:
        return checkWords(T::SeverityError).data();
    case Severity::Warning:
        return checkWords(T::SeverityWarning).data();
    case Severity::Note:
        return checkWords(T::SeverityNote).data();
    }
    return "";
}

namespace {

using core::kG;
namespace L = limits;

// A depth or an energy head above this is no result for a small structure.
constexpr double kMaxSensible = 1000;
// Rows a finding names one by one; beyond them it names ranges of rows.
constexpr std::size_t kRowsNamed = 5;
constexpr std::size_t kRangesNamed = 8;

// The sections of the manual the findings link to.
constexpr const char* kAnchorInputs = "k-vstupy";
constexpr const char* kAnchorSigma = "k-sigma";
constexpr const char* kAnchorResults = "k-vysledky";
constexpr const char* kAnchorLimits = "k-meze";
constexpr const char* kAnchorJump = "k-skok";
constexpr const char* kAnchorLip = "k-mustek";
constexpr const char* kAnchorVelocity = "k-v1";
constexpr const char* kAnchorFlare = "k-eps";

// The symbol of a field as a text names it: "s₁", "Qmax".
std::string symbolOf(const std::string& field) {
    const FieldControl* descr = findField(field);
    return descr ? textSymbol(descr->symbol) : field;
}

// Fr = q1/√(g·h1³) of the contracted depth h1 with q1 = Q/b1, for a row whose
// jump formed; by default at d = 0.
std::optional<double> froudeOf(const PlotRow& r, const Measured& depth) {
    if (!depth || !r.b1 || !(*depth > 0) || !(*r.b1 > 0))
        return std::nullopt;
    const double q1 = r.Q / *r.b1;
    const double h1 = *depth;
    const double fr = std::sqrt(q1 * q1 / (kG * h1 * h1 * h1));
    // The run's own relations are evaluated in other forms: where this one
    // leaves the range of the numbers, there is no Froude number to show.
    if (!std::isfinite(fr))
        return std::nullopt;
    return fr;
}
std::optional<double> froude(const PlotRow& r) {
    if (!r.h2 || !(*r.h2 > 0))
        return std::nullopt;
    return froudeOf(r, r.h1);
}

// The velocity entering the basin v1 = q1/h1 at d = 0.
std::optional<double> inflowVelocity(const PlotRow& r) {
    if (!r.h1 || !r.b1 || !r.h2 || !(*r.h1 > 0) || !(*r.b1 > 0) || !(*r.h2 > 0))
        return std::nullopt;
    const double v = r.Q / *r.b1 / *r.h1;
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Whether a cell text reads as a positive number, seen without reading it:
// a short text of no sign and no exponent with a digit 1–9 in it. (A text
// that is no number at all ends the run, which says so.)
bool plainlyPositive(std::string_view t) {
    if (t.size() > 16)
        return false;
    bool nonzero = false;
    for (char c : t) {
        if (c == '-' || c == 'e' || c == 'E')
            return false;
        nonzero = nonzero || (c >= '1' && c <= '9');
    }
    return nonzero;
}

// The rows a finding is about, in increasing order, as a text names them:
// the first few with their discharges, the first ranges of consecutive rows,
// the least and the greatest discharge. A table of a million rows keeps no
// more.
struct Rows {
    std::size_t count = 0;
    int firstRow = -1;
    std::vector<std::pair<int, double>> named; // the first kRowsNamed + 1 rows
    std::vector<std::pair<int, int>> ranges;   // the first kRangesNamed + 1 ranges
    double qLo = 0, qHi = 0;

    void add(int row, double q) {
        if (count == 0) {
            firstRow = row;
            qLo = qHi = q;
        }
        ++count;
        qLo = std::min(qLo, q);
        qHi = std::max(qHi, q);
        if (named.size() <= kRowsNamed)
            named.emplace_back(row, q);
        if (!ranges.empty() && ranges.back().second + 1 == row)
            ranges.back().second = row;
        else if (ranges.size() <= kRangesNamed)
            ranges.emplace_back(row, row);
    }
    void add(const PlotRow& r) { add(r.row, r.Q); }
    bool empty() const { return count == 0; }
};

// Rows with the least and the greatest of a value.
struct Spread {
    Rows rows;
    double lo = 0, hi = 0;
    void add(const PlotRow& r, double v) {
        if (rows.empty())
            lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        rows.add(r);
    }
};

// What every check reads: the page, its inputs, the run, and the way numbers
// are written.
struct Context {
    const PageEntry& entry;
    const Roles& f;
    const State& in;
    const RunResult& run;
    char sep;

    bool computed() const { return entry.rating == Rating::Computed; }
    bool divergent() const { return entry.basin == Basin::Divergent; }
    bool chute() const { return entry.inflow == Inflow::Chute; }

    // A number the user typed, as short as it reads.
    std::string typed(double v) const { return core::formatShortest(v, sep); }
    // A computed number as the grid writes it, or to three digits with its
    // power of ten when it is huge ("7,61·10²⁶").
    std::string shown(double v) const {
        if (std::fabs(v) < 1e6)
            return core::fmt2(v, sep);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2e", v); // "7.61e+26"
        const std::string text = buf;
        const auto e = text.find('e');
        static const char* const kSuper[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
        std::string power;
        for (char c : text.substr(e + 2))
            if (c >= '0' && c <= '9' && !(power.empty() && c == '0'))
                power += kSuper[c - '0'];
        return core::fmt2(std::strtod(text.substr(0, e).c_str(), nullptr), sep) + "·10" + power;
    }
    std::string flow(double Q) const { return checkText<T::Discharge>(core::fmt1(Q, sep)); }
    // A range of values; one value when its ends read the same.
    std::string range(double lo, double hi, int decimals, const std::string& unit = "") const {
        const std::string a = core::formatFixed(lo, decimals, sep);
        const std::string b = core::formatFixed(hi, decimals, sep);
        return (a == b ? a : checkText<T::Range>(a, b)) + unit;
    }

    // The number of a field as the page reads it: an optional field that is
    // empty is 0; a text that is not a number gives none (the run says so).
    std::optional<double> value(const std::string& field) const {
        if (field.empty())
            return std::nullopt;
        const FieldControl* descr = findField(field);
        const std::string& text = in.field(field);
        if (descr && descr->reading == core::Reading::Optional && text.empty())
            return 0.0;
        double v = 0;
        if (!core::tryReadDecimal(text, sep, v))
            return std::nullopt;
        return v;
    }

    // "Řádek 3 (Q = 10,0 m³/s)", "Řádky 2 (Q = 4,0 m³/s), 5 (Q = 10,0 m³/s)",
    // "Řádky 1–31 (Q = 2,0 až 50,0 m³/s)".
    std::string rowsText(const Rows& r) const {
        if (r.count == 1)
            return checkText<T::RowOne>(std::to_string(r.firstRow), flow(r.qLo));
        std::string s;
        if (r.count <= kRowsNamed) {
            for (std::size_t i = 0; i < r.named.size(); ++i)
                s += (i ? ", " : "") + checkText<T::RowWithQ>(std::to_string(r.named[i].first),
                                                              flow(r.named[i].second));
            return checkText<T::RowsFew>(s);
        }
        for (std::size_t i = 0; i < r.ranges.size() && i < kRangesNamed; ++i) {
            s += (i ? ", " : "") + std::to_string(r.ranges[i].first);
            if (r.ranges[i].second > r.ranges[i].first)
                s += "–" + std::to_string(r.ranges[i].second);
        }
        if (r.ranges.size() > kRangesNamed)
            s = checkText<T::RowsMore>(s);
        return checkText<T::RowsSpan>(s, checkText<T::Discharge>(range(r.qLo, r.qHi, 1)));
    }

    // The text the run last wrote into a field, nullptr when it wrote none.
    const CellText* written(const std::string& field) const {
        if (field.empty())
            return nullptr;
        const CellText* t = nullptr;
        for (const Effect& e : run.effects)
            if (e.kind == Effect::Kind::Field && field == e.target())
                t = &e.text;
        return t;
    }
    bool messageLeft() const {
        const CellText* m = written(f.message);
        return m && !m->empty();
    }
    // The design row of a VMK page, nullptr when it has none.
    const PlotRow* designRow() const {
        const Plot& p = run.plot;
        if (p.design >= 0 && p.design < static_cast<int>(p.rows.size()))
            return &p.rows[static_cast<std::size_t>(p.design)];
        return nullptr;
    }
};

// The results whose rows a check names: each depth or head with the side
// it must not leave (below zero, else above kMaxSensible).
struct Bound {
    CheckText symbol;
    Measured PlotRow::*member;
    bool below;
};
constexpr Bound kBounds[] = {
    {T::DepthHd, &PlotRow::hd, true},         {T::DepthH1, &PlotRow::h1, true},
    {T::DepthH2, &PlotRow::h2, true},         {T::DepthD, &PlotRow::d, true},
    {T::DepthH1InBasin, &PlotRow::h1d, true}, {T::DepthH2InBasin, &PlotRow::h2d, true},
    {T::DepthHd, &PlotRow::hd, false},        {T::DepthH0, &PlotRow::h0, false},
    {T::DepthH1, &PlotRow::h1, false},        {T::DepthH2, &PlotRow::h2, false},
    {T::DepthD, &PlotRow::d, false}};

// Rows that show a word instead of a result: what it means, what to do.
struct MarkedRows {
    std::uint8_t mark;
    CheckText text;
    CheckText action;
};
constexpr MarkedRows kRowMarks[] = {
    {RowMark::Failed, T::RowFailed, T::ActRowFailed},
    {RowMark::BelowCritical, T::RowNoJump, T::ActRowNoJump},
    {RowMark::SearchAbandoned, T::RowSearchAbandoned, T::ActRowSearchAbandoned}};

// What one pass over the rows gathers for the checks of the results.
struct ResultRows {
    std::array<Rows, std::size(kBounds)> beyond;
    std::array<double, std::size(kBounds)> worst{};
    Rows drowned;
    std::array<Rows, std::size(kRowMarks)> marked;
};

struct Checker : Context {
    std::vector<Finding> out;
    // What the findings being added ask for and the manual's section on them,
    // unless a finding says otherwise.
    std::string action;
    std::string anchor;

    void family(std::string act, std::string section) {
        action = std::move(act);
        anchor = std::move(section);
    }
    void add(Severity s, const std::string& field, int row, std::string text,
             std::string act = std::string()) {
        out.push_back(
            {s, field, row, std::move(text), act.empty() ? action : std::move(act), anchor});
    }
    // One finding for rows: "Řádky …: text".
    void addRows(Severity s, const Rows& r, const std::string& text,
                 const std::string& field = std::string(), std::string act = std::string()) {
        if (!r.empty())
            add(s, field, r.firstRow, rowsText(r) + ": " + text, std::move(act));
    }

    // ---- Inputs ------------------------------------------------------------

    void inputs() {
        series();
        submergence();
        coefficients();
        family(checkText<T::ActFixInputs>(), kAnchorInputs);
        geometry();
        angles();
        if (!computed())
            tableRows();
    }

    void series() {
        if (!computed())
            return;
        family(checkText<T::ActSwapSeries>(), kAnchorInputs);
        const auto qMin = value(f.qmin);
        const auto qMax = value(f.qmax);
        if (qMin && qMax && *qMin > 0 && *qMax > 0 && *qMin > *qMax)
            add(Severity::Warning, f.qmin, -1,
                checkText<T::QminAboveQmax>(typed(*qMin), typed(*qMax)));
    }

    // σ: below 1 the jump need not stay in the basin; the usual margin is
    // 1.05 to 1.20.
    void submergence() {
        const auto sigma = value(f.sigma);
        if (!sigma)
            return;
        family("", kAnchorSigma);
        const std::string least = core::fmt2(L::kSigmaMargin, sep);
        const std::string margin = checkText<T::Range>(least, core::fmt2(L::kSigmaUsual, sep));
        if (*sigma < L::kSigmaLeast)
            add(Severity::Warning, f.sigma, -1,
                checkText<T::SigmaBelowLeast>(typed(*sigma), typed(L::kSigmaLeast)),
                checkText<T::ActSigmaRaise>(least, margin));
        else if (*sigma < L::kSigmaMargin)
            add(Severity::Note, f.sigma, -1, checkText<T::SigmaBelowMargin>(typed(*sigma), margin),
                checkText<T::ActSigmaMargin>(margin));
        // A divergent page refuses σ of 100 or more itself.
        else if (*sigma > L::kSigmaHigh && !(divergent() && *sigma >= 100))
            add(Severity::Note, f.sigma, -1,
                checkText<T::SigmaHigh>(typed(*sigma), typed(L::kSigmaHigh)),
                checkText<T::ActSigmaHigh>());
    }

    // φ, α, β: values outside their physical range are errors; unusually high
    // α and β warnings. No formula of a divergent basin uses β.
    void coefficients() {
        family("", kAnchorInputs);
        if (const auto phi = value(f.phi); phi && (!(*phi > 0) || *phi > L::kPhiMost))
            add(Severity::Error, f.phi, -1, checkText<T::PhiOutside>(typed(*phi)),
                checkText<T::ActPhi>());
        auto coefficient = [&](const std::string& field, std::string_view name, double least,
                               double most) {
            const auto v = value(field);
            if (!v)
                return;
            const std::string symbol = symbolOf(field);
            if (*v < least)
                add(Severity::Error, field, -1,
                    checkText<T::CoefficientBelow>(symbol, typed(*v), typed(least), name),
                    checkText<T::ActCoefficientBelow>(symbol, typed(least)));
            else if (*v > most)
                add(Severity::Warning, field, -1,
                    checkText<T::CoefficientAbove>(symbol, typed(*v), typed(most), name),
                    checkText<T::ActCoefficientAbove>(symbol));
        };
        coefficient(f.alpha, checkWords(T::CoriolisNumber), L::kAlphaLeast, L::kAlphaMost);
        if (!divergent())
            coefficient(f.beta, checkWords(T::BoussinesqNumber), L::kBetaLeast, L::kBetaMost);
    }

    // Widths, heights, side slopes and contractions.
    void geometry() {
        auto negative = [&](const std::string& field, CheckText what) {
            if (const auto v = value(field); v && *v < 0)
                add(Severity::Error, field, -1,
                    checkText<T::Negative>(symbolOf(field), typed(*v), checkWords(what)));
        };
        auto positive = [&](const std::string& field) {
            if (const auto v = value(field); v && *v == 0)
                add(Severity::Error, field, -1, checkText<T::ZeroWidth>(symbolOf(field)));
            else
                negative(field, T::WordWidth);
        };
        // A channel's bottom width may be 0 where its sides slope (a triangle).
        auto channel = [&](const std::string& width, const std::string& slope) {
            const auto b = value(width);
            const auto m = value(slope);
            if (b && *b == 0 && m && *m == 0)
                add(Severity::Error, width, -1,
                    checkText<T::NoChannelSection>(symbolOf(width), symbolOf(slope)));
            else
                negative(width, T::WordWidth);
            if (m && *m < 0)
                add(Severity::Error, slope, -1,
                    checkText<T::NegativeSlope>(symbolOf(slope), typed(*m)));
        };
        if (computed())
            channel(f.bd, f.md);
        if (!chute()) {
            if (computed()) {
                channel(f.bh, f.mh);
                positive(f.structureWidth);
                positive(f.clearWidth);
                negative(f.s1, T::WordHeight);
                contractions();
            }
            negative(f.s, T::WordHeight);
        } else {
            // The chute's width is the basin's width at the můstek.
            positive(f.bh);
            negative(f.p, T::WordHeight);
        }
        positive(f.b);
    }

    void contractions() {
        // With bh = bp = Bp and mh = 0 the page empties them and uses none.
        const auto bh = value(f.bh), bp = value(f.clearWidth), Bp = value(f.structureWidth),
                   mh = value(f.mh);
        if (bh && bp && Bp && mh && core::noContraction(*bh, *bp, *Bp, *mh))
            return;
        for (int i = 0; i < 5; ++i) {
            for (const std::string* field : {&f.nk[i], &f.zeta[i]}) {
                if (const auto v = value(*field); v && *v < 0)
                    add(Severity::Error, *field, -1,
                        checkText<T::NegativeContraction>(symbolOf(*field), typed(*v)));
            }
        }
    }

    // The angles are in radians; a value that reads as degrees most likely
    // is meant so.
    void angles() {
        constexpr double kQuarter = std::numbers::pi / 4;
        constexpr double kHalf = std::numbers::pi / 2;
        auto check = [&](const std::string& field, double lo, double hi, const std::string& range) {
            const auto v = value(field);
            if (!v || (*v >= lo && *v <= hi))
                return;
            if (std::fabs(*v) >= 1 && std::fabs(*v) <= 90)
                add(Severity::Warning, field, -1,
                    checkText<T::AngleInDegrees>(symbolOf(field), typed(*v), range,
                                                 core::fmt3(*v * std::numbers::pi / 180, sep)),
                    checkText<T::ActAngleUnits>());
            else
                add(Severity::Warning, field, -1,
                    checkText<T::AngleOutside>(symbolOf(field), typed(*v), range),
                    checkText<T::ActAngleRange>(range));
        };
        const std::string quarter = checkText<T::AngleRangeQuarter>(core::fmt3(kQuarter, sep));
        const std::string half = checkText<T::AngleRangeHalf>(core::fmt3(kHalf, sep));
        check(f.eps, 0, kQuarter, quarter);
        check(f.delta, 0, kQuarter, quarter);
        check(f.nu, -kHalf, kHalf, half);
    }

    // The rows of the input table the run computes, as numbers.
    void tableRows() {
        family(checkText<T::ActFixTableRow>(), kAnchorInputs);
        const auto n = value(f.rows);
        const auto it = in.grids.find(f.inputGrid);
        if (!n || it == in.grids.end())
            return;
        const Grid& g = it->second;
        const int last = std::min(static_cast<int>(*n), g.rowCount() - 1);
        std::array<Rows, 4> bad;
        for (int r = 1; r <= last; ++r)
            badCells(g, r, bad);
        const CheckText what[] = {T::CellQ, T::CellHd, T::CellH, T::CellVp};
        for (int c = 0; c < 4; ++c)
            addRows(Severity::Error, bad[c], checkText<T::RowNotComputable>(checkWords(what[c])),
                    f.inputGrid);
    }

    // Adds row `r` of the input table to `bad` of each of its cells Q, hd,
    // h, vp that the row cannot be computed with, when all four are filled.
    void badCells(const Grid& g, int r, std::array<Rows, 4>& bad) const {
        const GridCell* cells[4] = {};
        for (int c = 0; c < 4; ++c) {
            cells[c] = g.find(c, r);
            if (!cells[c] || cells[c]->empty())
                return;
        }
        // Q, hd and h must be positive, vp not negative. Most cells are
        // plainly so, and are not read again; a cell opened from a project
        // holds its number.
        double v[4] = {};
        bool read[4] = {};
        auto number = [&](int c) {
            if (!read[c]) {
                if (cells[c]->isNumber()) {
                    v[c] = cells[c]->number();
                    read[c] = true;
                } else {
                    read[c] = core::tryReadDecimal(cells[c]->text(), sep, v[c]);
                }
            }
            return read[c];
        };
        for (int c = 0; c < 4; ++c) {
            const std::string_view text = cells[c]->text();
            const bool plain = cells[c]->isNumber() ? false
                               : c == 3             ? text.find('-') == std::string_view::npos
                                                    : plainlyPositive(text);
            if (plain || !number(c))
                continue;
            if ((c == 3 ? v[c] < 0 : !(v[c] > 0)) && number(0))
                bad[c].add(r, v[0]);
        }
    }

    // ---- The run ---------------------------------------------------------

    // What ended the run or what the page refused, and a ZMK run that
    // computed nothing.
    void runFaults() {
        stops();
        seriesSteps();
        noRows();
    }

    // The fault that ended the run, the page's message.
    void stops() {
        family(checkText<T::ActRunMessage>(), kAnchorResults);
        if (run.error)
            add(Severity::Error, run.error->control, run.error->row, *run.errorText());
        if (messageLeft())
            add(Severity::Error, run.messageControl.empty() ? f.message : run.messageControl, -1,
                checkText<T::RunRefused>(written(f.message)->str()));
    }

    // The page's "Příliš velký krok…" stands also for a step far too small:
    // what the limit is and what to change.
    void seriesSteps() {
        const CellText* m = written(f.message);
        if (!computed() || !m || m->str() != kMsgSeriesStepTooLarge)
            return;
        const auto qmin = value(f.qmin);
        const auto qmax = value(f.qmax);
        const auto qp = value(f.qp);
        if (!qmin || !qmax || !qp || !(*qp > 0))
            return;
        const double span = *qmax - *qmin;
        const double r = span / *qp;
        const std::string steps =
            std::isfinite(r) ? shown(r) : std::string(checkWords(T::ManyPowersOf));
        add(Severity::Error, f.qp, -1, checkText<T::SeriesSteps>(steps, shown(span / 30)));
    }

    // A ZMK run that computed no row: no row of the table holds all four
    // values (Q, hd, h, vp), or the row count is 0 or below.
    void noRows() {
        if (computed() || run.error || f.rows.empty() || f.inputGrid.empty() ||
            !run.plot.rows.empty())
            return;
        int n = 0;
        if (!core::tryReadWhole(in.field(f.rows), n))
            return;
        const auto grid = in.grids.find(f.inputGrid);
        if (grid != in.grids.end())
            for (int i = 1; i <= n && i < grid->second.rowCount(); ++i) {
                bool complete = true;
                for (int j = 0; j < 4 && complete; ++j)
                    complete = !core::trimSpaces(grid->second.cell(j, i).str()).empty();
                if (complete)
                    return;
            }
        const std::string count = std::to_string(n);
        add(Severity::Error, f.rows, -1,
            n <= 0 ? checkText<T::NoRowsCount>(count) : checkText<T::NoRowsComplete>(count));
    }

    // Depths below zero, depths and heads beyond any structure, a drowned
    // weir, rows that show a word instead of a result, a VMK page that wrote
    // no design values.
    void results() {
        family(checkText<T::ActResults>(), kAnchorResults);
        const std::optional<double> crest = chute() ? std::nullopt : value(f.s);
        const ResultRows rows = gatherResults(crest);
        implausibleDepths(rows);
        if (crest)
            addRows(Severity::Warning, rows.drowned,
                    computed() ? checkText<T::WeirDrownedNoJump>(typed(*crest))
                               : checkText<T::WeirDrowned>(typed(*crest)),
                    "", checkText<T::ActWeirDrowned>());
        markedRows(rows);
        // A VMK page that wrote no outputs leaves them empty.
        if (computed() && run.plot.design < 0 && !messageLeft())
            add(Severity::Warning, f.d, -1, checkText<T::NoDesignValues>(),
                checkText<T::ActRunAgain>());
    }

    // One pass over the rows of a table of up to a million: each test
    // gathers its rows. Below a weir (`crest`) a tailwater above the crest
    // drowns it.
    ResultRows gatherResults(std::optional<double> crest) const {
        ResultRows g;
        for (const PlotRow& row : run.plot.rows) {
            for (std::size_t i = 0; i < std::size(kBounds); ++i) {
                const Bound& b = kBounds[i];
                // A ZMK row's tailwater is an input, checked as such.
                if (b.member == &PlotRow::hd && !computed())
                    continue;
                const Measured& m = row.*b.member;
                if (!m || !(b.below ? *m < 0 : *m > kMaxSensible))
                    continue;
                g.worst[i] = b.below ? std::min(g.worst[i], *m) : std::max(g.worst[i], *m);
                g.beyond[i].add(row);
            }
            if (crest && row.hd && *row.hd > *crest)
                g.drowned.add(row);
            for (std::size_t i = 0; i < std::size(kRowMarks); ++i)
                if (row.marked(kRowMarks[i].mark))
                    g.marked[i].add(row);
        }
        return g;
    }

    void implausibleDepths(const ResultRows& g) {
        for (std::size_t i = 0; i < std::size(kBounds); ++i) {
            const std::string_view symbol = checkWords(kBounds[i].symbol);
            const std::string worst = shown(g.worst[i]);
            addRows(Severity::Error, g.beyond[i],
                    kBounds[i].below
                        ? checkText<T::NegativeDepth>(symbol, worst)
                        : checkText<T::BeyondSensible>(symbol, worst, typed(kMaxSensible)));
        }
    }

    void markedRows(const ResultRows& g) {
        for (std::size_t i = 0; i < std::size(kRowMarks); ++i)
            addRows(Severity::Warning, g.marked[i], std::string(checkWords(kRowMarks[i].text)), "",
                    std::string(checkWords(kRowMarks[i].action)));
    }

    // Calls `fn` with the rows a check of the design concerns: a VMK page's
    // design row, every row of a ZMK page.
    template <class F> void forDesignRows(F fn) const {
        if (!computed()) {
            for (const PlotRow& r : run.plot.rows)
                fn(r);
        } else if (const PlotRow* r = designRow()) {
            fn(*r);
        }
    }

    // A check of the design rows: `test` gives the value of a row that the
    // finding concerns, `says` the finding with the values as text. On a VMK
    // page one finding for the design row on its output field, with the
    // value; on a ZMK page one for every row concerned, with the range of the
    // values.
    template <class Test, class Says>
    void check(Severity severity, const std::string& field, Test test, Says says, int decimals = 2,
               const std::string& unit = "") {
        Spread s;
        forDesignRows([&](const PlotRow& row) {
            const std::optional<double> v = test(row);
            if (!v)
                return;
            if (computed())
                add(severity, field, row.row, says(range(*v, *v, decimals, unit)));
            else
                s.add(row, *v);
        });
        addRows(severity, s.rows, says(range(s.lo, s.hi, decimals, unit)));
    }

    // ---- Method limits -------------------------------------------------------

    // The divergent relations hold for Fr₁ up to 35 and a narrow inflow.
    void methodLimits() {
        if (!divergent())
            return;
        const std::string fr1 = typed(L::kDivergentFr1);
        family(checkText<T::ActFr1>(), kAnchorLimits);
        check(
            Severity::Warning, f.fr1,
            [](const PlotRow& r) {
                return r.Fr1 && *r.Fr1 > L::kDivergentFr1 ? r.Fr1 : std::nullopt;
            },
            [&](const std::string& v) { return checkText<T::Fr1Over>(v, fr1); });
        const std::string b1h1 = typed(L::kDivergentB1H1);
        family(checkText<T::ActNarrow>(b1h1), kAnchorLimits);
        check(
            Severity::Warning, f.bh1,
            [](const PlotRow& r) {
                return r.bh1 && *r.bh1 >= L::kDivergentB1H1 ? r.bh1 : std::nullopt;
            },
            [&](const std::string& v) { return checkText<T::InflowNotNarrow>(v, b1h1); });
    }

    // ---- The jump ----------------------------------------------------------

    // A class of jumps by their Froude number: its finding and what to do.
    struct Band {
        bool (*holds)(double fr);
        Severity severity;
        std::string kind;
        std::string act;
    };

    // The jump by the Froude number of its contracted depth at d = 0, as
    // stilling basins are classified (USBR Engineering Monograph 25), on
    // every discharge or row; weak and steady jumps need no word.
    void jumpClasses() {
        family("", kAnchorJump);
        const Band bands[] = {
            {[](double fr) { return fr < L::kUndular; }, Severity::Note,
             checkText<T::JumpUndular>(typed(L::kUndular)), checkText<T::ActUndular>()},
            {[](double fr) { return fr >= L::kWeak && fr < L::kOscillating; }, Severity::Warning,
             divergent()
                 ? checkText<T::JumpOscillatingDivergent>(typed(L::kWeak), typed(L::kOscillating))
                 : checkText<T::JumpOscillating>(typed(L::kWeak), typed(L::kOscillating)),
             checkText<T::ActOscillating>(typed(L::kWeak), typed(L::kOscillating))},
            {[](double fr) { return fr > L::kStrong; }, Severity::Note,
             checkText<T::JumpStrong>(typed(L::kStrong)),
             checkText<T::ActStrong>(typed(L::kBaffleVelocity))},
        };
        std::array<Spread, std::size(bands)> found;
        for (const PlotRow& r : run.plot.rows) {
            const auto v = froude(r);
            if (!v)
                continue;
            for (std::size_t i = 0; i < std::size(bands); ++i)
                if (bands[i].holds(*v))
                    found[i].add(r, *v);
        }
        for (std::size_t i = 0; i < std::size(bands); ++i)
            addRows(bands[i].severity, found[i].rows,
                    checkText<T::JumpClass>(range(found[i].lo, found[i].hi, 2), bands[i].kind),
                    computed() ? f.h1 : std::string(), bands[i].act);
    }

    // The jump in the basin as built.
    void basinJump() {
        family(checkText<T::ActBasinJump>(), kAnchorJump);
        if (computed()) {
            const CellText* typ1 = written(f.typ1);
            if (typ1 && *typ1 == "oddaleny")
                forDesignRows([&](const PlotRow& row) {
                    add(Severity::Warning, f.typ1, row.row,
                        checkText<T::JumpDriftedDesign>(symbolOf(f.typ1)));
                });
            return;
        }
        check(
            Severity::Warning, "",
            [](const PlotRow& r) -> std::optional<double> {
                if (r.d && r.h2d && r.hd &&
                    std::string_view(core::jumpKind(*r.hd + *r.d, *r.h2d)) == "oddaleny")
                    return *r.d;
                return std::nullopt;
            },
            [](const std::string& depths) { return checkText<T::JumpDrifted>(depths); }, 2, " m");
    }

    // ---- Hazards the method does not see -----------------------------------

    void hazards() {
        submergedLip();
        baffleVelocity();
        wallFlare();
    }

    // Below a chute: the tailwater at or above the můstek drowns the jet.
    void submergedLip() {
        if (!chute())
            return;
        // Without a můstek (p = 0) the page uses no jet; a negative p is
        // an error of its own.
        const auto lip = value(f.p);
        if (!lip || !(*lip > 0))
            return;
        family(checkText<T::ActLip>(), kAnchorLip);
        Spread s;
        for (const PlotRow& r : run.plot.rows)
            if (r.hd && *r.hd >= *lip)
                s.add(r, *r.hd);
        addRows(Severity::Warning, s.rows,
                checkText<T::LipSubmerged>(range(s.lo, s.hi, 2, " m"), typed(*lip)), f.p);
    }

    // The velocity entering the basin above that at which blocks and sills
    // cavitate (USBR Engineering Monograph 25, Basin III).
    void baffleVelocity() {
        family(checkText<T::ActVelocity>(), kAnchorVelocity);
        Spread s;
        for (const PlotRow& r : run.plot.rows)
            if (const auto v = inflowVelocity(r); v && *v > L::kBaffleVelocity)
                s.add(r, *v);
        addRows(Severity::Warning, s.rows,
                checkText<T::VelocityOver>(range(s.lo, s.hi, 1, " m/s"), typed(L::kBaffleVelocity),
                                           typed(L::kBaffleVelocityFtS)),
                "");
    }

    // Divergent walls that flare faster than the jet spreads: the flow leaves
    // a wall.
    void wallFlare() {
        if (!divergent())
            return;
        const auto eps = value(f.eps);
        if (!eps || !(*eps > 0) || *eps > std::numbers::pi / 4)
            return;
        family(checkText<T::ActFlare>(), kAnchorFlare);
        const double tanEps = std::sin(*eps) / std::cos(*eps);
        Spread s;
        for (const PlotRow& r : run.plot.rows)
            if (const auto fr = froude(r); fr && tanEps > 1 / (L::kJetSpread * *fr))
                s.add(r, 1 / (L::kJetSpread * *fr));
        addRows(Severity::Warning, s.rows,
                checkText<T::WallFlare>(core::fmt3(tanEps, sep), range(s.lo, s.hi, 3)), f.eps);
    }
};

// ---- Classical relations beside the page's values -------------------------

struct Comparer : Context {
    std::vector<Comparison> out;

    void add(int row, std::string quantity, double page, double classical, int decimals,
             const std::string& unit, std::string relation) {
        if (!std::isfinite(page) || !std::isfinite(classical))
            return;
        Comparison c;
        c.quantity = std::move(quantity);
        c.page = core::formatFixed(page, decimals, sep) + unit;
        c.classical = core::formatFixed(classical, decimals, sep) + unit;
        c.relation = std::move(relation);
        c.row = row;
        if (classical > 0) {
            const double d = (page - classical) / classical * 100;
            if (std::isfinite(d)) {
                c.differencePercent = d;
                const std::string t = core::fmt1(std::fabs(d), sep);
                const bool zero = t == core::fmt1(0, sep);
                c.difference = (zero ? "" : d < 0 ? "−" : "+") + t + " %";
            }
        }
        out.push_back(std::move(c));
    }

    // The rows compared: a VMK page's design row, the first rows of a ZMK
    // page.
    template <class F> void forRows(F fn) const {
        if (computed()) {
            if (const PlotRow* r = designRow())
                fn(*r);
            return;
        }
        int n = 0;
        for (const PlotRow& r : run.plot.rows) {
            if (++n > kComparedRows)
                break;
            fn(r);
        }
    }

    void all() {
        forRows([&](const PlotRow& r) {
            if (divergent())
                belanger(r);
            jumpLength(r);
            if (chute())
                ballistic(r);
            velocity(r);
        });
    }

    // The sequent depth of a rectangular jump (Bélanger) for the same h1, q1.
    void belanger(const PlotRow& r) {
        const auto fr = froude(r);
        if (!fr)
            return;
        add(r.row, checkText<T::QtyBelanger>(), *r.h2,
            *r.h1 / 2 * (std::sqrt(1 + 8 * *fr * *fr) - 1), 2, " m", checkText<T::RelBelanger>());
    }

    // The length of the free jump beside the page's length of the jump in
    // the basin: Smetana, and USBR EM 25 for 4.5 ≤ Fr ≤ 13. A basin is meant
    // to be shorter than the free jump. The free jump is that of `design` in
    // the basin as designed, on a VMK page that of its design row.
    void jumpLength(const PlotRow& design) {
        const Measured h1 = design.h1d, h2 = design.h2d;
        if (!h1 || !h2 || !(*h1 > 0) || !(*h2 > *h1))
            return;
        double page = 0;
        std::string quantity;
        if (divergent()) {
            if (!design.Lv)
                return;
            page = *design.Lv - (design.Lp ? *design.Lp : 0.0);
            quantity = chute() ? checkText<T::QtyJumpLengthDivergentChute>()
                               : checkText<T::QtyBasinLengthDivergent>();
        } else {
            // K and Lv of a VMK page belong to the jump of the last discharge
            // of the series as its search left it; a ZMK row has its own.
            Measured lh1 = h1, lh2 = h2;
            const PlotRow* last = &design;
            if (computed()) {
                lh1 = run.plot.lengthH1;
                lh2 = run.plot.lengthH2;
                last = &run.plot.rows.back();
            }
            if (!lh1 || !lh2 || !(*lh1 > 0) || !(*lh2 > *lh1) || !design.Lv)
                return;
            page = (*lh2 - *lh1) * core::basinLengthCoefficient(*lh2 / *lh1);
            quantity =
                chute() ? checkText<T::QtyJumpLengthChute>() : checkText<T::QtyBasinLength>();
            if (last != &design)
                quantity = checkText<T::QtyOfLastDischarge>(
                    quantity, flow(last->Q), core::fmt2(*lh1, sep), core::fmt2(*lh2, sep));
        }
        const std::string h1Text = core::fmt2(*h1, sep), h2Text = core::fmt2(*h2, sep);
        const std::string jump =
            computed() ? checkText<T::JumpInBasinAtDesign>(flow(design.Q), h1Text, h2Text)
                       : checkText<T::JumpInBasin>(h1Text, h2Text);
        add(design.row, quantity, page, L::kSmetanaLength * (*h2 - *h1), 1, " m",
            checkText<T::RelSmetana>(jump));
        if (const auto fr = froudeOf(design, h1);
            fr && *fr >= L::kUsbrLengthFrom && *fr <= L::kUsbrLengthTo)
            add(design.row, quantity, page, L::kUsbrLength * *h2, 1, " m",
                checkText<T::RelUsbrLength>(typed(L::kUsbrLength), typed(L::kUsbrLengthFrom),
                                            typed(L::kUsbrLengthTo), core::fmt2(*fr, sep), jump));
    }

    // The range of the jet axis from the můstek to the basin floor beside
    // Lp, whose drop term Δ stands where the height of the fall would.
    void ballistic(const PlotRow& r) {
        const auto lip = value(f.p);
        const auto nu = value(f.nu);
        if (!lip || !nu || *lip == 0 || !r.vp || !r.hc || !r.hd || !r.Lp || !(*r.vp > 0))
            return;
        const double d = r.d && *r.d > 0 ? *r.d : 0.0;
        const double Z = *lip + *r.hc / 2 + d;
        if (!(Z > 0))
            return;
        const double v = *r.vp;
        const double s = std::sin(*nu);
        const double L = v * v * std::cos(*nu) / kG * (s + std::sqrt(s * s + 2 * kG * Z / (v * v)));
        const double delta = kG / 2 * *r.hd * *r.hd - s * v * *r.hd + d;
        add(r.row, checkText<T::QtyJetLength>(), *r.Lp, L, 1, " m",
            checkText<T::RelJet>(core::fmt2(Z, sep), core::fmt2(delta, sep)));
    }

    // The velocity entering the basin beside the limit of baffle blocks.
    void velocity(const PlotRow& r) {
        const auto v = inflowVelocity(r);
        if (!v)
            return;
        add(r.row, checkText<T::QtyVelocity>(), *v, L::kBaffleVelocity, 1, " m/s",
            checkText<T::RelVelocity>());
    }
};

// FNV-1a, 64 bits.
std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

std::vector<Finding> checkRun(PageId page, const State& inputs, const RunResult& run,
                              char separator) {
    Checker c{{pageEntry(page), roles(page), inputs, run, separator}, {}, {}, {}};
    c.inputs();
    c.runFaults();
    // Results of a run that ended early or was refused are not checked.
    if (!run.error && run.plot.valid) {
        c.results();
        c.methodLimits();
        c.jumpClasses();
        c.basinJump();
        c.hazards();
    }
    return std::move(c.out);
}

std::vector<Comparison> compareRun(PageId page, const State& inputs, const RunResult& run,
                                   char separator) {
    Comparer c{{pageEntry(page), roles(page), inputs, run, separator}, {}};
    if (!run.error && run.plot.valid)
        c.all();
    return std::move(c.out);
}

const char* checkSectionTitle(const std::string& anchor) {
    static const std::pair<const char*, CheckText> kTitles[] = {
        {kAnchorInputs, T::TitleInputs},     {kAnchorSigma, T::TitleSigma},
        {kAnchorResults, T::TitleResults},   {kAnchorLimits, T::TitleLimits},
        {kAnchorJump, T::TitleJump},         {kAnchorLip, T::TitleLip},
        {kAnchorVelocity, T::TitleVelocity}, {kAnchorFlare, T::TitleFlare},
    };
    for (const auto& [a, title] : kTitles)
        if (anchor == a)
            return checkWords(title).data();
    return nullptr;
}

std::string reviewKey(const std::string& findingText) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(findingText)));
    return buf;
}

const ReviewMark* reviewOf(const std::vector<ReviewMark>& marks, PageId page,
                           const Finding& finding) {
    if (marks.empty())
        return nullptr;
    const std::string id = pageEntry(page).idText;
    const std::string key = reviewKey(finding.text);
    for (const ReviewMark& m : marks)
        if (m.page == id && m.key == key)
            return &m;
    return nullptr;
}

bool strictFails(const std::vector<Finding>& findings, const std::vector<ReviewMark>& marks,
                 PageId page) {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == Severity::Error ||
               (f.severity == Severity::Warning && !reviewOf(marks, page, f));
    });
}

std::vector<ReviewMark> reviewsForMark(const std::vector<ReviewMark>& marks, PageId page,
                                       const std::vector<Finding>& own,
                                       const std::vector<Finding>& other) {
    std::vector<ReviewMark> out = marks;
    // Twins only when the two lists are the same findings: a list of another
    // run carries no mark over.
    if (own.size() != other.size())
        return out;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const Finding& a = own[i];
        const Finding& b = other[i];
        if (a.severity != b.severity || a.field != b.field || a.row != b.row ||
            a.anchor != b.anchor)
            return out;
    }
    for (std::size_t i = 0; i < own.size(); ++i) {
        const ReviewMark* m = reviewOf(marks, page, own[i]);
        if (!m || own[i].text == other[i].text)
            continue;
        out.push_back({m->page, reviewKey(other[i].text), m->comment});
    }
    return out;
}

} // namespace brolk::pages
