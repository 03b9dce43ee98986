#include "pages/zmk_steps.h"

#include "core/divergent.h"
#include "core/jump.h"
#include "pages/messages.h"
#include "pages/parallel_map.h"
#include "pages/registry.h"
#include "pages/table_threads.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <vector>

namespace brolk::pages {

namespace {

// Rows are computed in chunks of this many; a table shorter than two chunks
// is computed on the calling thread alone.
constexpr int kChunkRows = 256;
// How many chunks the helpers may run ahead of the merge: it bounds the
// results held twice.
constexpr int kAheadPerThread = 4;

ZmkRow readRow(const Run& run, const std::string& name, const Grid& in, int r) {
    ZmkRow x;
    x.row = r;
    // A cell that is not a number ends the run naming its row and column.
    x.Q = run.decimalCell(name, in, 0, r);
    x.hd = run.decimalCell(name, in, 1, r);
    x.h = run.decimalCell(name, in, 2, r);
    x.vp = run.decimalCell(name, in, 3, r);
    return x;
}

// One chunk of rows, computed into a run of its own.
struct Chunk {
    std::size_t begin = 0, end = 0; // indices into the list of computed rows
    std::unique_ptr<Run> run;
    std::exception_ptr error;
};

// Appends what a chunk wrote to the page's run, in order.
void merge(Run& run, Chunk& c) {
    if (!c.run)
        return;
    RunResult& to = run.result();
    RunResult& from = c.run->result();
    std::move(from.effects.begin(), from.effects.end(), std::back_inserter(to.effects));
    std::move(from.plot.rows.begin(), from.plot.rows.end(), std::back_inserter(to.plot.rows));
    if (from.plot.valid) {
        to.plot.valid = true;
        to.plot.sigma = from.plot.sigma;
    }
    c.run.reset();
    // A run with a sink hands the chunk on as it completes.
    run.handOn();
}

} // namespace

void runTablePage(Run& run, PageId page, std::span<const In> order, TableRow row) {
    const Roles& f = roles(page);
    const PageEntry& kind = pageEntry(page);
    const Inputs v = run.read(f, {order});
    const PageInputs in = pageInputs(v);
    if (kind.basin == Basin::Divergent && !(in.sigma < 100))
        throw RunStop(controlError(RunCode::SigmaTooLarge, f.sigma));
    const int n = static_cast<int>(v[In::RowCount]);
    if (n <= 0)
        return;
    auto& structure = run.result().plot.structure;
    structure = {{"b", in.b}};
    if (kind.inflow == Inflow::Weir) {
        structure["s"] = in.s;
    } else {
        structure["p"] = in.p;
        structure["nu"] = in.nu;
    }
    if (kind.basin == Basin::Divergent)
        structure["eps"] = in.eps;
    forEachRow(run, f, n, [&](Run& rowRun, const ZmkRow& x) { row(rowRun, f, in, x); });
}

bool plainJumpAtZero(Run& run, const Roles& f, const PageInputs& in, const ZmkRow& x,
                     PlotRow& chart, const core::Contracted& c, double q, Conjugate conjugate,
                     double& h1, double& h2) {
    const std::string& grid = f.resultGrid;
    if (!c.ok()) {
        run.setWord(grid, 0, x.row, "chyba", chart, RowMark::Failed);
        return false;
    }
    chart.b1 = in.b;
    h1 = c.h1;
    run.at(Step::SequentDepth, x.Q, x.row, {&f.beta});
    h2 = conjugate(q, h1, in.beta);
    run.setCell(grid, 0, x.row, run.f2(h1));
    run.setCell(grid, 1, x.row, run.f2(h2));
    run.setCell(grid, 2, x.row, core::jumpKind(x.hd, h2));
    chart.h1 = h1;
    chart.h2 = h2;
    chart.required = in.sigma * h2;
    return true;
}

void forEachRow(Run& run, const Roles& f, int n,
                const std::function<void(Run&, const ZmkRow&)>& body) {
    const std::string& name = f.inputGrid;
    const auto found = run.state().grids.find(name);
    if (found == run.state().grids.end())
        return;
    const Grid& in = found->second;
    const int rows = std::min(n, in.rowCount() - 1);
    // The rows with all four cells filled; the others are passed over.
    std::vector<int> computed;
    for (int r = 1; r <= rows; ++r)
        if (!in.cellEmpty(0, r) && !in.cellEmpty(1, r) && !in.cellEmpty(2, r) &&
            !in.cellEmpty(3, r))
            computed.push_back(r);
    const std::size_t chunks = (computed.size() + kChunkRows - 1) / kChunkRows;
    // Room for what the rows will write, taken at once: a table of a million
    // rows would otherwise copy its chart rows, and without a sink its
    // effects, as they grow. With a sink the effects of a chunk are handed on
    // as it completes and only a chunk's room is taken.
    RunResult& result = run.result();
    result.plot.rows.reserve(result.plot.rows.size() + computed.size());
    const std::size_t cells = static_cast<std::size_t>(run.colCount(f.resultGrid));
    result.effects.reserve(
        result.effects.size() +
        (run.handsOn() && chunks >= 2 ? std::size_t{kChunkRows} : computed.size()) * cells);
    // The rows take the same path in chunks however many threads share them.
    const unsigned threadCount = tableThreads();
    if (chunks < 2) {
        for (int r : computed)
            body(run, readRow(run, name, in, r));
        return;
    }

    // Each row depends on its own cells only, so chunks of rows are computed
    // side by side, each into its own run, and merged in row order. A chunk
    // that ends with an error ends the run there, as a sequential loop would:
    // the chunks after it are dropped. What the run wrote before the rows is
    // handed on before the threads start: while they read the state, a sink
    // gets the rows' cells alone.
    run.handOn();
    auto compute = [&](std::size_t k) {
        Chunk c;
        c.begin = k * kChunkRows;
        c.end = std::min(computed.size(), c.begin + kChunkRows);
        try {
            c.run = std::make_unique<Run>(run.state(), run.sep(), run.page());
            for (std::size_t i = c.begin; i < c.end; ++i)
                body(*c.run, readRow(*c.run, name, in, computed[i]));
        } catch (const RunStop&) {
            c.error = std::current_exception();
        } catch (const core::CalcError& e) {
            // Named where it happened: the place is the chunk's run's.
            c.error = std::make_exception_ptr(RunStop(c.run->fault(e)));
        } catch (...) {
            c.error = std::current_exception();
        }
        return c;
    };
    std::exception_ptr error;
    parallelOrderedMap(chunks, threadCount, static_cast<std::size_t>(kAheadPerThread) * threadCount,
                       compute, [&](std::size_t, Chunk&& c) {
                           merge(run, c);
                           error = c.error;
                           return error == nullptr;
                       });
    if (error)
        std::rethrow_exception(error);
}

void writePlainBasin(Run& run, const std::string& grid, const ZmkRow& x, PlotRow& chart, double d,
                     double h1, double h2, std::optional<double> jet) {
    using namespace core;
    run.at(Step::BasinLength, x.Q, x.row);
    run.setCell(grid, 3, x.row, run.f2(d));
    run.setCell(grid, 4, x.row, jumpKind(chk(x.hd + d), h2));
    chart.d = d;
    chart.h1d = h1;
    chart.h2d = h2;
    if (jet && *jet > 0)
        chart.Lp = *jet;
    const double K = basinLengthCoefficient(fdiv(h2, h1));
    double Lv = chk(chk(h2 - h1) * K);
    if (jet)
        Lv = chk(Lv + *jet);
    if (!(Lv > 0)) {
        run.setWord(grid, 6, x.row, "chyba", chart, RowMark::Failed);
        return;
    }
    run.setCell(grid, 5, x.row, run.f1(K));
    run.setCell(grid, 6, x.row, run.f1(Lv));
    chart.Lv = Lv;
}

void writeDivergentDepth(Run& run, const std::string& grid, const ZmkRow& x, PlotRow& chart,
                         const core::DivergentDepth& dd) {
    run.setCell(grid, 5, x.row, run.f2(dd.d));
    run.setCell(grid, 6, x.row, core::jumpKind(core::chk(x.hd + dd.d), dd.h2));
    chart.d = dd.d;
    chart.h1d = dd.h1;
    chart.h2d = dd.h2;
}

PlotRow& plotRow(Run& run, const ZmkRow& r, double sigma) {
    Plot& plot = run.result().plot;
    plot.valid = true;
    plot.sigma = sigma;
    PlotRow p;
    p.row = r.row;
    p.Q = r.Q;
    p.hd = r.hd;
    plot.rows.push_back(p);
    return plot.rows.back();
}

} // namespace brolk::pages
