#include "pages/checks.h"

#include "core/jump.h"
#include "core/numbers.h"
#include "core/weir.h"
#include "pages/registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>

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

// A depth or an energy head above this is no result of a small structure.
constexpr double kMaxSensible = 1000;
// Classical relations are named where they differ from the page's by more.
constexpr double kComparisonTolerance = 0.10;
// Rows a finding names one by one; beyond them it names ranges.
constexpr std::size_t kRowsNamed = 5;
constexpr std::size_t kRangesNamed = 8;

// The symbol of a field as a text names it: "s<sub>1</sub>" gives "s₁",
// "Q<sub>max</sub>" gives "Q_max".
std::string symbolOf(const std::string& field) {
    const FieldSpec* spec = findField(field);
    if (!spec)
        return field;
    const std::string plain = plainSymbol(spec->symbol);
    const auto bar = plain.find('_');
    if (bar == std::string::npos)
        return plain;
    const std::string sub = plain.substr(bar + 1);
    if (sub.empty() ||
        !std::all_of(sub.begin(), sub.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return plain;
    static const char* const kDigits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string out = plain.substr(0, bar);
    for (char c : sub)
        out += kDigits[c - '0'];
    return out;
}

struct Checker {
    PageId page;
    const PageEntry& entry;
    const Roles& f;
    const State& in;
    const RunResult& run;
    char sep;
    std::vector<Finding> out;

    void add(Severity s, const std::string& field, int row, std::string text) {
        out.push_back({s, field, row, std::move(text)});
    }

    // A number the user typed, as short as it reads.
    std::string typed(double v) const { return core::formatShortest(v, sep); }
    // A computed number as the grid writes it, or to three digits with its
    // exponent when it is huge ("7,61E26").
    std::string shown2(double v) const {
        if (std::fabs(v) < 1e6)
            return core::fmt2(v, sep);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2e", v);
        return core::formatShortest(std::strtod(buf, nullptr), sep);
    }
    std::string flow(double Q) const { return core::fmt1(Q, sep) + " m³/s"; }

    // The number of a field as the page reads it: an optional field that is
    // empty is 0; a text that is not a number gives none (the run has said so).
    std::optional<double> value(const std::string& field) const {
        if (field.empty())
            return std::nullopt;
        const FieldSpec* spec = findField(field);
        const std::string& text = in.field(field);
        if (spec && spec->reading == core::Reading::Optional && core::trimSpaces(text).empty())
            return 0.0;
        double v = 0;
        if (!core::tryReadDecimal(text, sep, v))
            return std::nullopt;
        return v;
    }

    // ---- Inputs ------------------------------------------------------------

    void inputs() {
        const bool divergent = entry.basin == Basin::Divergent;
        if (entry.rating == Rating::Computed) {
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
            else if (*sigma > 1.5 && !(divergent && *sigma >= 100))
                add(Severity::Note, f.sigma, -1,
                    "σ = " + typed(*sigma) + " je neobvykle vysoké (obvykle 1,05 až 1,5).");
        }
        if (const auto phi = value(f.phi)) {
            if (!(*phi > 0) || *phi > 1)
                add(Severity::Warning, f.phi, -1,
                    "φ = " + typed(*phi) +
                        " leží mimo rozsah 0 < φ ≤ 1: rychlostní součinitel je kladný a nejvýš 1.");
        }
        if (const auto alpha = value(f.alpha)) {
            if (*alpha < 1)
                add(Severity::Warning, f.alpha, -1,
                    "α = " + typed(*alpha) +
                        " je menší než 1: Coriolisovo číslo není menší než 1.");
            else if (*alpha > 2)
                add(Severity::Warning, f.alpha, -1,
                    "α = " + typed(*alpha) +
                        " je větší než 2: neobvykle vysoké Coriolisovo číslo.");
        }
        // β enters no formula of a divergent basin.
        if (const auto beta = divergent ? std::nullopt : value(f.beta)) {
            if (*beta < 1)
                add(Severity::Warning, f.beta, -1,
                    "β = " + typed(*beta) +
                        " je menší než 1: Boussinesqovo číslo není menší než 1.");
            else if (*beta > 1.5)
                add(Severity::Warning, f.beta, -1,
                    "β = " + typed(*beta) +
                        " je větší než 1,5: neobvykle vysoké Boussinesqovo číslo.");
        }
        geometry();
        angles();
        if (entry.rating == Rating::Entered)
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
        auto positive = [&](const std::string& field, const char* what) {
            const auto v = value(field);
            if (v && *v < 0)
                negative(field, what);
            else if (v && *v == 0)
                add(Severity::Error, field, -1,
                    symbolOf(field) + " = 0: " + what + " musí být kladná.");
        };
        // A channel's bottom width may be 0 when its sides slope (a triangle).
        auto channel = [&](const std::string& width, const std::string& slope) {
            const auto b = value(width);
            const auto m = value(slope);
            if (b && *b == 0 && m && *m == 0)
                add(Severity::Error, width, -1,
                    symbolOf(width) + " = 0 při " + symbolOf(slope) +
                        " = 0: koryto nemá průtočný průřez.");
            else
                negative(width, "šířka");
            if (m && *m < 0)
                add(Severity::Error, slope, -1,
                    symbolOf(slope) + " = " + typed(*m) +
                        " je záporné: sklon svahu nemůže být záporný.");
        };
        if (entry.rating == Rating::Computed)
            channel(f.bd, f.md);
        if (entry.inflow == Inflow::Weir) {
            if (entry.rating == Rating::Computed) {
                channel(f.bh, f.mh);
                positive(f.structureWidth, "šířka");
                positive(f.clearWidth, "šířka");
                negative(f.s1, "výška");
                contractions();
            }
            negative(f.s, "výška");
        } else {
            // Below a chute its width is the basin's width at the můstek.
            positive(f.bh, "šířka");
            negative(f.p, "výška");
        }
        positive(f.b, "šířka");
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

    void angles() {
        constexpr double kQuarter = std::numbers::pi / 4;
        constexpr double kHalf = std::numbers::pi / 2;
        auto check = [&](const std::string& field, double lo, double hi, const char* range) {
            const auto v = value(field);
            if (!v || (*v >= lo && *v <= hi))
                return;
            std::string text =
                symbolOf(field) + " = " + typed(*v) + " rad leží mimo rozsah " + range + ".";
            // A value that reads as degrees is most likely meant so.
            if (std::fabs(*v) <= 90 && std::fabs(*v) >= 1)
                text += " Pole je v radiánech: " + typed(*v) + " je nejspíš míněno ve stupních (" +
                        typed(*v) + "° = " + core::fmt3(*v * std::numbers::pi / 180, sep) +
                        " rad).";
            add(Severity::Warning, field, -1, text);
        };
        const std::string quarter = "0 až π/4 = " + core::fmt3(kQuarter, sep) + " rad";
        const std::string half = "−π/2 až π/2 = ±" + core::fmt3(kHalf, sep) + " rad";
        check(f.eps, 0, kQuarter, quarter.c_str());
        check(f.delta, 0, kQuarter, quarter.c_str());
        check(f.nu, -kHalf, kHalf, half.c_str());
    }

    // The rows of the input table the run computes, read as numbers.
    void tableRows() {
        const auto n = value(f.rows);
        auto it = in.grids.find(f.inputGrid);
        if (!n || it == in.grids.end())
            return;
        const Grid& g = it->second;
        const int last = std::min(static_cast<int>(*n), g.rowCount() - 1);
        struct Bad {
            const char* what;
            std::vector<int> rows;
            std::vector<double> q;
        };
        Bad bad[] = {{"Q ≤ 0", {}, {}}, {"hd ≤ 0", {}, {}}, {"h ≤ 0", {}, {}}, {"vp < 0", {}, {}}};
        for (int r = 1; r <= last; ++r) {
            double v[4];
            bool filled = true;
            for (int c = 0; c < 4 && filled; ++c)
                filled = !g.cell(c, r).empty() && core::tryReadDecimal(g.cell(c, r), sep, v[c]);
            if (!filled)
                continue;
            const bool fault[4] = {!(v[0] > 0), !(v[1] > 0), !(v[2] > 0), v[3] < 0};
            for (int c = 0; c < 4; ++c) {
                if (fault[c]) {
                    bad[c].rows.push_back(r);
                    bad[c].q.push_back(v[0]);
                }
            }
        }
        for (const Bad& b : bad) {
            if (b.rows.empty())
                continue;
            add(Severity::Error, f.inputGrid, b.rows.front(),
                std::string(b.what) + " " + rowsText(b.rows, b.q) +
                    ": řádek nelze spočítat tak, jak je zadán; jeho výsledky nemají smysl.");
        }
    }

    // "v řádku 3 (Q = 10,0 m³/s)", "v řádcích 2 (Q = 4,0 m³/s), 5 (Q = 10,0
    // m³/s)", "v řádcích 1–31 (Q = 2,0 až 50,0 m³/s)".
    std::string rowsText(const std::vector<int>& rows, const std::vector<double>& q) const {
        if (rows.size() == 1)
            return "v řádku " + std::to_string(rows[0]) + " (Q = " + flow(q[0]) + ")";
        std::string s = "v řádcích ";
        if (rows.size() <= kRowsNamed) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                s += (i ? ", " : "") + std::to_string(rows[i]) + " (Q = " + flow(q[i]) + ")";
            return s;
        }
        std::size_t ranges = 0;
        for (std::size_t i = 0; i < rows.size();) {
            std::size_t j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            if (ranges == kRangesNamed) {
                s += " a dalších";
                break;
            }
            s += (ranges ? ", " : "") + std::to_string(rows[i]);
            if (j > i)
                s += "–" + std::to_string(rows[j]);
            ++ranges;
            i = j + 1;
        }
        const auto [lo, hi] = std::minmax_element(q.begin(), q.end());
        return s + " (Q = " + core::fmt1(*lo, sep) + " až " + flow(*hi) + ")";
    }

    // ---- The run -----------------------------------------------------------

    // The text the run left in a field, if it wrote one.
    const CellText* written(const std::string& field) const {
        if (field.empty())
            return nullptr;
        const CellText* t = nullptr;
        for (const Effect& e : run.effects)
            if (e.kind == Effect::Kind::Field && field == e.target)
                t = &e.text;
        return t;
    }

    // The page's message, the fault that ended the run.
    void stops() {
        if (run.error) {
            std::string field = run.errorControl;
            const int row = run.errorRow;
            add(Severity::Error, field, row, *run.error);
        }
        if (const CellText* m = written(f.message); m && !m->empty())
            add(Severity::Error, run.messageControl.empty() ? f.message : run.messageControl, -1,
                "Stránka výpočet odmítla: " + m->str());
    }

    // The rows the checks of a kind concern: a VMK page's design row, every
    // row of a ZMK page.
    std::vector<const PlotRow*> designRows() const {
        std::vector<const PlotRow*> rows;
        const Plot& p = run.plot;
        if (entry.rating == Rating::Computed) {
            if (p.design >= 0 && p.design < static_cast<int>(p.rows.size()))
                rows.push_back(&p.rows[static_cast<std::size_t>(p.design)]);
        } else {
            for (const PlotRow& r : p.rows)
                rows.push_back(&r);
        }
        return rows;
    }

    // One finding for the rows a test picks: on a VMK page for its design
    // row, on its output field; on a ZMK page for every row, naming them and
    // the range of the value the test gives.
    struct Kind {
        Severity severity;
        std::string field;                                        // VMK: the output field
        std::function<std::string(double v, const PlotRow&)> one; // VMK: the design row's text
        std::string many;                                         // ZMK: the text before the rows
        std::string symbol;                                       // ZMK: the value's name
        int decimals = 2;
        std::string unit = "";
    };
    void perRow(const std::vector<const PlotRow*>& rows, const Kind& k,
                const std::function<std::optional<double>(const PlotRow&)>& test) {
        std::vector<int> named;
        std::vector<double> q;
        double lo = 0, hi = 0;
        const PlotRow* first = nullptr;
        double firstValue = 0;
        for (const PlotRow* r : rows) {
            const std::optional<double> v = test(*r);
            if (!v)
                continue;
            if (!first) {
                first = r;
                firstValue = lo = hi = *v;
            }
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
            named.push_back(r->row);
            q.push_back(r->Q);
        }
        if (!first)
            return;
        if (entry.rating == Rating::Computed) {
            add(k.severity, k.field, first->row, k.one(firstValue, *first));
            return;
        }
        auto fmt = [&](double v) { return core::formatFixed(v, k.decimals, sep) + k.unit; };
        const std::string range = lo == hi ? fmt(lo) : fmt(lo) + " až " + fmt(hi);
        add(k.severity, "", first->row,
            k.many + " " + rowsText(named, q) + " (" + k.symbol + " = " + range + ").");
    }

    // Depths below zero, depths and heads beyond any structure, rows that
    // show a word instead of a result, a drowned weir.
    void results() {
        const Plot& p = run.plot;
        std::vector<const PlotRow*> all;
        for (const PlotRow& r : p.rows)
            all.push_back(&r);

        struct Depth {
            const char* symbol;
            Measured PlotRow::*value;
        };
        const Depth depths[] = {{"h₁", &PlotRow::h1},
                                {"h₂", &PlotRow::h2},
                                {"d", &PlotRow::d},
                                {"h₁ ve vývaru", &PlotRow::h1d},
                                {"h₂ ve vývaru", &PlotRow::h2d}};
        // The tailwater of a ZMK row is an input, checked as such.
        const bool computedTailwater = entry.rating == Rating::Computed;
        auto rowsWith = [&](auto test, const std::string& text,
                            Severity severity = Severity::Error) {
            std::vector<int> rows;
            std::vector<double> q;
            for (const PlotRow* r : all) {
                if (test(*r)) {
                    rows.push_back(r->row);
                    q.push_back(r->Q);
                }
            }
            if (!rows.empty())
                add(severity, "", rows.front(), text + " " + rowsText(rows, q) + ".");
        };
        for (const Depth& d : depths) {
            double least = 0;
            auto negative = [&](const PlotRow& r) {
                const Measured& m = r.*d.value;
                if (m && *m < 0) {
                    least = std::min(least, *m);
                    return true;
                }
                return false;
            };
            // Computed once for the text; the second pass finds the same rows.
            for (const PlotRow* r : all)
                negative(*r);
            if (least < 0)
                rowsWith(negative, std::string("Záporná hloubka ") + d.symbol + " (nejmenší " +
                                       shown2(least) +
                                       " m) nemá fyzikální smysl; výsledek nelze použít");
        }
        const Depth large[] = {{"hd", &PlotRow::hd},
                               {"h₀", &PlotRow::h0},
                               {"h₁", &PlotRow::h1},
                               {"h₂", &PlotRow::h2},
                               {"d", &PlotRow::d}};
        for (const Depth& d : large) {
            if (d.value == &PlotRow::hd && !computedTailwater)
                continue;
            double most = 0;
            auto huge = [&](const PlotRow& r) {
                const Measured& m = r.*d.value;
                if (m && *m > kMaxSensible) {
                    most = std::max(most, *m);
                    return true;
                }
                return false;
            };
            for (const PlotRow* r : all)
                huge(*r);
            if (most > 0)
                rowsWith(huge, std::string(d.symbol) + " = " + shown2(most) + " m je větší než " +
                                   typed(kMaxSensible) + " m: výsledek nemá fyzikální smysl");
        }

        // A weir drowned by its tailwater.
        if (entry.inflow == Inflow::Weir) {
            const auto s = value(f.s);
            if (s)
                rowsWith([&](const PlotRow& r) { return r.hd && *r.hd > *s; },
                         "Dolní voda je nad korunou přelivu (hd > s = " + typed(*s) +
                             " m), přeliv je zatopen a vztahy pro skok pod ním neplatí" +
                             (entry.rating == Rating::Computed
                                  ? "; skok ani hloubka vývaru se nepočítají"
                                  : ""),
                         Severity::Warning);
        }

        auto marked = [&](std::uint8_t m, const char* text) {
            std::vector<int> rows;
            std::vector<double> q;
            for (const PlotRow* r : all) {
                if (r->marked(m)) {
                    rows.push_back(r->row);
                    q.push_back(r->Q);
                }
            }
            if (!rows.empty())
                add(Severity::Warning, "", rows.front(),
                    std::string(text) + " " + rowsText(rows, q) +
                        "; nezapsané buňky řádku ukazují "
                        "hodnoty předchozího výpočtu.");
        };
        marked(RowMark::Failed, "Výpočet skončil slovem „chyba“");
        marked(RowMark::BelowCritical,
               "Druhá hloubka skoku není nad kritickou hloubkou („h2<hk“), skok se netvoří,");
        marked(RowMark::SearchAbandoned, "Hledání hloubky vývaru nedošlo k výsledku");

        // A VMK page that wrote no outputs leaves those of an earlier run.
        if (entry.rating == Rating::Computed && p.design < 0 && !written(f.message))
            add(Severity::Warning, f.d, -1,
                "Výpočet nezapsal návrhové hodnoty (poslední průtok řady nemá skok nebo žádný "
                "průtok nemá h₁ a h₂): výstupní pole ukazují hodnoty předchozího výpočtu.");
    }

    // ---- Method limits and the jump ----------------------------------------

    // Fr = √(q1²/(g·h1³)) of the contracted depth at d = 0, for a row whose
    // jump formed.
    static std::optional<double> froude(const PlotRow& r) {
        if (!r.h1 || !r.b1 || !r.h2 || !(*r.h1 > 0) || !(*r.b1 > 0) || !(*r.h2 > 0))
            return std::nullopt;
        const double q1 = r.Q / *r.b1;
        const double h1 = *r.h1;
        return std::sqrt(q1 * q1 / (kG * h1 * h1 * h1));
    }

    void limits() {
        const auto rows = designRows();
        const bool divergent = entry.basin == Basin::Divergent;
        if (divergent) {
            const std::string valid = ", pro které platí vztahy divergentního vývaru";
            perRow(rows,
                   {Severity::Warning, f.fr1,
                    [&](double v, const PlotRow&) {
                        return "Fr₁ = " + core::fmt2(v, sep) + " je větší než 35" + valid + ".";
                    },
                    "Fr₁ je větší než 35" + valid, "Fr₁"},
                   [](const PlotRow& r) -> std::optional<double> {
                       if (r.Fr1 && *r.Fr1 > 35)
                           return *r.Fr1;
                       return std::nullopt;
                   });
            perRow(rows,
                   {Severity::Warning, f.bh1,
                    [&](double v, const PlotRow&) {
                        return "b₁/h₁ = " + core::fmt2(v, sep) + " není menší než 4" + valid + ".";
                    },
                    "b₁/h₁ není menší než 4" + valid, "b₁/h₁"},
                   [](const PlotRow& r) -> std::optional<double> {
                       if (r.bh1 && *r.bh1 >= 4)
                           return *r.bh1;
                       return std::nullopt;
                   });
        }

        // The jump by the Froude number of its contracted depth, as stilling
        // basins are classified (USBR Engineering Monograph 25): undular
        // below 1.7, weak to 2.5, oscillating to 4.5, steady to 9, strong
        // above.
        struct Band {
            bool (*holds)(double fr);
            Severity severity;
            const char* name;
            std::string advice;
        };
        const Band bands[] = {
            {[](double fr) { return fr < 1.7; }, Severity::Note, "vlnitý skok (Fr < 1,7)",
             "vývar nemusí být potřeba"},
            {[](double fr) { return fr >= 2.5 && fr < 4.5; }, Severity::Warning,
             "kmitající skok (2,5 ≤ Fr < 4,5)",
             std::string("vlny odcházejí z vývaru do koryta") +
                 (divergent ? "" : "; obyčejný vývar je pro takový skok špatná volba")},
            {[](double fr) { return fr > 9; }, Severity::Note, "silný skok (Fr > 9)",
             "zvažte tlumicí zuby nebo koncový práh"},
        };
        const std::string fr = "Froudovo číslo na vtoku do vývaru Fr = √(q₁²/(g·h₁³))";
        for (const Band& b : bands) {
            perRow(rows,
                   {b.severity, f.h1,
                    [&](double v, const PlotRow& r) {
                        return fr + " = " + core::fmt2(v, sep) + " (Q = " + flow(r.Q) +
                               ", h₁ = " + core::fmt2(*r.h1, sep) + " m při d = 0): " + b.name +
                               ", " + b.advice + ".";
                    },
                    fr + ": " + b.name + ", " + b.advice + ",", "Fr"},
                   [&](const PlotRow& r) -> std::optional<double> {
                       const auto v = froude(r);
                       return v && b.holds(*v) ? v : std::nullopt;
                   });
        }

        // The jump in the basin as built.
        if (entry.rating == Rating::Computed) {
            const CellText* typ1 = written(f.typ1);
            if (typ1 && *typ1 == "oddaleny" && !rows.empty())
                add(Severity::Warning, f.typ1, rows.front()->row,
                    symbolOf(f.typ1) +
                        " = oddaleny: ve vývaru navržené hloubky je skok oddálený, vývar ho "
                        "neudrží.");
        } else {
            perRow(rows,
                   {Severity::Warning,
                    "",
                    {},
                    "Ve vývaru navržené hloubky je skok oddálený (hd + d < h₂), vývar ho neudrží,",
                    "d",
                    2,
                    " m"},
                   [](const PlotRow& r) -> std::optional<double> {
                       if (r.d && r.h2d && r.hd &&
                           std::string_view(core::jumpKind(*r.hd + *r.d, *r.h2d)) == "oddaleny")
                           return *r.d;
                       return std::nullopt;
                   });
        }
    }

    // ---- Classical relations -----------------------------------------------

    // How much the page's value differs from the classical one, in per cent,
    // when by more than the tolerance.
    static std::optional<double> differs(double page, double classical) {
        if (!(classical > 0) || !(page > 0))
            return std::nullopt;
        const double d = std::fabs(page - classical) / classical;
        if (d > kComparisonTolerance)
            return d * 100;
        return std::nullopt;
    }

    // A comparison of a classical relation with the page's value, a note.
    void
    compare(const std::string& field, const std::string& what,
            const std::function<std::optional<std::pair<double, double>>(const PlotRow&)>& values,
            const std::function<std::string(double classical, double page)>& detail) {
        perRow(designRows(),
               {Severity::Note, field,
                [&](double v, const PlotRow& r) {
                    const auto [classical, page] = *values(r);
                    return what + ": " + detail(classical, page) + ", rozdíl " +
                           core::fmt1(v, sep) + " %.";
                },
                what + " se liší o více než 10 %", "rozdíl", 0, " %"},
               [&](const PlotRow& r) -> std::optional<double> {
                   const auto v = values(r);
                   return v ? differs(v->second, v->first) : std::nullopt;
               });
    }

    void comparisons() {
        const bool divergent = entry.basin == Basin::Divergent;
        const bool chute = entry.inflow == Inflow::Chute;
        const Plot& p = run.plot;
        using Pair = std::optional<std::pair<double, double>>;

        // The sequent depth of a rectangular jump for the same h1 and q1.
        if (divergent) {
            compare(
                f.h2,
                "Vzájemná hloubka obdélníkového skoku (Bélanger) h₂ = h₁/2·(√(1 + 8·Fr²) − 1)",
                [](const PlotRow& r) -> Pair {
                    const auto fr = froude(r);
                    if (!fr)
                        return std::nullopt;
                    return std::pair{*r.h1 / 2 * (std::sqrt(1 + 8 * *fr * *fr) - 1), *r.h2};
                },
                [&](double classical, double page) {
                    return core::fmt2(classical, sep) +
                           " m, divergentní vývar h₂ = " + core::fmt2(page, sep) + " m";
                });
        }

        // The jump length by Smetana, L = 6·(h2 − h1), beside the jump of the
        // page's basin length (without the jet from a můstek).
        compare(
            f.Lv,
            std::string("Délka skoku podle Smetany L = 6·(h₂ − h₁)") +
                (chute ? " a délka skoku ve vývaru bez paprsku" : " a délka vývaru"),
            [&](const PlotRow& r) -> Pair {
                if (!r.Lv)
                    return std::nullopt;
                if (divergent) {
                    if (!r.h1d || !r.h2d)
                        return std::nullopt;
                    return std::pair{6 * (*r.h2d - *r.h1d), *r.Lv - (r.Lp ? *r.Lp : 0.0)};
                }
                // K and L_v of a VMK page belong to the last discharge's jump.
                const bool vmk = entry.rating == Rating::Computed;
                const Measured h1 = vmk ? p.lengthH1 : r.h1d;
                const Measured h2 = vmk ? p.lengthH2 : r.h2d;
                if (!h1 || !h2 || !(*h1 > 0))
                    return std::nullopt;
                const double K = core::basinLengthCoefficient(*h2 / *h1);
                return std::pair{6 * (*h2 - *h1), (*h2 - *h1) * K};
            },
            [&](double classical, double page) {
                return core::fmt1(classical, sep) + " m, vývar " + core::fmt1(page, sep) + " m";
            });

        // The ballistic range of the jet axis from the můstek (height p + h/2
        // above the downstream bed) to the tailwater surface.
        if (chute) {
            const auto lip = value(f.p);
            const auto nu = value(f.nu);
            if (!lip || !nu || *lip == 0)
                return;
            compare(
                f.Lp,
                "Balistický dolet osy paprsku z můstku na hladinu dolní vody L = v_p²·cos ν/g·(sin "
                "ν + √(sin²ν + 2·g·Z/v_p²))",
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
                [&](double classical, double page) {
                    return core::fmt1(classical, sep) +
                           " m, délka paprsku L_p = " + core::fmt1(page, sep) + " m";
                });
        }
    }
};

} // namespace

std::vector<Finding> checkRun(PageId page, const State& inputs, const RunResult& run,
                              char separator) {
    Checker c{page, pageEntry(page), roles(page), inputs, run, separator, {}};
    c.inputs();
    c.stops();
    if (!run.error && run.plot.valid) {
        c.results();
        c.limits();
        c.comparisons();
    }
    return std::move(c.out);
}

} // namespace brolk::pages
