// The basin-depth searches of all eight pages, accelerated and literal side by
// side: every effect of a run, every number behind the chart (to the last
// bit) and the error that ends it must be the same, on thousands of random
// rows and series, deep tailwater, σ from 0.9 to 99.9, and the rows where the
// ratio (hd + d)/h2 falls back below σ for a step.

#include "core/basin_search.h"
#include "core/tailwater.h"
#include "page_fixture.h"
#include "pages/registry.h"
#include "tests/walk_compare.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

using namespace brolk;
using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

constexpr int kScale = brolk::testing::kWalkScale;
using brolk::testing::bits;

std::string bits(const Measured& m) {
    return m ? bits(*m) : "-";
}

// Everything a run gives, the chart's numbers as bits.
std::string outcome(PageId page, const State& s) {
    const RunResult r = runPage(page, s, '.');
    std::ostringstream o;
    o << "error " << r.errorText().value_or("-") << "\n";
    for (const Effect& e : r.effects)
        o << static_cast<int>(e.kind) << " " << e.target() << " " << e.col << " " << e.row << " "
          << e.text.view() << "\n";
    for (const PlotRow& p : r.plot.rows) {
        o << p.row << " " << bits(p.Q);
        for (const Measured& m :
             {p.hd, p.h1, p.h2, p.required, p.d, p.h1d, p.h2d, p.Lv, p.Lp, p.h0})
            o << " " << bits(m);
        o << "\n";
    }
    o << "design " << r.plot.design << "\n";
    return o.str();
}

struct Compared {
    int runs = 0;
    std::uint64_t literal = 0, accelerated = 0; // basin evaluations
};

// The run with both walks; the accelerated one must give the same.
void expectSame(PageId page, const State& s, Compared& n, const std::string& what) {
    core::setSearchWalk(core::SearchWalk::Literal);
    const std::uint64_t e0 = core::basin::evaluations();
    const std::string literal = outcome(page, s);
    const std::uint64_t e1 = core::basin::evaluations();
    core::setSearchWalk(core::SearchWalk::Accelerated);
    const std::string fast = outcome(page, s);
    const std::uint64_t e2 = core::basin::evaluations();
    n.literal += e1 - e0;
    n.accelerated += e2 - e1;
    ++n.runs;
    if (fast != literal) {
        // The first line that differs.
        std::istringstream a(literal), b(fast);
        std::string la, lb;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb) {
        }
        ADD_FAILURE() << pageEntry(page).idText << " " << what << "\nliteral:     " << la
                      << "\naccelerated: " << lb;
    }
}

std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

bool chute(PageId p) {
    return p == PageId::VmkSmOv || p == PageId::VmkSmDv || p == PageId::ZmkSmOv ||
           p == PageId::ZmkSmDv;
}

// σ from 0.9 to 99.9, most of them small.
double randomSigma(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const double x = u(rng);
    if (x < 0.5)
        return 0.9 + 0.4 * u(rng);
    if (x < 0.8)
        return 1.3 + 4 * u(rng);
    return std::exp(std::log(5.0) + (std::log(99.9) - std::log(5.0)) * u(rng));
}

// The structure fields of a page, drawn at random.
void randomStructure(State& s, const Roles& f, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    auto set = [&](const std::string& name, double v) {
        if (!name.empty())
            s.fields[name] = num(v);
    };
    set(f.sigma, randomSigma(rng));
    set(f.alpha, 1 + 0.1 * u(rng));
    set(f.beta, 1 + 0.1 * u(rng));
    set(f.phi, 0.8 + 0.2 * u(rng));
    set(f.b, 1 + 30 * u(rng));
    set(f.s, 0.5 + 5 * u(rng));
    set(f.p, u(rng) < 0.1 ? 0 : 0.5 + 6 * u(rng));
    set(f.nu, -0.2 + 0.7 * u(rng));
    set(f.eps, u(rng) < 0.1 ? 0 : 0.3 * u(rng));
    set(f.delta, u(rng) < 0.1 ? 0 : 0.3 * u(rng));
}

// Rows of a ZMK table: some shallow, some deep tailwater, a few that fail.
void randomRows(State& s, PageId page, int rows, std::mt19937_64& rng) {
    const Roles& f = roles(page);
    s.fields[f.rows] = std::to_string(rows);
    ASSERT_FALSE(rowCountExit(s, f.rows));
    std::uniform_real_distribution<double> u(0, 1);
    for (int r = 1; r <= rows; ++r) {
        const double Q = 0.5 + 60 * u(rng);
        const double hd = u(rng) < 0.2 ? 5 + 60 * u(rng) : 0.1 + 5 * u(rng);
        const double h = chute(page) ? 0.05 + 1.5 * u(rng) : 0.1 + 4 * u(rng);
        const double vp = chute(page) ? 1 + 20 * u(rng) : 0.1 + 3 * u(rng);
        setRow(s, f.inputGrid, r, {num(Q), num(hd), num(h), num(vp)});
    }
}

const PageId kZmkPages[] = {PageId::ZmkOv, PageId::ZmkDv, PageId::ZmkSmOv, PageId::ZmkSmDv};
const PageId kVmkPages[] = {PageId::VmkOv, PageId::VmkDv, PageId::VmkSmOv, PageId::VmkSmDv};

TEST(BasinWalk, ZmkTablesAreTheSameWithBothWalks) {
    std::mt19937_64 rng(2026);
    for (PageId page : kZmkPages) {
        Compared n;
        const int tables = 40 / kScale;
        for (int t = 0; t < tables; ++t) {
            State s = initialState();
            randomStructure(s, roles(page), rng);
            randomRows(s, page, 100, rng);
            expectSame(page, s, n, "table " + std::to_string(t));
        }
        // The accelerated searches make a small part of the evaluations.
        EXPECT_LT(n.accelerated * 5, n.literal) << pageEntry(page).idText;
    }
}

// A random series of a VMK page: its worked example (or the chute example)
// with another discharge range, channel, structure and σ.
State randomSeries(PageId page, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const Roles& f = roles(page);
    State s = chute(page) ? chuteExample(page) : initialState();
    if (!chute(page))
        brolk::testing::workedExample(page, s);
    randomStructure(s, f, rng);
    // Up to 31 discharges; tailwater depths up to some 10 m (the literal
    // tailwater walk tries every 0.1 mm of them).
    const double qMin = 0.5 + 20 * u(rng);
    const double qMax = qMin + 1 + 150 * u(rng);
    const int steps = 1 + static_cast<int>(29 * u(rng));
    s.fields[f.qmin] = num(qMin);
    s.fields[f.qmax] = num(qMax);
    s.fields[f.qp] = num((qMax - qMin) / (steps - 0.5));
    s.fields[f.bd] = num(2 + 20 * u(rng));
    s.fields[f.jd] = num(std::exp(std::log(2e-4) + std::log(100.0) * u(rng)));
    if (!f.s.empty()) {
        s.fields[f.s] = num(0.5 + 5 * u(rng));
        s.fields[f.s1] = num(0.5 + 3 * u(rng));
    }
    return s;
}

TEST(BasinWalk, VmkSeriesAreTheSameWithBothWalks) {
    std::mt19937_64 rng(22);
    for (PageId page : kVmkPages) {
        Compared n;
        const int series = 24 / kScale;
        for (int t = 0; t < series; ++t)
            expectSame(page, randomSeries(page, rng), n, "series " + std::to_string(t));
        EXPECT_LT(n.accelerated * 5, n.literal) << pageEntry(page).idText;
    }
}

} // namespace
