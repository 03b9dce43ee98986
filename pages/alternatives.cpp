#include "pages/alternatives.h"

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/check_texts.h"
#include "pages/controls.h"
#include "pages/registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

namespace brolk::pages {

namespace {

using core::Dissipator;
using T = CheckText;

// The inflow at the basin entry with the floor d below the channel bed: the
// contracted depth by the page's relation (energy head E0 + d, the page's
// velocity coefficient, unit discharge over the entry width), v1, Fr1 and the
// sequent depth by Bélanger.
struct Inflow {
    bool ok = false;
    double q = 0, h1 = 0, v1 = 0, fr = 0, y2 = 0;
};

bool usable(const PlotRow& r) {
    return r.h1 && r.b1 && r.hd && r.E0 && r.phi && *r.h1 > 0 && *r.b1 > 0 && *r.E0 > 0 &&
           *r.phi > 0 && r.Q > 0 && std::isfinite(r.Q) && std::isfinite(*r.b1) &&
           std::isfinite(*r.E0) && std::isfinite(*r.hd);
}

// The contracted depth of a row with the floor d below the channel bed, its
// unit discharge q; 0 when it cannot be computed.
double contractedAt(const PlotRow& r, double q, double d) {
    const double E = *r.E0 + d;
    if (d == 0) {
        // On the unlowered floor, the page's own contracted depth.
        return *r.h1;
    }
    try {
        const core::Contracted c = core::contractedDepth(
            q, E, *r.phi, core::contractedStartQ(q, E, *r.phi), core::Guard::Guarded);
        if (!c.ok() || !(c.h1 > 0))
            return 0;
        return c.h1;
    } catch (const core::CalcError&) {
        return 0;
    }
}

// The inflow of a row of unit discharge q whose contracted depth is h1
// (0: none).
Inflow inflowWith(double q, double h1) {
    Inflow x;
    x.q = q;
    if (h1 == 0)
        return x;
    x.h1 = h1;
    x.v1 = x.q / x.h1;
    x.fr = core::inflowFroude(x.q, x.h1);
    x.y2 = core::belangerDepth(x.h1, x.fr);
    x.ok = std::isfinite(x.y2) && x.y2 > 0 && std::isfinite(x.fr) && x.fr > 0;
    return x;
}

double unitDischarge(const PlotRow& r) {
    return r.Q / *r.b1;
}

Inflow inflowAt(const PlotRow& r, double d) {
    const double q = unitDischarge(r);
    return inflowWith(q, contractedAt(r, q, d));
}

// The inflows of the rows a depth walk watches, kept by row and step of the
// walk: every basin type walks the same depths (0, 0.01, 0.02, … by repeated
// addition) over mostly the same rows, so each inflow is computed once and
// the next types take it as it was. Only what a walk computes is kept, and
// only an inflow that could be computed; rows seen only when every row is
// checked are computed as they come.
class InflowMemo {
  public:
    // The inflow of rows[i] at step k of a walk, whose depth is d.
    Inflow at(const std::vector<PlotRow>& rows, std::uint32_t i, std::size_t k, double d) {
        const PlotRow& r = rows[i];
        Steps* steps = find(i);
        if (!steps)
            return inflowAt(r, d);
        const std::size_t chunk = k / kChunk;
        if (chunk >= steps->size())
            steps->resize(chunk + 1);
        std::unique_ptr<Known[]>& c = (*steps)[chunk];
        if (!c)
            c = std::make_unique<Known[]>(kChunk);
        Known& known = c[k % kChunk];
        if (known.h1 > 0) {
            // q and v1 as inflowAt makes them.
            Inflow x;
            x.ok = true;
            x.q = unitDischarge(r);
            x.h1 = known.h1;
            x.v1 = x.q / x.h1;
            x.fr = known.fr;
            x.y2 = known.y2;
            return x;
        }
        const Inflow x = inflowAt(r, d);
        if (x.ok)
            known = {x.h1, x.fr, x.y2};
        return x;
    }

  private:
    struct Known {
        double h1 = 0, fr = 0, y2 = 0; // h1 = 0: not known (an inflow has h1 > 0)
    };
    // Steps in chunks of 3 kB; at most 32 rows of 10,002 steps (7.7 MB).
    static constexpr std::size_t kChunk = 128;
    using Steps = std::vector<std::unique_ptr<Known[]>>;
    Steps* find(std::uint32_t i) {
        if (last_ < rows_.size() && rows_[last_].first == i)
            return &rows_[last_].second;
        for (last_ = 0; last_ < rows_.size(); ++last_)
            if (rows_[last_].first == i)
                return &rows_[last_].second;
        if (rows_.size() >= kMaxRows)
            return nullptr;
        rows_.emplace_back(i, Steps());
        return &rows_.back().second;
    }
    static constexpr std::size_t kMaxRows = 32;
    std::vector<std::pair<std::uint32_t, Steps>> rows_;
    std::size_t last_ = 0;
};

// The plain basin's length, K·(h2 − h1), K by h2/h1.
double plainLength(const Inflow& x) {
    return core::basinLengthCoefficient(x.y2 / x.h1) * (x.y2 - x.h1);
}

// What a depth search gives: the depth, or why none.
struct Found {
    bool ok = false;
    double d = 0;
    std::string failure;
};

constexpr double kStep = 0.01;
// Rows that may decide a search before it gives up: each costs a pass over
// the table, and the rows that decide it are normally one to three.
constexpr std::size_t kMaxWatched = 200;

// The least depth of the series 0, 0.01, 0.02, … m (repeated addition, as
// the pages search theirs) at which `holds` is true on every row. The walk
// evaluates only the rows that have decided it so far; at the depth where
// they all hold, every row is checked, and the worst that does not hold
// joins them. Each row's condition grows easier as the floor goes down, so
// the depth is that of the row that needs the most.
struct RowCheck {
    bool failed = false; // the inflow could not be computed
    bool holds = false;
    double margin = 0; // by how much it holds (negative: falls short)
};
// `check` is told whether it sees every row at one depth (`verifying`, after
// `beginPass`): what it gathers there belongs to the depth found when the
// search ends with it.
// `check(i, step, d, verifying)`: rows[i] at the depth d, reached in `step`
// steps.
template <class Check, class BeginPass, class FailedText>
Found searchDepth(const std::vector<PlotRow>& rows, const std::vector<std::uint32_t>& use,
                  const Check& check, const BeginPass& beginPass, const FailedText& failedText) {
    double d = 0;
    std::size_t step = 0;
    std::vector<std::uint32_t> watch;
    for (;;) {
        for (;;) {
            bool all = true;
            for (std::uint32_t i : watch) {
                const RowCheck c = check(i, step, d, false);
                if (c.failed)
                    return {false, d, failedText(rows[i])};
                if (!c.holds) {
                    all = false;
                    break;
                }
            }
            if (all)
                break;
            d += kStep;
            ++step;
            if (d > core::kMaxBasinDepth)
                return {false, d, checkText<T::AltDepthNotFound>()};
        }
        std::int64_t worst = -1;
        double worstMargin = 0;
        beginPass();
        for (std::uint32_t i : use) {
            const RowCheck c = check(i, step, d, true);
            if (c.failed)
                return {false, d, failedText(rows[i])};
            if (!c.holds && (worst < 0 || c.margin < worstMargin)) {
                worst = i;
                worstMargin = c.margin;
            }
        }
        if (worst < 0)
            return {true, d, {}};
        if (watch.size() >= kMaxWatched)
            return {false, d, checkText<T::AltSearchAbandoned>()};
        watch.push_back(static_cast<std::uint32_t>(worst));
    }
}

struct Designer {
    const std::vector<PlotRow>& rows;
    double sigma;
    double alpha;
    char sep;
    int design; // the page's design row, -1 none
    std::vector<std::uint32_t> use;
    double jet = 0;            // the longest jet from a můstek at d = 0, in front of every basin
    mutable InflowMemo walked; // the inflows the depth walks computed

    std::string num1(double v) const { return core::fmt1(v, sep); }
    std::string num2(double v) const { return core::fmt2(v, sep); }
    std::string atQ(const PlotRow& r) const { return checkText<T::AltAtDischarge>(num1(r.Q)); }
    std::string failedInflow(const PlotRow& r) const {
        return checkText<T::AltInflowFailed>(atQ(r));
    }

    // Governing row: the least margin; ties the larger discharge.
    static bool governs(double margin, double Q, double bestMargin, double bestQ) {
        return margin < bestMargin || (margin == bestMargin && Q > bestQ);
    }

    void finish(Alternative& a) const {
        if (!a.applies || !a.d || !a.length)
            return;
        a.floorArea = *a.length * a.width;
        a.excavation = *a.d * *a.floorArea;
    }

    Alternative pageOwn() const {
        Alternative a;
        a.kind = AlternativeKind::Page;
        a.key = "page";
        a.name = checkText<T::AltPage>();
        std::int64_t gov = -1;
        double Lmax = 0;
        std::size_t missing = 0;
        const PlotRow* firstMissing = nullptr;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const PlotRow& r = rows[k];
            if (r.marks != 0 || !r.d) {
                // A row of a VMK-OV series whose jump needs no basin has no
                // depth and no mark.
                if (r.marks != 0) {
                    ++missing;
                    if (!firstMissing)
                        firstMissing = &r;
                }
                continue;
            }
            if (r.Lv)
                Lmax = std::max(Lmax, *r.Lv);
            if (gov < 0 || *r.d > *rows[static_cast<std::size_t>(gov)].d ||
                (*r.d == *rows[static_cast<std::size_t>(gov)].d &&
                 r.Q > rows[static_cast<std::size_t>(gov)].Q))
                gov = static_cast<std::int64_t>(k);
        }
        // A VMK page names its own design discharge.
        if (design >= 0 && static_cast<std::size_t>(design) < rows.size() &&
            rows[static_cast<std::size_t>(design)].d &&
            rows[static_cast<std::size_t>(design)].marks == 0)
            gov = design;
        if (gov < 0) {
            a.reason = checkText<T::AltNoDepth>();
            return a;
        }
        const PlotRow& g = rows[static_cast<std::size_t>(gov)];
        a.governing = static_cast<int>(gov);
        a.qGoverning = g.Q;
        a.d = *g.d;
        if (Lmax > 0)
            a.length = Lmax;
        if (g.h2d)
            a.tailwaterRequired = sigma * *g.h2d;
        a.y1 = g.h1d ? *g.h1d : (g.h1 ? *g.h1 : 0);
        a.y2 = g.h2d ? *g.h2d : (g.h2 ? *g.h2 : 0);
        a.hd = g.hd ? *g.hd : 0;
        a.width = g.b1 ? *g.b1 : 0;
        if (a.y1 > 0)
            a.fr1 = core::inflowFroude(g.Q / a.width, a.y1);
        if (missing > 0) {
            a.reason = checkText<T::AltDepthMissing>(
                std::to_string(missing), std::to_string(rows.size()), atQ(*firstMissing));
            return a;
        }
        a.applies = a.length.has_value();
        if (!a.applies)
            a.reason = checkText<T::AltNoLength>();
        finish(a);
        return a;
    }

    std::string rangeText(Dissipator t, core::OutOfRange why, const Inflow& x) const {
        const core::DissipatorRange r = core::dissipatorRange(t);
        switch (why) {
        case core::OutOfRange::FroudeLow:
            return checkText<T::AltFroudeLow>(num2(x.fr), core::formatShortest(r.frMin, sep));
        case core::OutOfRange::FroudeHigh:
            return r.frMaxIncluded
                       ? checkText<T::AltFroudeHighIncluded>(num2(x.fr),
                                                             core::formatShortest(r.frMax, sep))
                       : checkText<T::AltFroudeHigh>(num2(x.fr),
                                                     core::formatShortest(r.frMax, sep));
        case core::OutOfRange::Velocity:
            return checkText<T::AltVelocityHigh>(num2(x.v1), core::formatShortest(r.v1Max, sep));
        case core::OutOfRange::UnitDischarge:
            return checkText<T::AltUnitDischargeHigh>(num2(x.q), core::formatShortest(r.qMax, sep));
        case core::OutOfRange::None:
            break;
        }
        return {};
    }

    Alternative dissipator(Dissipator t, AlternativeKind kind) const {
        Alternative a;
        a.kind = kind;
        a.key = core::dissipatorKey(t);
        a.name = core::dissipatorName(t);
        // On every row at a depth: the governing one, the longest basin, and
        // whether every inflow lies in the type's range.
        std::int64_t gov = -1;
        double govMargin = 0, Lmax = 0;
        Inflow govX;
        std::size_t outside = 0;
        std::string firstOutside;
        const auto beginPass = [&] {
            gov = -1;
            govMargin = Lmax = 0;
            outside = 0;
            firstOutside.clear();
        };
        const auto check = [&](std::uint32_t i, std::size_t step, double d, bool verifying) {
            RowCheck c;
            const PlotRow& r = rows[i];
            const Inflow x = verifying ? inflowAt(r, d) : walked.at(rows, i, step, d);
            if (!x.ok) {
                c.failed = true;
                return c;
            }
            const double need = core::requiredTailwaterRatio(t, x.fr) * x.y2;
            const double have = *r.hd + d;
            c.holds = have >= need;
            c.margin = have - need;
            if (verifying) {
                if (gov < 0 ||
                    governs(c.margin, r.Q, govMargin, rows[static_cast<std::size_t>(gov)].Q)) {
                    gov = static_cast<std::int64_t>(i);
                    govMargin = c.margin;
                    govX = x;
                }
                Lmax = std::max(Lmax, core::dissipatorLength(t, x.fr, x.y2));
                const core::OutOfRange why = core::outOfRange(t, x.fr, x.v1, x.q);
                if (why != core::OutOfRange::None) {
                    if (outside == 0)
                        firstOutside = rangeText(t, why, x) + " (" + atQ(r) + ")";
                    ++outside;
                }
            }
            return c;
        };
        const Found f = searchDepth(rows, use, check, beginPass,
                                    [&](const PlotRow& r) { return failedInflow(r); });
        if (!f.ok) {
            a.reason = f.failure;
            return a;
        }
        const PlotRow& g = rows[static_cast<std::size_t>(gov)];
        a.governing = static_cast<int>(gov);
        a.qGoverning = g.Q;
        a.d = f.d;
        a.tailwaterRequired = core::requiredTailwaterRatio(t, govX.fr) * govX.y2;
        const double basinL = Lmax;
        a.length = jet + basinL;
        a.y1 = govX.h1;
        a.y2 = govX.y2;
        a.fr1 = govX.fr;
        a.hd = *g.hd;
        a.width = *g.b1;
        a.elements = core::dissipatorElements(t, govX.h1, govX.fr, govX.y2, basinL);
        if (outside > 0) {
            a.reason = firstOutside;
            if (use.size() > 1)
                a.reason = checkText<T::AltOutsideRows>(a.reason, std::to_string(outside),
                                                        std::to_string(use.size()));
            return a;
        }
        a.applies = true;
        finish(a);
        return a;
    }

    // The sill a row needs with the floor d below the channel bed, and its
    // overflow: the level σ·y2 in the basin held by the sill.
    struct SillNeed {
        Inflow x;
        core::SillOverflow s;
    };
    SillNeed sillNeed(const PlotRow& r, double d) const { return sillOver(inflowAt(r, d)); }
    // The same for a watched row at step `step` of a walk.
    SillNeed sillNeedWalked(std::uint32_t i, std::size_t step, double d) const {
        return sillOver(walked.at(rows, i, step, d));
    }
    SillNeed sillOver(const Inflow& x) const {
        SillNeed n;
        n.x = x;
        if (n.x.ok) {
            n.s = core::sillOverflow(n.x.q, sigma * n.x.y2, core::kSillCoefficient, alpha);
            n.x.ok = std::isfinite(n.s.p) && std::isfinite(n.s.H) && std::isfinite(n.s.hp);
        }
        return n;
    }

    // The basin closed by a sill with its floor d below the channel bed (the
    // plain sill basin at d = 0): the least d from `fromD` at which one sill
    // holds σ·y2 in the basin on every row and no second jump below it is
    // repelled.
    Alternative sillBasin(AlternativeKind kind) const {
        Alternative a;
        a.kind = kind;
        const bool combined = kind == AlternativeKind::Combined;
        a.key = combined ? "combined" : "sill";
        a.name = combined ? checkText<T::AltCombined>() : checkText<T::AltSill>();
        double d = 0;
        std::size_t step = 0; // d is reached in so many steps
        std::vector<std::uint32_t> watch;
        // What rows[i] needs at the depth dd: at step `step` of the walk, or
        // (kEvery) when every row is checked.
        constexpr std::size_t kEvery = std::numeric_limits<std::size_t>::max();
        const auto need = [&](std::uint32_t i, double dd, std::size_t at) {
            return at == kEvery ? sillNeed(rows[i], dd) : sillNeedWalked(i, at, dd);
        };
        // The sill over the watched rows, or over all of them.
        struct Sill {
            double p = -std::numeric_limits<double>::infinity();
            std::int64_t row = -1;
        };
        const auto highest = [&](const std::vector<std::uint32_t>& over, double dd, std::size_t at,
                                 Sill& s, std::string& failure) {
            for (std::uint32_t i : over) {
                const SillNeed n = need(i, dd, at);
                if (!n.x.ok) {
                    failure = failedInflow(rows[i]);
                    return false;
                }
                if (s.row < 0 || n.s.p > s.p ||
                    (n.s.p == s.p && rows[i].Q > rows[static_cast<std::size_t>(s.row)].Q)) {
                    s.p = n.s.p;
                    s.row = i;
                }
            }
            return true;
        };
        // Second jump below a sill standing p above the floor.
        struct Below {
            bool failed = false;
            bool holds = false;
            double excess = 0; // h2' − hd
            core::SecondJump j;
        };
        const auto below = [&](std::uint32_t i, double dd, std::size_t at, double p) {
            Below b;
            const PlotRow& r = rows[i];
            const SillNeed n = need(i, dd, at);
            b.j = core::secondJump(n.x.q, p - dd + n.s.H, *r.phi);
            if (!n.x.ok || !b.j.ok) {
                b.failed = true;
                return b;
            }
            b.excess = b.j.h2 - *r.hd;
            b.holds = b.j.h2 <= *r.hd;
            return b;
        };
        const std::string notAbove =
            combined ? checkText<T::AltSillNotAboveBed>() : checkText<T::AltSillNotPositive>();
        Sill all;
        for (;;) {
            // Walk the watched rows.
            for (;;) {
                bool ok = true;
                if (!watch.empty()) {
                    Sill w;
                    std::string failure;
                    if (!highest(watch, d, step, w, failure)) {
                        a.reason = failure;
                        return a;
                    }
                    if (!(w.p - d > 0)) {
                        a.reason = notAbove;
                        return a;
                    }
                    for (std::uint32_t i : watch) {
                        const Below b = below(i, d, step, w.p);
                        if (b.failed) {
                            a.reason = checkText<T::AltNoJumpBelowSill>(atQ(rows[i]));
                            return a;
                        }
                        if (!b.holds) {
                            ok = false;
                            break;
                        }
                    }
                }
                if (ok)
                    break;
                if (!combined) {
                    // A plain sill basin keeps its floor at the channel bed.
                    break;
                }
                d += kStep;
                ++step;
                if (d > core::kMaxBasinDepth) {
                    a.reason = checkText<T::AltDepthNotFound>();
                    return a;
                }
            }
            // Every row: the sill they need, then the jump below it.
            all = Sill{};
            std::string failure;
            if (!highest(use, d, kEvery, all, failure)) {
                a.reason = failure;
                return a;
            }
            if (std::find(watch.begin(), watch.end(), static_cast<std::uint32_t>(all.row)) ==
                    watch.end() &&
                watch.size() < kMaxWatched) {
                watch.push_back(static_cast<std::uint32_t>(all.row));
                continue;
            }
            if (!(all.p - d > 0)) {
                a.reason = notAbove;
                return a;
            }
            std::int64_t worst = -1;
            Below worstB;
            for (std::uint32_t i : use) {
                const Below b = below(i, d, kEvery, all.p);
                if (b.failed) {
                    a.reason = checkText<T::AltNoJumpBelowSill>(atQ(rows[i]));
                    return a;
                }
                if (!b.holds && (worst < 0 || b.excess > worstB.excess)) {
                    worst = i;
                    worstB = b;
                }
            }
            if (worst < 0)
                break;
            if (watch.size() >= kMaxWatched) {
                a.reason = checkText<T::AltSearchAbandoned>();
                return a;
            }
            if (!combined) {
                const PlotRow& r = rows[static_cast<std::size_t>(worst)];
                a.reason =
                    checkText<T::AltSecondJumpDrifts>(num2(worstB.j.h2), num2(*r.hd), atQ(r));
                fillSill(a, d, all);
                return a;
            }
            watch.push_back(static_cast<std::uint32_t>(worst));
        }
        fillSill(a, d, all);
        a.applies = true;
        finish(a);
        return a;
    }

    template <class Sill> void fillSill(Alternative& a, double d, const Sill& all) const {
        const PlotRow& g = rows[static_cast<std::size_t>(all.row)];
        const SillNeed n = sillNeed(g, d);
        double Lmax = 0;
        for (std::uint32_t i : use) {
            const Inflow x = inflowAt(rows[i], d);
            if (x.ok)
                Lmax = std::max(Lmax, plainLength(x));
        }
        const core::SecondJump j = core::secondJump(n.x.q, all.p - d + n.s.H, *g.phi);
        a.governing = static_cast<int>(all.row);
        a.qGoverning = g.Q;
        a.d = d;
        if (j.ok)
            a.tailwaterRequired = j.h2;
        a.length = jet + Lmax;
        a.y1 = n.x.h1;
        a.y2 = n.x.y2;
        a.fr1 = n.x.fr;
        a.hd = *g.hd;
        a.width = *g.b1;
        a.sill = all.p;
        a.sillHead = n.s.hp;
        a.elements = {{"sill_height", checkText<T::AltSillHeight>(), all.p},
                      {"sill_above_bed", checkText<T::AltSillAboveBed>(), all.p - d},
                      {"sill_head", checkText<T::AltSillHead>(), n.s.hp},
                      {"sill_position", checkText<T::AltSillPosition>(), Lmax}};
    }
};

// No number that is not finite reaches a table: a type with one does not
// apply, and the number is left out.
void sanitize(Alternative& a) {
    bool bad = false;
    for (std::optional<double>* v :
         {&a.qGoverning, &a.tailwaterRequired, &a.d, &a.length, &a.floorArea, &a.excavation})
        if (*v && !std::isfinite(**v)) {
            v->reset();
            bad = true;
        }
    for (double* v : {&a.y1, &a.y2, &a.fr1, &a.hd, &a.width, &a.sill, &a.sillHead})
        if (!std::isfinite(*v)) {
            *v = 0;
            bad = true;
        }
    const auto before = a.elements.size();
    std::erase_if(a.elements, [](const core::Element& e) { return !std::isfinite(e.value); });
    bad = bad || a.elements.size() != before;
    if (bad && a.applies) {
        a.applies = false;
        a.reason = checkText<T::AltBeyondNumbers>();
        a.floorArea.reset();
        a.excavation.reset();
    }
}

} // namespace

double alternativesAlpha(PageId page, const State& inputs, char separator) {
    const std::string& field = roles(page).alpha;
    double v = 0;
    if (!field.empty() && core::tryReadDecimal(inputs.field(field), separator, v) && v > 0 &&
        std::isfinite(v))
        return v;
    return 1;
}

Alternatives designAlternatives(PageId page, const State& inputs, const RunResult& run,
                                char separator) {
    return designAlternatives(run.plot, alternativesAlpha(page, inputs, separator), separator);
}

Alternatives designAlternatives(const Plot& plot, double alpha, char separator) {
    Alternatives out;
    if (!plot.valid || plot.rows.empty())
        return out;
    Designer x{plot.rows, plot.sigma, alpha, separator, plot.design, {}, 0, {}};
    for (std::size_t k = 0; k < plot.rows.size(); ++k) {
        const PlotRow& r = plot.rows[k];
        if (usable(r)) {
            x.use.push_back(static_cast<std::uint32_t>(k));
            if (r.Lp)
                x.jet = std::max(x.jet, *r.Lp);
        }
    }
    out.rowsUsed = x.use.size();
    out.rowsSkipped = plot.rows.size() - x.use.size();
    out.types.push_back(x.pageOwn());
    sanitize(out.types.back());
    if (x.use.empty() || !(plot.sigma > 0) || !std::isfinite(plot.sigma)) {
        out.recommendation = checkText<T::AltNoInflow>();
        return out;
    }
    out.valid = true;
    // A type whose arithmetic leaves the range of the numbers does not apply;
    // the others are designed all the same.
    const auto design = [&](AlternativeKind kind, const char* key, std::string_view name,
                            const std::function<Alternative()>& make) {
        try {
            out.types.push_back(make());
        } catch (const core::CalcError&) {
            Alternative a;
            a.kind = kind;
            a.key = key;
            a.name = name;
            a.reason = checkText<T::AltBeyondNumbers>();
            out.types.push_back(std::move(a));
        }
    };
    const std::pair<Dissipator, AlternativeKind> usbr[] = {
        {Dissipator::UsbrI, AlternativeKind::UsbrI},
        {Dissipator::UsbrII, AlternativeKind::UsbrII},
        {Dissipator::UsbrIII, AlternativeKind::UsbrIII},
        {Dissipator::UsbrIV, AlternativeKind::UsbrIV},
        {Dissipator::Saf, AlternativeKind::Saf}};
    for (const auto& [t, kind] : usbr)
        design(kind, core::dissipatorKey(t), core::dissipatorName(t),
               [&, t = t, kind = kind] { return x.dissipator(t, kind); });
    design(AlternativeKind::Sill, "sill", checkWords(T::AltSill),
           [&] { return x.sillBasin(AlternativeKind::Sill); });
    design(AlternativeKind::Combined, "combined", checkWords(T::AltCombined),
           [&] { return x.sillBasin(AlternativeKind::Combined); });
    for (Alternative& a : out.types)
        sanitize(a);

    // Least excavation, then the shortest; ties the earlier in the table.
    for (std::size_t k = 0; k < out.types.size(); ++k) {
        const Alternative& a = out.types[k];
        if (!a.applies || !a.excavation || !a.length)
            continue;
        if (out.recommended < 0) {
            out.recommended = static_cast<int>(k);
            continue;
        }
        const Alternative& b = out.types[static_cast<std::size_t>(out.recommended)];
        if (*a.excavation < *b.excavation ||
            (*a.excavation == *b.excavation && *a.length < *b.length))
            out.recommended = static_cast<int>(k);
    }
    if (out.recommended >= 0) {
        Alternative& r = out.types[static_cast<std::size_t>(out.recommended)];
        r.recommended = true;
        out.recommendation = checkText<T::AltRecommended>(
            r.name, core::fmt1(*r.excavation, separator), core::fmt1(*r.length, separator),
            core::fmt2(*r.d, separator));
    } else {
        out.recommendation = checkText<T::AltNoneApplies>();
    }
    if (out.rowsSkipped > 0)
        out.recommendation =
            checkText<T::AltRowsSkipped>(out.recommendation, std::to_string(out.rowsSkipped));
    return out;
}

std::string elementsText(const Alternative& a, char separator) {
    std::string s;
    for (const core::Element& e : a.elements) {
        if (!s.empty())
            s += "; ";
        s += checkText<T::AltElement>(e.label, core::fmt2(e.value, separator));
    }
    return s;
}

} // namespace brolk::pages
