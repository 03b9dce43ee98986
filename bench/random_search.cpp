// brolk-bench --random-search N [--seed S]: N random inputs per VMK page,
// each run timed in CPU time of its own thread; prints how many took more
// than 200 ms and the slowest 10 with the --set items that make them, and
// whether the design checks mark them "chyba".
//
// The inputs start from the page's example; every input field is left, or
// scaled by 10^U(-2, 2), or by 10^U(2, 25) (far beyond any real structure),
// or made negative; the side slope of the downstream channel m_d is made
// negative in one run of ten (overhanging sides).
//
// brolk-bench --random-search N --literal runs every input a second time with
// the literal walks of the depth searches and the weir heads, and compares
// the two runs: the window's state after the effects, the error, and every
// computed value behind the grid, bit for bit.

#include "bench/random_search.h"

#include "core/tailwater.h"
#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/registry.h"
#include "pages/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace brolk::bench {

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::string text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

struct Trial {
    double ms = 0;
    std::vector<std::pair<std::string, std::string>> sets;
};

struct PageOutcome {
    std::string page;
    int runs = 0, over200 = 0;
    double totalMs = 0;
    std::vector<Trial> slowest;
    int differ = 0;                 // runs unlike their literal run (compare)
    std::vector<Trial> differences; // the first few of them
};

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameMeasure(const pages::Measured& a, const pages::Measured& b) {
    const std::optional<double> x = a, y = b;
    return x.has_value() == y.has_value() && (!x || sameBits(*x, *y));
}

// The same window state after the effects, the same error, and the same
// values behind the grid, bit for bit.
bool sameRun(const pages::State& start, const pages::RunResult& a, const pages::RunResult& b) {
    pages::State sa = start, sb = start;
    for (const pages::Effect& e : a.effects)
        pages::applyEffect(sa, e);
    for (const pages::Effect& e : b.effects)
        pages::applyEffect(sb, e);
    if (!(sa == sb) || a.error != b.error || a.plot.valid != b.plot.valid ||
        a.plot.design != b.plot.design || a.plot.rows.size() != b.plot.rows.size())
        return false;
    for (std::size_t i = 0; i < a.plot.rows.size(); ++i) {
        const pages::PlotRow& x = a.plot.rows[i];
        const pages::PlotRow& y = b.plot.rows[i];
        if (x.row != y.row || x.marks != y.marks || !sameBits(x.Q, y.Q))
            return false;
        const pages::Measured pages::PlotRow::*fields[] = {
            &pages::PlotRow::hd,       &pages::PlotRow::h1, &pages::PlotRow::h2,
            &pages::PlotRow::required, &pages::PlotRow::d,  &pages::PlotRow::h1d,
            &pages::PlotRow::h2d,      &pages::PlotRow::Lv, &pages::PlotRow::Lp,
            &pages::PlotRow::h0};
        for (const auto f : fields)
            if (!sameMeasure(x.*f, y.*f))
                return false;
    }
    return true;
}

PageOutcome searchPage(const pages::PageControls& p, const pages::State& start, int n,
                       unsigned seed, bool compare) {
    const pages::Roles& f = pages::roles(p.id);
    const std::string* candidates[] = {
        &f.qmin,      &f.qmax, &f.qp, &f.sigma, &f.bd,  &f.jd,  &f.md,    &f.nd,
        &f.ns,        &f.bh,   &f.mh, &f.js,    &f.ndS, &f.nsS, &f.alpha, &f.beta,
        &f.phi,       &f.s1,   &f.s,  &f.nu,    &f.p,   &f.eps, &f.delta, &f.structureWidth,
        &f.clearWidth};
    std::vector<std::string> inputs;
    for (const std::string* c : candidates)
        if (!c->empty() && !start.field(*c).empty() &&
            std::find(inputs.begin(), inputs.end(), *c) == inputs.end())
            inputs.push_back(*c);

    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    PageOutcome out;
    out.page = p.idText;
    for (int i = 0; i < n; ++i) {
        pages::State s = start;
        Trial t;
        for (const std::string& name : inputs) {
            double v = 0;
            try {
                v = std::stod(start.field(name));
            } catch (...) {
                continue;
            }
            const double r = u(rng);
            if (r < 0.6)
                continue;
            if (r < 0.85)
                v *= std::pow(10.0, -2 + 4 * u(rng));
            else if (r < 0.95)
                v *= std::pow(10.0, 2 + 23 * u(rng));
            else if (v != 0)
                v = -std::abs(v) * std::pow(10.0, -1 + 2 * u(rng));
            else
                continue;
            t.sets.emplace_back(name, text(v));
        }
        if (!f.md.empty() && u(rng) < 0.1) {
            std::erase_if(t.sets, [&](const auto& s) { return s.first == f.md; });
            t.sets.emplace_back(f.md, text(-3 * u(rng)));
        }
        for (const auto& [name, value] : t.sets)
            s.fields[name] = value;
        const double t0 = threadCpuMs();
        const pages::RunResult run = pages::runPage(p.id, s, '.');
        t.ms = threadCpuMs() - t0;
        if (compare) {
            core::setSearchWalk(core::SearchWalk::Literal);
            const pages::RunResult literal = pages::runPage(p.id, s, '.');
            core::setSearchWalk(core::SearchWalk::Accelerated);
            if (!sameRun(s, run, literal)) {
                ++out.differ;
                if (out.differences.size() < 5)
                    out.differences.push_back(t);
            }
        }
        ++out.runs;
        out.totalMs += t.ms;
        out.over200 += t.ms > 200;
        out.slowest.push_back(std::move(t));
        std::sort(out.slowest.begin(), out.slowest.end(),
                  [](const Trial& a, const Trial& b) { return a.ms > b.ms; });
        if (out.slowest.size() > 10)
            out.slowest.pop_back();
    }
    return out;
}

} // namespace

int randomSearch(int n, unsigned seed,
                 const std::function<pages::State(const std::string&)>& example, bool compare) {
    std::vector<const pages::PageControls*> vmk;
    for (const pages::PageControls& p : pages::allPageControls())
        if (pages::pageEntry(p.id).rating == pages::Rating::Computed)
            vmk.push_back(&p);
    std::vector<pages::State> starts;
    for (const pages::PageControls* p : vmk)
        starts.push_back(example(p->idText));
    std::vector<PageOutcome> outcomes(vmk.size());
    // Two pages at a time: each run is timed in its own thread's CPU time.
    // (One at a time when comparing: the walk is chosen for the process.)
    const unsigned workers = compare ? 1 : 2;
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (std::size_t k = w; k < vmk.size(); k += workers)
                outcomes[k] =
                    searchPage(*vmk[k], starts[k], n, seed + static_cast<unsigned>(k), compare);
        });
    for (std::thread& t : threads)
        t.join();

    for (std::size_t k = 0; k < vmk.size(); ++k) {
        const PageOutcome& o = outcomes[k];
        std::printf("%s: %d runs, mean %.2f ms CPU, %d over 200 ms; slowest 10:\n", o.page.c_str(),
                    o.runs, o.totalMs / o.runs, o.over200);
        for (const Trial& t : o.slowest) {
            pages::State s = starts[k];
            std::string args;
            for (const auto& [name, value] : t.sets) {
                s.fields[name] = value;
                args += " --set " + name + "=" + value;
            }
            const pages::RunResult run = pages::runPage(vmk[k]->id, s, '.');
            const auto findings = pages::checkRun(vmk[k]->id, s, run, '.');
            const bool chyba =
                std::any_of(findings.begin(), findings.end(), [](const pages::Finding& f) {
                    return f.severity == pages::Severity::Error;
                });
            std::printf("  %8.1f ms  %s%s\n", t.ms, chyba ? "chyba  " : "       ", args.c_str());
        }
        if (compare) {
            std::printf("  %d of %d runs differ from the literal walks\n", o.differ, o.runs);
            for (const Trial& t : o.differences) {
                std::string args;
                for (const auto& [name, value] : t.sets)
                    args += " --set " + name + "=" + value;
                std::printf("    differs:%s\n", args.c_str());
            }
        }
    }
    int differ = 0;
    for (const PageOutcome& o : outcomes)
        differ += o.differ;
    return differ > 0 ? 1 : 0;
}

} // namespace brolk::bench
