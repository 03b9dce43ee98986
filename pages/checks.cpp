#include "pages/checks.h"

#include "core/jump.h"
#include "core/numbers.h"
#include "core/weir.h"
#include "pages/registry.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// A depth or an energy head above this is no result for a small structure.
constexpr double kMaxSensible = 1000;
// A classical relation is named where it differs from the page's by more.
constexpr double kComparisonTolerance = 0.10;
// Rows a finding names one by one; beyond them it names ranges of rows.
constexpr std::size_t kRowsNamed = 5;
constexpr std::size_t kRangesNamed = 8;

// The symbol of a field as a text names it: "s₁", "Q_max".
std::string symbolOf(const std::string& field) {
    const FieldSpec* descr = findField(field);
    return descr ? textSymbol(descr->symbol) : field;
}

// Fr = √(q1²/(g·h1³)) of the contracted depth at d = 0, for a row whose
// jump formed.
std::optional<double> froude(const PlotRow& r) {
    if (!r.h1 || !r.b1 || !r.h2 || !(*r.h1 > 0) || !(*r.b1 > 0) || !(*r.h2 > 0))
        return std::nullopt;
    const double q1 = r.Q / *r.b1;
    const double h1 = *r.h1;
    const double fr = std::sqrt(q1 * q1 / (kG * h1 * h1 * h1));
    // The run's own relations are evaluated in other forms: where this one
    // leaves the range of the numbers, there is no Froude number to show.
    if (!std::isfinite(fr))
        return std::nullopt;
    return fr;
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

// How much the page's value differs from a classical one, in per cent, when
// by more than the tolerance.
std::optional<double> differs(double page, double classical) {
    if (!(classical > 0) || !(page > 0) || !std::isfinite(classical) || !std::isfinite(page))
        return std::nullopt;
    const double d = std::fabs(page - classical) / classical;
    if (d > kComparisonTolerance && std::isfinite(d * 100))
        return d * 100;
    return std::nullopt;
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

struct Checker {
    const PageEntry& entry;
    const Roles& f;
    const State& in;
    const RunResult& run;
    char sep;
    std::vector<Finding> out;

    bool computed() const { return entry.rating == Rating::Computed; }
    bool divergent() const { return entry.basin == Basin::Divergent; }
    bool chute() const { return entry.inflow == Inflow::Chute; }

    void add(Severity s, const std::string& field, int row, std::string text) {
        out.push_back({s, field, row, std::move(text)});
    }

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
    std::string percent(double v) const { return core::fmt1(v, sep) + " %"; }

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
        return s + " (Q = " + core::fmt1(r.qLo, sep) + " až " + flow(r.qHi) + ")";
    }

    // One finding for rows: "Řádky …: text".
    void addRows(Severity s, const Rows& r, const std::string& text,
                 const std::string& field = std::string()) {
        if (!r.empty())
            add(s, field, r.firstRow, rowsText(r) + ": " + text);
    }

    // ---- Inputs ------------------------------------------------------------

    void inputs() {
        if (computed()) {
            const auto qMin = value(f.qmin);
            const auto qMax = value(f.qmax);
            if (qMin && qMax && *qMin > 0 && *qMax > 0 && *qMin > *qMax)
                add(Severity::Warning, f.qmin, -1,
                    "Q_min = " + typed(*qMin) + " je větší než Q_max = " + typed(*qMax) +
                        ": řada průtoků má jediný průtok Q_max.");
        }
        if (const auto sigma = value(f.sigma)) {
            if (*sigma < 1)
                add(Severity::Warning, f.sigma, -1,
                    "σ = " + typed(*sigma) +
                        " je menší než 1: skok nebude při návrhové hloubce vývaru vzdutý.");
            // A divergent page refuses σ of 100 or more itself.
            else if (*sigma > 1.5 && !(divergent() && *sigma >= 100))
                add(Severity::Note, f.sigma, -1,
                    "σ = " + typed(*sigma) + " je neobvykle vysoké (větší než " + typed(1.5) +
                        ").");
        }
        if (const auto phi = value(f.phi); phi && (!(*phi > 0) || *phi > 1))
            add(Severity::Warning, f.phi, -1,
                "φ = " + typed(*phi) +
                    " leží mimo rozsah 0 < φ ≤ 1: rychlostní součinitel je kladný a nejvýš 1.");
        // The kinetic-energy and the momentum coefficient: at least 1, and
        // not unusually high. No formula of a divergent basin uses β.
        auto coefficient = [&](const std::string& field, const char* name, double most) {
            const auto v = value(field);
            if (!v)
                return;
            const std::string said = symbolOf(field) + " = " + typed(*v);
            if (*v < 1)
                add(Severity::Warning, field, -1,
                    said + " je menší než 1: " + name + " číslo není menší než 1.");
            else if (*v > most)
                add(Severity::Warning, field, -1,
                    said + " je větší než " + typed(most) + ": neobvykle vysoké " + name +
                        " číslo.");
        };
        coefficient(f.alpha, "Coriolisovo", 2);
        if (!divergent())
            coefficient(f.beta, "Boussinesqovo", 1.5);
        geometry();
        angles();
        if (!computed())
            tableRows();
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
        // With b_h = b_p = B_p and m_h = 0 the page empties them and uses none.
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
            if (std::fabs(*v) >= 1 && std::fabs(*v) <= 90)
                text += " Pole je v radiánech: " + typed(*v) + " je nejspíš míněno ve stupních (" +
                        typed(*v) + "° = " + core::fmt3(*v * std::numbers::pi / 180, sep) +
                        " rad).";
            add(Severity::Warning, field, -1, text);
        };
        const std::string quarter = "0 až π/4 = " + core::fmt3(kQuarter, sep) + " rad";
        const std::string half = "−π/2 až π/2 = ±" + core::fmt3(kHalf, sep) + " rad";
        check(f.eps, 0, kQuarter, quarter);
        check(f.delta, 0, kQuarter, quarter);
        check(f.nu, -kHalf, kHalf, half);
    }

    // The rows of the input table the run computes, as numbers.
    void tableRows() {
        const auto n = value(f.rows);
        const auto it = in.grids.find(f.inputGrid);
        if (!n || it == in.grids.end())
            return;
        const Grid& g = it->second;
        const int last = std::min(static_cast<int>(*n), g.rowCount() - 1);
        const char* what[] = {"Q ≤ 0", "hd ≤ 0", "h ≤ 0", "v_p < 0"};
        Rows bad[4];
        for (int r = 1; r <= last; ++r) {
            std::string_view cells[4];
            bool filled = true;
            for (int c = 0; c < 4 && filled; ++c) {
                cells[c] = g.cell(c, r);
                filled = !cells[c].empty();
            }
            if (!filled)
                continue;
            // Q, hd and h must be positive, v_p not negative. Most cells are
            // plainly so, and are not read again.
            double v[4] = {};
            bool read[4] = {};
            auto number = [&](int c) {
                if (!read[c])
                    read[c] = core::tryReadDecimal(cells[c], sep, v[c]);
                return read[c];
            };
            for (int c = 0; c < 4; ++c) {
                const bool plain = c == 3 ? cells[c].find('-') == std::string_view::npos
                                          : plainlyPositive(cells[c]);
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

    // ---- The run -----------------------------------------------------------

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

    // The fault that ended the run, the page's message.
    void stops() {
        if (run.error)
            add(Severity::Error, run.errorControl, run.errorRow, *run.error);
        if (messageLeft())
            add(Severity::Error, run.messageControl.empty() ? f.message : run.messageControl, -1,
                "Stránka výpočet odmítla: " + written(f.message)->str());
    }

    // Depths below zero, depths and heads beyond any structure, a drowned
    // weir, rows that show a word instead of a result.
    void results() {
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
                        (computed() ? " a skok se nepočítá." : "."));

        const std::string stale = " Nezapsané buňky ukazují hodnoty předchozího výpočtu.";
        addRows(Severity::Warning, marked[0], "výpočet řádku skončil slovem „chyba“." + stale);
        addRows(Severity::Warning, marked[1],
                "druhá hloubka skoku není nad kritickou hloubkou („h2<hk“), skok se netvoří." +
                    stale);
        addRows(Severity::Warning, marked[2], "hledání hloubky vývaru nedošlo k výsledku." + stale);

        // A VMK page that wrote no outputs leaves those of an earlier run.
        if (computed() && p.design < 0 && !messageLeft())
            add(Severity::Warning, f.d, -1,
                "Výpočet nezapsal návrhové hodnoty (poslední průtok řady nemá skok nebo žádný "
                "průtok nemá h₁ a h₂): výstupní pole ukazují hodnoty předchozího výpočtu.");
    }

    // Calls `fn` with the rows a check of the design concerns: a VMK page's
    // design row, every row of a ZMK page.
    template <class F> void forDesignRows(F fn) const {
        const Plot& p = run.plot;
        if (!computed()) {
            for (const PlotRow& r : p.rows)
                fn(r);
        } else if (p.design >= 0 && p.design < static_cast<int>(p.rows.size())) {
            fn(p.rows[static_cast<std::size_t>(p.design)]);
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
        Rows r;
        double lo = 0, hi = 0;
        forDesignRows([&](const PlotRow& row) {
            const std::optional<double> v = c.test(row);
            if (!v)
                return;
            if (computed()) {
                add(c.severity, c.field, row.row, c.one(*v, row));
                return;
            }
            if (r.empty())
                lo = hi = *v;
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
            r.add(row);
        });
        auto fmt = [&](double v) { return core::formatFixed(v, c.decimals, sep) + c.unit; };
        addRows(c.severity, r, c.many(lo == hi ? fmt(lo) : fmt(lo) + " až " + fmt(hi)));
    }

    // ---- Method limits and the jump ----------------------------------------

    void limits() {
        if (divergent()) {
            const std::string valid = ", pro které platí vztahy divergentního vývaru.";
            check({Severity::Warning, f.fr1,
                   [](const PlotRow& r) { return r.Fr1 && *r.Fr1 > 35 ? r.Fr1 : std::nullopt; },
                   [&](double v, const PlotRow&) {
                       return "Fr₁ = " + core::fmt2(v, sep) + " je větší než 35" + valid;
                   },
                   [&](const std::string& range) {
                       return "Fr₁ = " + range + " je větší než 35" + valid;
                   }});
            check({Severity::Warning, f.bh1,
                   [](const PlotRow& r) { return r.bh1 && *r.bh1 >= 4 ? r.bh1 : std::nullopt; },
                   [&](double v, const PlotRow&) {
                       return "b₁/h₁ = " + core::fmt2(v, sep) + " není menší než 4" + valid;
                   },
                   [&](const std::string& range) {
                       return "b₁/h₁ = " + range + " není menší než 4" + valid;
                   }});
        }

        // The jump by the Froude number of its contracted depth, as stilling
        // basins are classified (USBR Engineering Monograph 25): undular
        // below 1.7, weak to 2.5, oscillating to 4.5, steady to 9, strong
        // above.
        struct Band {
            bool (*holds)(double fr);
            Severity severity;
            std::string kind;
            std::string more; // a sentence after the finding
        };
        // The basin types that suit such jumps are designed beside the page's.
        const std::string seeAlternatives =
            " Vývary se zuby a prahy pro tento skok navrhuje záložka Varianty (Varianty vývaru).";
        const Band bands[] = {
            {[](double fr) { return fr < 1.7; }, Severity::Note,
             "vlnovitý skok (Fr < " + typed(1.7) + "), vývar nemusí být potřeba", ""},
            {[](double fr) { return fr >= 2.5 && fr < 4.5; }, Severity::Warning,
             "kmitavý skok (" + typed(2.5) + " ≤ Fr < " + typed(4.5) +
                 "), vlny odcházejí z vývaru do koryta" +
                 (divergent() ? "" : "; obyčejný vývar je pro něj špatná volba"),
             seeAlternatives},
            {[](double fr) { return fr > 9; }, Severity::Note,
             "silný skok (Fr > 9), zvažte tlumicí zuby nebo koncový práh", seeAlternatives},
        };
        const std::string fr = "Froudovo číslo na vtoku do vývaru Fr = √(q₁²/(g·h₁³))";
        for (const Band& b : bands) {
            check({b.severity, f.h1,
                   [&](const PlotRow& r) {
                       const auto v = froude(r);
                       return v && b.holds(*v) ? v : std::nullopt;
                   },
                   [&](double v, const PlotRow& r) {
                       return fr + " = " + core::fmt2(v, sep) + " (h₁ = " + core::fmt2(*r.h1, sep) +
                              " m při d = 0, Q = " + flow(r.Q) + "): " + b.kind + "." + b.more;
                   },
                   [&](const std::string& range) {
                       return fr + " = " + range + ": " + b.kind + "." + b.more;
                   }});
        }

        // The jump in the basin as built.
        if (computed()) {
            const CellText* typ1 = written(f.typ1);
            if (typ1 && *typ1 == "oddaleny")
                forDesignRows([&](const PlotRow& row) {
                    add(Severity::Warning, f.typ1, row.row,
                        symbolOf(f.typ1) +
                            " = oddaleny: ve vývaru navržené hloubky je skok oddálený, vývar ho "
                            "neudrží.");
                });
        } else {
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
    }

    // ---- Classical relations -----------------------------------------------

    // A classical relation beside the page's value: `values` gives the
    // classical value and the page's; a note where they differ by more than
    // 10 %.
    void
    compare(const std::string& field, const std::string& relation, const std::string& pageValue,
            const std::function<std::optional<std::pair<double, double>>(const PlotRow&)>& values,
            int decimals) {
        check({Severity::Note, field,
               [&](const PlotRow& r) {
                   const auto v = values(r);
                   return v ? differs(v->second, v->first) : std::nullopt;
               },
               [&](double v, const PlotRow& r) {
                   const auto [classical, page] = *values(r);
                   return relation + ": " + core::formatFixed(classical, decimals, sep) + " m; " +
                          pageValue + " je " + core::formatFixed(page, decimals, sep) +
                          " m, liší se o " + percent(v) + ".";
               },
               [&](const std::string& range) {
                   return relation + " se liší od hodnoty stránky (" + pageValue + ") o " + range +
                          ".";
               },
               0, " %"});
    }

    void comparisons() {
        using Pair = std::optional<std::pair<double, double>>;
        const Plot& p = run.plot;

        // The sequent depth of a rectangular jump for the same h1 and q1.
        if (divergent())
            compare(
                f.h2,
                "Vzájemná hloubka obdélníkového skoku (Bélanger) h₂ = h₁/2·(√(1 + 8·Fr²) − 1)",
                "h₂ divergentního vývaru",
                [](const PlotRow& r) -> Pair {
                    const auto fr = froude(r);
                    if (!fr)
                        return std::nullopt;
                    return std::pair{*r.h1 / 2 * (std::sqrt(1 + 8 * *fr * *fr) - 1), *r.h2};
                },
                2);

        // The jump length by Smetana, L = 6·(h2 − h1), beside the jump of the
        // page's basin length (without the jet from a můstek).
        compare(
            f.Lv, "Délka skoku podle Smetany L = 6·(h₂ − h₁)",
            chute() ? "délka skoku ve vývaru bez paprsku" : "délka vývaru L_v",
            [&](const PlotRow& r) -> Pair {
                if (!r.Lv)
                    return std::nullopt;
                if (divergent()) {
                    if (!r.h1d || !r.h2d)
                        return std::nullopt;
                    return std::pair{6 * (*r.h2d - *r.h1d), *r.Lv - (r.Lp ? *r.Lp : 0.0)};
                }
                // K and L_v of a VMK page belong to the last discharge's jump.
                const Measured h1 = computed() ? p.lengthH1 : r.h1d;
                const Measured h2 = computed() ? p.lengthH2 : r.h2d;
                if (!h1 || !h2 || !(*h1 > 0))
                    return std::nullopt;
                const double K = core::basinLengthCoefficient(*h2 / *h1);
                return std::pair{6 * (*h2 - *h1), (*h2 - *h1) * K};
            },
            1);

        // The ballistic range of the jet axis from the můstek, p + h/2 above
        // the downstream bed, to the tailwater surface hd above it.
        if (chute()) {
            const auto lip = value(f.p);
            const auto nu = value(f.nu);
            if (!lip || !nu || *lip == 0)
                return;
            compare(
                f.Lp,
                "Balistický dolet osy paprsku z můstku na hladinu dolní vody L = "
                "v_p²·cos ν/g·(sin ν + √(sin²ν + 2·g·Z/v_p²)), Z = p + h/2 − hd",
                "délka paprsku L_p",
                [&](const PlotRow& r) -> Pair {
                    if (!r.vp || !r.hc || !r.hd || !r.Lp || !(*r.vp > 0))
                        return std::nullopt;
                    const double Z = *lip + *r.hc / 2 - *r.hd;
                    if (!(Z > 0))
                        return std::nullopt;
                    const double v = *r.vp;
                    const double s = std::sin(*nu);
                    const double L =
                        v * v * std::cos(*nu) / kG * (s + std::sqrt(s * s + 2 * kG * Z / (v * v)));
                    return std::pair{L, *r.Lp};
                },
                1);
        }
    }
};

} // namespace

std::vector<Finding> checkRun(PageId page, const State& inputs, const RunResult& run,
                              char separator) {
    Checker c{pageEntry(page), roles(page), inputs, run, separator, {}};
    c.inputs();
    c.stops();
    // Results of a run that ended early or was refused are not checked.
    if (!run.error && run.plot.valid) {
        c.results();
        c.limits();
        c.comparisons();
    }
    return std::move(c.out);
}

} // namespace brolk::pages
