#include "pages/checks.h"

#include "core/jump.h"
#include "core/numbers.h"
#include "core/weir.h"
#include "pages/limits.h"
#include "pages/messages.h"
#include "pages/registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <utility>

namespace brolk::pages {

const char* severityWord(Severity s) {
    switch (s) {
    case Severity::Error:
        return "chyba";
    case Severity::Warning:
        return "varování";
    case Severity::Note:
        return "poznámka";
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
    const FieldSpec* descr = findField(field);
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
    std::string flow(double Q) const { return core::fmt1(Q, sep) + " m³/s"; }
    // A range of values; one value when its ends read the same.
    std::string range(double lo, double hi, int decimals, const std::string& unit = "") const {
        const std::string a = core::formatFixed(lo, decimals, sep);
        const std::string b = core::formatFixed(hi, decimals, sep);
        return (a == b ? a : a + " až " + b) + unit;
    }

    // The number of a field as the page reads it: an optional field that is
    // empty is 0; a text that is not a number gives none (the run says so).
    std::optional<double> value(const std::string& field) const {
        if (field.empty())
            return std::nullopt;
        const FieldSpec* descr = findField(field);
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
            return "Řádek " + std::to_string(r.firstRow) + " (Q = " + flow(r.qLo) + ")";
        std::string s = "Řádky ";
        if (r.count <= kRowsNamed) {
            for (std::size_t i = 0; i < r.named.size(); ++i)
                s += (i ? ", " : "") + std::to_string(r.named[i].first) +
                     " (Q = " + flow(r.named[i].second) + ")";
            return s;
        }
        for (std::size_t i = 0; i < r.ranges.size() && i < kRangesNamed; ++i) {
            s += (i ? ", " : "") + std::to_string(r.ranges[i].first);
            if (r.ranges[i].second > r.ranges[i].first)
                s += "–" + std::to_string(r.ranges[i].second);
        }
        if (r.ranges.size() > kRangesNamed)
            s += " a další";
        return s + " (Q = " + range(r.qLo, r.qHi, 1, " m³/s") + ")";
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
        family("opravte zadání.", kAnchorInputs);
        geometry();
        angles();
        if (!computed())
            tableRows();
    }

    void series() {
        if (!computed())
            return;
        family("zaměňte Qmin a Qmax.", kAnchorInputs);
        const auto qMin = value(f.qmin);
        const auto qMax = value(f.qmax);
        if (qMin && qMax && *qMin > 0 && *qMax > 0 && *qMin > *qMax)
            add(Severity::Warning, f.qmin, -1,
                "Qmin = " + typed(*qMin) + " je větší než Qmax = " + typed(*qMax) +
                    ": řada průtoků má jediný průtok Qmax.");
    }

    // σ: below 1 the jump need not stay in the basin; the usual margin is
    // 1.05 to 1.20.
    void submergence() {
        const auto sigma = value(f.sigma);
        if (!sigma)
            return;
        family("", kAnchorSigma);
        const std::string margin =
            core::fmt2(L::kSigmaMargin, sep) + " až " + core::fmt2(L::kSigmaUsual, sep);
        if (*sigma < L::kSigmaLeast)
            add(Severity::Warning, f.sigma, -1,
                "σ = " + typed(*sigma) + " je menší než " + typed(L::kSigmaLeast) +
                    ": skok při návrhové hloubce vývaru nemusí být vzdutý.",
                "zvětšete σ alespoň na " + core::fmt2(L::kSigmaMargin, sep) + " (obvyklá rezerva " +
                    margin + ").");
        else if (*sigma < L::kSigmaMargin)
            add(Severity::Note, f.sigma, -1,
                "σ = " + typed(*sigma) + " leží pod obvyklou rezervou " + margin + ".",
                "zvětšete σ na " + margin + ", nebo menší rezervu zdůvodněte.");
        // A divergent page refuses σ of 100 or more itself.
        else if (*sigma > L::kSigmaHigh && !(divergent() && *sigma >= 100))
            add(Severity::Note, f.sigma, -1,
                "σ = " + typed(*sigma) + " je neobvykle vysoké (větší než " + typed(L::kSigmaHigh) +
                    ").",
                "ověřte, že tak hluboký vývar je záměr.");
    }

    // φ, α, β: values outside their physical range are errors; unusually high
    // α and β warnings. No formula of a divergent basin uses β.
    void coefficients() {
        family("", kAnchorInputs);
        if (const auto phi = value(f.phi); phi && (!(*phi > 0) || *phi > L::kPhiMost))
            add(Severity::Error, f.phi, -1,
                "φ = " + typed(*phi) +
                    " leží mimo rozsah 0 < φ ≤ 1: rychlostní součinitel je kladný a nejvýš 1.",
                "zadejte φ z rozsahu 0 < φ ≤ 1.");
        auto coefficient = [&](const std::string& field, const char* name, double least,
                               double most) {
            const auto v = value(field);
            if (!v)
                return;
            const std::string symbol = symbolOf(field);
            const std::string said = symbol + " = " + typed(*v);
            if (*v < least)
                add(Severity::Error, field, -1,
                    said + " je menší než " + typed(least) + ": " + name +
                        " číslo nemůže být menší než 1.",
                    "zadejte " + symbol + " alespoň " + typed(least) + ".");
            else if (*v > most)
                add(Severity::Warning, field, -1,
                    said + " je větší než " + typed(most) + ": neobvykle vysoké " + name +
                        " číslo.",
                    "ověřte " + symbol + " pro rozdělení rychlostí v průřezu.");
        };
        coefficient(f.alpha, "Coriolisovo", L::kAlphaLeast, L::kAlphaMost);
        if (!divergent())
            coefficient(f.beta, "Boussinesqovo", L::kBetaLeast, L::kBetaMost);
    }

    // Widths, heights, side slopes and contractions.
    void geometry() {
        auto negative = [&](const std::string& field, const char* what) {
            if (const auto v = value(field); v && *v < 0)
                add(Severity::Error, field, -1,
                    symbolOf(field) + " = " + typed(*v) + " je záporné: " + what +
                        " nemůže být záporná.");
        };
        auto positive = [&](const std::string& field) {
            if (const auto v = value(field); v && *v == 0)
                add(Severity::Error, field, -1, symbolOf(field) + " = 0: šířka musí být kladná.");
            else
                negative(field, "šířka");
        };
        // A channel's bottom width may be 0 where its sides slope (a triangle).
        auto channel = [&](const std::string& width, const std::string& slope) {
            const auto b = value(width);
            const auto m = value(slope);
            if (b && *b == 0 && m && *m == 0)
                add(Severity::Error, width, -1,
                    symbolOf(width) + " = 0 a " + symbolOf(slope) +
                        " = 0: koryto nemá průtočný průřez.");
            else
                negative(width, "šířka");
            if (m && *m < 0)
                add(Severity::Error, slope, -1,
                    symbolOf(slope) + " = " + typed(*m) +
                        " je záporné: sklon svahu nemůže být záporný.");
        };
        if (computed())
            channel(f.bd, f.md);
        if (!chute()) {
            if (computed()) {
                channel(f.bh, f.mh);
                positive(f.structureWidth);
                positive(f.clearWidth);
                negative(f.s1, "výška");
                contractions();
            }
            negative(f.s, "výška");
        } else {
            // The chute's width is the basin's width at the můstek.
            positive(f.bh);
            negative(f.p, "výška");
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
                        symbolOf(*field) + " = " + typed(*v) +
                            " je záporné: kontrakce nemůže být záporná.");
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
            std::string text =
                symbolOf(field) + " = " + typed(*v) + " rad leží mimo rozsah " + range + ".";
            std::string act = "zadejte úhel v radiánech v rozsahu " + range + ".";
            if (std::fabs(*v) >= 1 && std::fabs(*v) <= 90) {
                text += " Pole je v radiánech: " + typed(*v) + " je nejspíš míněno ve stupních (" +
                        typed(*v) + "° = " + core::fmt3(*v * std::numbers::pi / 180, sep) +
                        " rad).";
                act = "zkontrolujte jednotky: pole je v radiánech.";
            }
            add(Severity::Warning, field, -1, text, act);
        };
        const std::string quarter = "0 až π/4 = " + core::fmt3(kQuarter, sep) + " rad";
        const std::string half = "−π/2 až π/2 = ±" + core::fmt3(kHalf, sep) + " rad";
        check(f.eps, 0, kQuarter, quarter);
        check(f.delta, 0, kQuarter, quarter);
        check(f.nu, -kHalf, kHalf, half);
    }

    // The rows of the input table the run computes, as numbers.
    void tableRows() {
        family("opravte řádek tabulky.", kAnchorInputs);
        const auto n = value(f.rows);
        const auto it = in.grids.find(f.inputGrid);
        if (!n || it == in.grids.end())
            return;
        const Grid& g = it->second;
        const int last = std::min(static_cast<int>(*n), g.rowCount() - 1);
        const char* what[] = {"Q ≤ 0", "hd ≤ 0", "h ≤ 0", "vp < 0"};
        Rows bad[4];
        for (int r = 1; r <= last; ++r) {
            const GridCell* cells[4] = {};
            bool filled = true;
            for (int c = 0; c < 4 && filled; ++c) {
                cells[c] = g.find(c, r);
                filled = cells[c] && !cells[c]->empty();
            }
            if (!filled)
                continue;
            // Q, hd and h must be positive, vp not negative. Most cells are
            // plainly so, and are not read again; a cell opened from a
            // project holds its number.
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
        for (int c = 0; c < 4; ++c)
            addRows(Severity::Error, bad[c],
                    std::string(what[c]) +
                        ": řádek nelze spočítat tak, jak je zadán; jeho výsledky nemají smysl.",
                    f.inputGrid);
    }

    // ---- The run ---------------------------------------------------------

    // The fault that ended the run, the page's message.
    void stops() {
        family("opravte zadání, na které hlášení ukazuje.", kAnchorResults);
        if (run.error)
            add(Severity::Error, run.error->control, run.error->row, *run.errorText());
        if (messageLeft())
            add(Severity::Error, run.messageControl.empty() ? f.message : run.messageControl, -1,
                "Výpočet zadání odmítl: " + written(f.message)->str());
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
        const std::string steps = std::isfinite(r) ? shown(r) : "více než 10³⁰⁸";
        add(Severity::Error, f.qp, -1,
            "(Qmax − Qmin)/Qp = " + steps +
                " kroků, nejvýš 29 (řada má nejvýš 31 průtoků): zvětšete Qp nad " +
                shown(span / 30) + " m³/s nebo zmenšete rozpětí Qmax − Qmin.");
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
        add(Severity::Error, f.rows, -1,
            n <= 0 ? "Tabulka nemá žádný řádek s průtokem: počet řádků je " + std::to_string(n) +
                         ", nic se nespočítalo."
                   : "Tabulka nemá žádný řádek s průtokem: žádný z " + std::to_string(n) +
                         " řádků nemá vyplněny všechny čtyři hodnoty (Q, hd, h, vp), nic "
                         "se nespočítalo.");
    }

    // Depths below zero, depths and heads beyond any structure, a drowned
    // weir, rows that show a word instead of a result.
    void results() {
        family("zkontrolujte zadání; výsledky těchto řádků nepoužívejte.", kAnchorResults);
        const Plot& p = run.plot;
        // Depths below zero, depths and heads beyond any structure. A ZMK
        // row's tailwater is an input, checked as such.
        struct Value {
            const char* symbol;
            Measured PlotRow::*member;
            bool below; // below zero, else above kMaxSensible
        };
        Measured PlotRow::*const hd = computed() ? &PlotRow::hd : nullptr;
        const Value values[] = {{"hd", hd, true},
                                {"h₁", &PlotRow::h1, true},
                                {"h₂", &PlotRow::h2, true},
                                {"d", &PlotRow::d, true},
                                {"h₁ ve vývaru", &PlotRow::h1d, true},
                                {"h₂ ve vývaru", &PlotRow::h2d, true},
                                {"hd", hd, false},
                                {"h₀", &PlotRow::h0, false},
                                {"h₁", &PlotRow::h1, false},
                                {"h₂", &PlotRow::h2, false},
                                {"d", &PlotRow::d, false}};
        constexpr std::size_t kValues = std::size(values);
        // Below a weir: a tailwater above the crest drowns it.
        const std::optional<double> crestField = chute() ? std::nullopt : value(f.s);
        const bool weir = crestField.has_value();
        const double crest = weir ? *crestField : 0.0;
        const std::uint8_t marks[] = {RowMark::Failed, RowMark::BelowCritical,
                                      RowMark::SearchAbandoned};

        // One pass over the rows of a table of up to a million: each test
        // gathers its rows.
        std::array<Rows, kValues> byValue;
        std::array<double, kValues> worst{};
        Rows drowned;
        std::array<Rows, std::size(marks)> marked;
        for (const PlotRow& row : p.rows) {
            for (std::size_t i = 0; i < kValues; ++i) {
                const Value& v = values[i];
                if (!v.member)
                    continue;
                const Measured& m = row.*v.member;
                if (!m || !(v.below ? *m < 0 : *m > kMaxSensible))
                    continue;
                worst[i] = v.below ? std::min(worst[i], *m) : std::max(worst[i], *m);
                byValue[i].add(row);
            }
            if (weir && row.hd && *row.hd > crest)
                drowned.add(row);
            for (std::size_t i = 0; i < std::size(marks); ++i)
                if (row.marked(marks[i]))
                    marked[i].add(row);
        }

        for (std::size_t i = 0; i < kValues; ++i) {
            const Value& v = values[i];
            addRows(Severity::Error, byValue[i],
                    v.below
                        ? std::string("záporná hloubka ") + v.symbol + " (nejmenší " +
                              shown(worst[i]) + " m) nemá fyzikální smysl, výsledek nelze použít."
                        : std::string(v.symbol) + " až " + shown(worst[i]) + " m je víc než " +
                              typed(kMaxSensible) + " m, výsledek nemá fyzikální smysl.");
        }
        if (weir)
            addRows(Severity::Warning, drowned,
                    "dolní voda je nad korunou přelivu (hd > s = " + typed(crest) +
                        " m): přeliv je zatopen, vztahy pro skok pod přelivem neplatí" +
                        (computed() ? " a skok se nepočítá." : "."),
                    "",
                    "zvyšte korunu přelivu nad dolní vodu, nebo posuďte zatopený přeliv jinou "
                    "metodou.");

        addRows(Severity::Warning, marked[0], "výpočet řádku skončil slovem „chyba“.", "",
                "zkontrolujte zadání těchto průtoků.");
        addRows(Severity::Warning, marked[1],
                "druhá hloubka skoku není nad kritickou hloubkou („h2<hk“), skok se netvoří.", "",
                "zkontrolujte zadání; kde se skok netvoří, vývar pro tento průtok nerozhoduje.");
        addRows(Severity::Warning, marked[2], "hledání hloubky vývaru nedošlo k výsledku.", "",
                "zkontrolujte σ a zadání těchto průtoků.");

        // A VMK page that wrote no outputs leaves them empty.
        if (computed() && p.design < 0 && !messageLeft())
            add(Severity::Warning, f.d, -1,
                "Výpočet nezapsal návrhové hodnoty (poslední průtok řady nemá skok nebo žádný "
                "průtok nemá h₁ a h₂): pole návrhových hodnot zůstala prázdná.",
                "opravte zadání a spusťte výpočet znovu.");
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
    // finding concerns. On a VMK page one finding for the design row on its
    // output field, `one` saying it with the value; on a ZMK page one for
    // every row concerned, `many` saying it with the range of the values.
    struct Check {
        Severity severity;
        std::string field;
        std::function<std::optional<double>(const PlotRow&)> test;
        std::function<std::string(double v, const PlotRow&)> one;
        std::function<std::string(const std::string& range)> many;
        int decimals = 2;
        std::string unit = "";
    };
    void check(const Check& c) {
        Spread s;
        forDesignRows([&](const PlotRow& row) {
            const std::optional<double> v = c.test(row);
            if (!v)
                return;
            if (computed())
                add(c.severity, c.field, row.row, c.one(*v, row));
            else
                s.add(row, *v);
        });
        addRows(c.severity, s.rows, c.many(range(s.lo, s.hi, c.decimals, c.unit)));
    }

    // ---- Method limits -------------------------------------------------------

    // The divergent relations hold for Fr₁ up to 35 and a narrow inflow.
    void methodLimits() {
        if (!divergent())
            return;
        const std::string fr1 = "Fr₁ (α·q₁²/(g·h₁³)) = ";
        const std::string over = " překračuje " + typed(L::kDivergentFr1) +
                                 ", do kterého platí vztahy divergentního vývaru.";
        const std::string fr1Act =
            "zmenšete rychlost na vtoku do vývaru (menší spád, širší vtok), nebo navrhněte "
            "obyčejný vývar.";
        family(fr1Act, kAnchorLimits);
        check({Severity::Warning, f.fr1,
               [](const PlotRow& r) {
                   return r.Fr1 && *r.Fr1 > L::kDivergentFr1 ? r.Fr1 : std::nullopt;
               },
               [&](double v, const PlotRow&) { return fr1 + core::fmt2(v, sep) + over; },
               [&](const std::string& range) { return fr1 + range + over; }});
        const std::string narrow = " není menší než " + typed(L::kDivergentB1H1) +
                                   ": vztahy divergentního vývaru byly odvozeny pro úzký vtok "
                                   "(b₁/h₁ < " +
                                   typed(L::kDivergentB1H1) + ").";
        family("zužte vtok do vývaru (b₁ pod " + typed(L::kDivergentB1H1) +
                   "·h₁), nebo navrhněte obyčejný vývar.",
               kAnchorLimits);
        check({Severity::Warning, f.bh1,
               [](const PlotRow& r) {
                   return r.bh1 && *r.bh1 >= L::kDivergentB1H1 ? r.bh1 : std::nullopt;
               },
               [&](double v, const PlotRow&) { return "b₁/h₁ = " + core::fmt2(v, sep) + narrow; },
               [&](const std::string& range) { return "b₁/h₁ = " + range + narrow; }});
    }

    // ---- The jump ----------------------------------------------------------

    // The jump by the Froude number of its contracted depth at d = 0, as
    // stilling basins are classified (USBR Engineering Monograph 25), on
    // every discharge or row; weak and steady jumps need no word.
    void jumpClasses() {
        family("", kAnchorJump);
        struct Band {
            bool (*holds)(double fr);
            Severity severity;
            std::string kind;
            std::string act;
        };
        const std::string v1 = typed(L::kBaffleVelocity) + " m/s";
        const Band bands[] = {
            {[](double fr) { return fr < L::kUndular; }, Severity::Note,
             "vlnovitý skok (Fr < " + typed(L::kUndular) + "), vývar nemusí být potřeba",
             "posuďte, zda místo vývaru nestačí opevnění koryta."},
            {[](double fr) { return fr >= L::kWeak && fr < L::kOscillating; }, Severity::Warning,
             "kmitavý skok (" + typed(L::kWeak) + " ≤ Fr < " + typed(L::kOscillating) +
                 "), vlny odcházejí z vývaru do koryta" +
                 (divergent() ? "" : "; obyčejný vývar je pro něj špatná volba"),
             "posuňte Fr mimo " + typed(L::kWeak) + " až " + typed(L::kOscillating) +
                 " (jiná šířka vývaru nebo výška objektu), nebo navrhněte vývar pro kmitavý "
                 "skok (USBR typ IV) s opevněním koryta za ním; vývary pro tento skok navrhují "
                 "Varianty vývaru."},
            {[](double fr) { return fr > L::kStrong; }, Severity::Note,
             "silný skok (Fr > " + typed(L::kStrong) + "), rozbouřená hladina a velké namáhání dna",
             "obyčejný vývar vyhoví (USBR typ I, II); vývar s tlumicími zuby (typ III) jen kde "
             "v₁ je pod " +
                 v1 + "; vývary pro tento skok navrhují Varianty vývaru."},
        };
        const std::string fr = "Froudovo číslo na vtoku do vývaru Fr (q₁/√(g·h₁³), při d = 0) = ";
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
                    fr + range(found[i].lo, found[i].hi, 2) + ": " + bands[i].kind + ".",
                    computed() ? f.h1 : std::string(), bands[i].act);
    }

    // The jump in the basin as built.
    void basinJump() {
        family("prohlubte vývar nebo zvětšete σ.", kAnchorJump);
        if (computed()) {
            const CellText* typ1 = written(f.typ1);
            if (typ1 && *typ1 == "oddaleny")
                forDesignRows([&](const PlotRow& row) {
                    add(Severity::Warning, f.typ1, row.row,
                        symbolOf(f.typ1) +
                            " = oddaleny: ve vývaru navržené hloubky je skok oddálený, vývar ho "
                            "neudrží.");
                });
            return;
        }
        check({Severity::Warning,
               "",
               [](const PlotRow& r) -> std::optional<double> {
                   if (r.d && r.h2d && r.hd &&
                       std::string_view(core::jumpKind(*r.hd + *r.d, *r.h2d)) == "oddaleny")
                       return *r.d;
                   return std::nullopt;
               },
               {},
               [](const std::string& range) {
                   return "ve vývaru hloubky d = " + range +
                          " je skok oddálený (hd + d < h₂), vývar ho neudrží.";
               },
               2,
               " m"});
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
        family("zvyšte můstek nad hladinu dolní vody, nebo posuďte vzdutý výtok ze skluzu jinou "
               "metodou.",
               kAnchorLip);
        Spread s;
        for (const PlotRow& r : run.plot.rows)
            if (r.hd && *r.hd >= *lip)
                s.add(r, *r.hd);
        addRows(Severity::Warning, s.rows,
                "hd = " + range(s.lo, s.hi, 2, " m") + " ≥ p = " + typed(*lip) +
                    " m: můstek je pod hladinou dolní vody: paprsek nevytéká volně a vztahy pro "
                    "paprsek neplatí.",
                f.p);
    }

    // The velocity entering the basin above that at which blocks and sills
    // cavitate (USBR Engineering Monograph 25, Basin III).
    void baffleVelocity() {
        family("navrhněte obyčejný vývar nebo vývar bez tlumicích zubů (USBR typ II); zuby ani "
               "práh do proudu této rychlosti nevkládejte.",
               kAnchorVelocity);
        Spread s;
        for (const PlotRow& r : run.plot.rows)
            if (const auto v = inflowVelocity(r); v && *v > L::kBaffleVelocity)
                s.add(r, *v);
        addRows(Severity::Warning, s.rows,
                "rychlost na vtoku do vývaru v₁ = q₁/h₁ (při d = 0) = " +
                    range(s.lo, s.hi, 1, " m/s") + " překračuje " + typed(L::kBaffleVelocity) +
                    " m/s (" + typed(L::kBaffleVelocityFtS) +
                    " ft/s, mez vývaru s tlumicími zuby podle USBR EM 25): na zubech a prazích "
                    "hrozí kavitace.",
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
        family("zmenšete úhel rozšíření ε (tan ε nejvýš 1/(3·Fr)), nebo navrhněte obyčejný "
               "vývar.",
               kAnchorFlare);
        const double tanEps = std::sin(*eps) / std::cos(*eps);
        Spread s;
        for (const PlotRow& r : run.plot.rows)
            if (const auto fr = froude(r); fr && tanEps > 1 / (L::kJetSpread * *fr))
                s.add(r, 1 / (L::kJetSpread * *fr));
        addRows(Severity::Warning, s.rows,
                "tan ε = " + core::fmt3(tanEps, sep) +
                    " je větší než 1/(3·Fr) = " + range(s.lo, s.hi, 3) +
                    " (Fr = q₁/√(g·h₁³) na vtoku): stěny se rozevírají rychleji, než se proud "
                    "rozšiřuje, a proud se od stěny odtrhne.",
                f.eps);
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
        add(r.row, "h₂ divergentního vývaru (při d = 0)", *r.h2,
            *r.h1 / 2 * (std::sqrt(1 + 8 * *fr * *fr) - 1), 2, " m",
            "vzájemná hloubka volného skoku v obdélníkovém korytě stálé šířky (Bélanger): h₂ = "
            "h₁/2·(√(1 + 8·Fr²) − 1), Fr = q₁/√(g·h₁³)");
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
            quantity = chute() ? "délka skoku ve vývaru Lv − Lp (divergentní vývar)"
                               : "délka vývaru Lv (divergentní vývar)";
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
            quantity = chute() ? "délka skoku ve vývaru Lv − Lp = K·(h₂ − h₁)"
                               : "délka vývaru Lv = K·(h₂ − h₁)";
            if (last != &design)
                quantity += " skoku posledního průtoku řady (Q = " + flow(last->Q) +
                            ", h₁ = " + core::fmt2(*lh1, sep) +
                            " m, h₂ = " + core::fmt2(*lh2, sep) + " m)";
        }
        const std::string jump =
            " ve vývaru" + (computed() ? " při návrhovém průtoku Q = " + flow(design.Q) : "") +
            " (h₁ = " + core::fmt2(*h1, sep) + " m, h₂ = " + core::fmt2(*h2, sep) + " m)";
        add(design.row, quantity, page, L::kSmetanaLength * (*h2 - *h1), 1, " m",
            "délka volného skoku podle Smetany L = 6·(h₂ − h₁)" + jump);
        if (const auto fr = froudeOf(design, h1);
            fr && *fr >= L::kUsbrLengthFrom && *fr <= L::kUsbrLengthTo)
            add(design.row, quantity, page, L::kUsbrLength * *h2, 1, " m",
                "délka volného skoku L = " + typed(L::kUsbrLength) +
                    "·h₂ (USBR EM 25, délka skoku na vodorovném dně, pro " +
                    typed(L::kUsbrLengthFrom) + " ≤ Fr ≤ " + typed(L::kUsbrLengthTo) +
                    "; Fr = " + core::fmt2(*fr, sep) + ")" + jump);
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
        add(r.row, "délka paprsku Lp", *r.Lp, L, 1, " m",
            "vodorovný vrh osy paprsku z můstku na dno vývaru, pokles Z = p + h/2 + d = " +
                core::fmt2(Z, sep) +
                " m: L = vp²·cos ν/g·(sin ν + √(sin²ν + 2·g·Z/vp²)); Lp výpočtu dopadá o "
                "Δ = g/2·hd² − sin ν·vp·hd + d = " +
                core::fmt2(delta, sep) + " m pod můstek");
    }

    // The velocity entering the basin beside the limit of baffle blocks.
    void velocity(const PlotRow& r) {
        const auto v = inflowVelocity(r);
        if (!v)
            return;
        add(r.row, "rychlost na vtoku do vývaru v₁ = q₁/h₁ (při d = 0)", *v, L::kBaffleVelocity, 1,
            " m/s",
            "mez vývaru s tlumicími zuby (USBR EM 25, vývar typu III: 60 ft/s); nad ní jen "
            "vývar bez zubů");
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
    c.stops();
    c.seriesSteps();
    c.noRows();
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
    static const std::pair<const char*, const char*> kTitles[] = {
        {kAnchorInputs, "Vstupy"},
        {kAnchorSigma, "Součinitel zatopení σ"},
        {kAnchorResults, "Výsledky a hlášení výpočtu"},
        {kAnchorLimits, "Meze divergentního vývaru"},
        {kAnchorJump, "Druh skoku"},
        {kAnchorLip, "Můstek pod hladinou dolní vody"},
        {kAnchorVelocity, "Rychlost na vtoku do vývaru"},
        {kAnchorFlare, "Rozevření stěn divergentního vývaru"},
    };
    for (const auto& [a, title] : kTitles)
        if (anchor == a)
            return title;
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
