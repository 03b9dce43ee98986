// brolk-bench: the cost of the page runs and of the depth searches.
//
//     brolk-bench [--literal] [Google Benchmark options]
//
// Every case runs with the accelerated searches; --literal adds each case
// again with the literal walks (suffix "/literal"), so that both stand side
// by side in one run. "evals/discharge" counts the capacity evaluations of
// the channel and chute sections, "basin/discharge" the evaluations of the
// basin-depth searches (both of the calling thread: the rows of a ZMK table
// of 512 rows or more run on several threads, so there they count only its
// share); "time/discharge" is the wall time per discharge or per row.
//
// The cases of every page: its example (bench/examples), the example with
// σ = 99 (its basin searches run past 100 m or far), on the VMK pages a
// series of 31 discharges whose tailwater lies 10 to 50 m deep, on the ZMK
// pages tables of 1000 rows of the example's rows with its σ and with σ = 99.
//
//     brolk-bench --random-search N [--seed S] [--literal]
//
// runs N random inputs per VMK page instead and prints the slowest 10 of each
// (bench/random_search.cpp); with --literal each input also with the literal
// walks, and the runs that differ.

#include "bench/random_search.h"
#include "core/basin_search.h"
#include "core/chute.h"
#include "core/numbers.h"
#include "core/tailwater.h"
#include "files/messages.h"
#include "files/project.h"
#include "pages/alternatives.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/registry.h"
#include "pages/state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace brolk;
using core::SearchWalk;

const char* const kExamples = BROLK_BENCH_EXAMPLES;

std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Capacity and basin evaluations and the count of discharges (or rows) per
// iteration.
void report(benchmark::State& st, std::uint64_t evals, std::uint64_t basinEvals,
            double perIteration) {
    const double n = static_cast<double>(st.iterations()) * perIteration;
    st.counters["evals/discharge"] = static_cast<double>(evals) / n;
    st.counters["basin/discharge"] = static_cast<double>(basinEvals) / n;
    st.counters["time/discharge"] = benchmark::Counter(
        perIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A page run on a prepared state; skipped while the page does not calculate.
// `discharges` 0: those of the result grid.
void runPage(benchmark::State& st, pages::PageId page, const pages::State& s, SearchWalk walk,
             double discharges) {
    if (!pages::pageCalculates(page)) {
        st.SkipWithError("the page does not calculate yet");
        return;
    }
    if (discharges == 0) {
        // The rows the run writes into its result grid: its discharges.
        pages::State after = s;
        pages::applyEffects(after, pages::runPage(page, s, '.'),
                            [](const pages::Report&) { return std::optional<std::string>(); });
        discharges =
            after.grids.at(pages::resultGrid(pages::pageControls(page)).name).rowCount() - 1;
    }
    core::setSearchWalk(walk);
    const std::uint64_t e0 = core::capacityEvaluations();
    const std::uint64_t b0 = core::basin::evaluations();
    for (auto _ : st) {
        pages::RunResult r = pages::runPage(page, s, '.');
        benchmark::DoNotOptimize(r);
    }
    report(st, core::capacityEvaluations() - e0, core::basin::evaluations() - b0, discharges);
    core::setSearchWalk(SearchWalk::Accelerated);
}

// The example of a page: its project file and the --set lines of its run.
pages::State example(const std::string& page) {
    pages::State s = pages::initialState();
    const std::string dir = std::string(kExamples) + "/" + page;
    if (auto e = files::errorText(files::openProject(s, dir + "/project.txt", '.')))
        throw std::runtime_error(page + ": " + *e);
    std::ifstream args(dir + "/args.txt");
    std::string line;
    bool set = false;
    while (std::getline(args, line)) {
        if (set) {
            const auto eq = line.find('=');
            const std::string name = line.substr(0, eq), text = line.substr(eq + 1);
            if (pages::findRadio(name))
                pages::radioSelect(s, name, std::stoi(text));
            else
                s.fields[name] = text;
            if (pages::isRowCountField(name))
                pages::rowCountExit(s, name);
        }
        set = line == "--set";
    }
    return s;
}

// The example of a page with σ = 99.
pages::State withSigma99(const pages::PageEntry& e) {
    pages::State s = example(e.idText);
    s.fields[pages::roles(e.id).sigma] = "99";
    return s;
}

// The example of a ZMK page with its table grown to `rows` rows, the
// example's rows repeated.
pages::State longTable(const pages::PageEntry& e, int rows, const char* sigma) {
    pages::State s = example(e.idText);
    const pages::Roles& f = pages::roles(e.id);
    if (sigma)
        s.fields[f.sigma] = sigma;
    const pages::Grid given = s.grids.at(f.inputGrid);
    const int n = std::stoi(s.fields[f.rows]);
    s.fields[f.rows] = std::to_string(rows);
    pages::rowCountExit(s, f.rows);
    pages::Grid& in = s.grids.at(f.inputGrid);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < 4; ++c)
            in.setCell(c, r, given.cell(c, 1 + (r - 1) % n).str());
    return s;
}

// Rows of the discharge page ZMK-OV with the input row of its page test.
pages::State zmkRows(int rows, const char* sigma) {
    pages::State s = pages::initialState();
    s.fields["Edit26"] = "5";
    s.fields["Edit29"] = "2";
    s.fields["Edit31"] = "0.95";
    s.fields["Edit163"] = sigma;
    s.fields["Edit24"] = std::to_string(rows);
    pages::rowCountExit(s, "Edit24");
    pages::Grid& in = s.grids.at("StringGrid2");
    for (int r = 1; r <= rows; ++r) {
        in.setCell(0, r, "10");
        in.setCell(1, r, "1.2");
        in.setCell(2, r, "1.0");
        in.setCell(3, r, "1.0");
    }
    return s;
}

// The downstream channel of the weir page's worked example and a series of
// 31 discharges whose normal depths run from 10 to 50 m.
const core::Channel kChannel{5, 1.5, 0.03, 0.035, 0.002};

std::vector<double> deepSeries(double& qMin, double& qMax, double& qStep) {
    qMin = core::channelCapacity(kChannel, 10);
    qMax = core::channelCapacity(kChannel, 50);
    qStep = (qMax - qMin) / 29.5;
    return *core::dischargeSeries(qMin, qMax, qStep);
}

// The example of a VMK page on the same downstream channel and series.
pages::State deepSeriesOf(const pages::PageEntry& e) {
    pages::State s = example(e.idText);
    const pages::Roles& f = pages::roles(e.id);
    double qMin = 0, qMax = 0, qStep = 0;
    deepSeries(qMin, qMax, qStep);
    const std::pair<const std::string&, std::string> fields[] = {
        {f.qmin, number(qMin)}, {f.qmax, number(qMax)}, {f.qp, number(qStep)}, {f.bd, "5"},
        {f.jd, "0.002"},        {f.md, "1.5"},          {f.nd, "0.03"},        {f.ns, "0.035"}};
    for (const auto& [name, text] : fields)
        s.fields[name] = text;
    return s;
}

void tailwaterSeries(benchmark::State& st, SearchWalk walk) {
    double qMin = 0, qMax = 0, qStep = 0;
    const std::vector<double> qs = deepSeries(qMin, qMax, qStep);
    const std::uint64_t e0 = core::capacityEvaluations();
    for (auto _ : st)
        for (double q : qs)
            benchmark::DoNotOptimize(core::tailwaterDepth(kChannel, q, walk));
    report(st, core::capacityEvaluations() - e0, 0, static_cast<double>(qs.size()));
}

void chuteSeries(benchmark::State& st, core::ChuteSearchForm form, SearchWalk walk) {
    double qMin = 0, qMax = 0, qStep = 0;
    const std::vector<double> qs = deepSeries(qMin, qMax, qStep);
    const core::Channel& c = kChannel;
    const std::uint64_t e0 = core::capacityEvaluations();
    for (auto _ : st)
        for (double q : qs)
            benchmark::DoNotOptimize(
                core::chuteEndFlow(q, c.b, c.J, c.m, c.nBottom, c.nSide, form, walk));
    report(st, core::capacityEvaluations() - e0, 0, static_cast<double>(qs.size()));
}

// A channel so rough and flat that it carries less than 0.1 m³/s even at
// 101 m: the search can never bracket 10 m³/s.
void failingSearch(benchmark::State& st, SearchWalk walk) {
    const core::Channel rough{1, 0, 1.0, 1.0, 1e-6};
    const std::uint64_t e0 = core::capacityEvaluations();
    for (auto _ : st) {
        benchmark::DoNotOptimize(core::tailwaterDepth(rough, 10, walk));
        benchmark::DoNotOptimize(core::chuteEndFlow(10, rough.b, rough.J, rough.m, rough.nBottom,
                                                    rough.nSide,
                                                    core::ChuteSearchForm::BracketAbove, walk));
    }
    report(st, core::capacityEvaluations() - e0, 0, 2);
}

void registerAll(bool literal) {
    std::vector<SearchWalk> walks{SearchWalk::Accelerated};
    if (literal)
        walks.push_back(SearchWalk::Literal);
    for (SearchWalk walk : walks) {
        const std::string suffix = walk == SearchWalk::Literal ? "/literal" : "";
        for (const pages::PageControls& p : pages::allPageControls()) {
            const pages::PageId id = p.id;
            const pages::PageEntry& e = pages::pageEntry(id);
            pages::State s = example(p.idText);
            benchmark::RegisterBenchmark(
                ("page/" + p.idText + suffix).c_str(),
                [id, s, walk](benchmark::State& st) { runPage(st, id, s, walk, 0); })
                ->Unit(benchmark::kMillisecond);
            pages::State deep = withSigma99(e);
            benchmark::RegisterBenchmark(
                ("page/" + p.idText + " sigma 99" + suffix).c_str(),
                [id, deep, walk](benchmark::State& st) { runPage(st, id, deep, walk, 0); })
                ->Unit(benchmark::kMillisecond);
            if (e.rating == pages::Rating::Computed) {
                pages::State series = deepSeriesOf(e);
                benchmark::RegisterBenchmark(
                    ("page/" + p.idText + " 31 discharges 10-50 m" + suffix).c_str(),
                    [id, series, walk](benchmark::State& st) { runPage(st, id, series, walk, 31); })
                    ->Unit(benchmark::kMillisecond);
            } else {
                for (const char* sigma : {static_cast<const char*>(nullptr), "99"}) {
                    pages::State rows = longTable(e, 1000, sigma);
                    benchmark::RegisterBenchmark(
                        ("page/" + p.idText + " 1000 rows" + (sigma ? " sigma 99" : "") + suffix)
                            .c_str(),
                        [id, rows, walk](benchmark::State& st) {
                            runPage(st, id, rows, walk, 1000);
                        })
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime(); // the rows of a long table run on several threads
                }
            }
        }
        benchmark::RegisterBenchmark(("tailwater/31 discharges 10-50 m" + suffix).c_str(),
                                     [walk](benchmark::State& st) { tailwaterSeries(st, walk); })
            ->Unit(benchmark::kMillisecond);
        const std::pair<const char*, core::ChuteSearchForm> forms[] = {
            {"bracket above", core::ChuteSearchForm::BracketAbove},
            {"step then bracket", core::ChuteSearchForm::StepThenBracket}};
        for (const auto& [name, form] : forms) {
            benchmark::RegisterBenchmark(
                (std::string("chute end/") + name + " 31 discharges 10-50 m" + suffix).c_str(),
                [form = form, walk](benchmark::State& st) { chuteSeries(st, form, walk); })
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("failing search" + suffix).c_str(),
                                     [walk](benchmark::State& st) { failingSearch(st, walk); })
            ->Unit(benchmark::kMillisecond);
    }
    // A million rows of the worked row on ZMK-OV.
    benchmark::RegisterBenchmark("page/ZMK-OV 1000000 rows",
                                 [](benchmark::State& st) {
                                     runPage(st, pages::PageId::ZmkOv, zmkRows(1000000, "1.05"),
                                             SearchWalk::Accelerated, 1000000);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    // The basin alternatives of that run alone (the run made once, before).
    benchmark::RegisterBenchmark("alternatives/ZMK-OV 1000000 rows",
                                 [](benchmark::State& st) {
                                     const pages::State s = zmkRows(1000000, "1.05");
                                     const pages::RunResult run =
                                         pages::runPage(pages::PageId::ZmkOv, s, '.');
                                     for (auto _ : st) {
                                         pages::Alternatives a =
                                             pages::designAlternatives(run.plot, 1.05, '.');
                                         benchmark::DoNotOptimize(a);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    bool literal = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--literal") == 0)
            literal = true;
        else
            rest.push_back(argv[i]);
    }
    // --random-search N [--seed S]: the slowest of N random inputs per VMK page.
    if (rest.size() >= 3 && std::strcmp(rest[1], "--random-search") == 0) {
        const unsigned seed = rest.size() >= 5 && std::strcmp(rest[3], "--seed") == 0
                                  ? static_cast<unsigned>(std::stoul(rest[4]))
                                  : 33u;
        return brolk::bench::randomSearch(std::stoi(rest[2]), seed, example, literal);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data()))
        return 1;
    try {
        registerAll(literal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brolk-bench: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
