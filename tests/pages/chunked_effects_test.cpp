// A run whose effects reach a sink chunk by chunk, applied as they come
// (brolk-cli's way with a long table), must leave exactly the state, the
// error and the findings that the whole list applied after the run leaves.

#include "page_fixture.h"
#include "pages/checks.h"
#include "pages/registry.h"

#include <random>

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

// A ZMK table of `rows` varied rows (some passed over, some "chyba"), every
// cell of its result grid holding a text of an earlier run, and, when `bad`
// is a row, a cell there that is not a number.
State table(PageId page, int rows, int bad) {
    const Roles& f = roles(page);
    State s = initialState();
    const std::pair<const std::string&, const char*> values[] = {
        {f.b, "5"},    {f.s, "2"},     {f.phi, "0.95"},  {f.p, "3"},
        {f.nu, "0.3"}, {f.eps, "0.1"}, {f.delta, "0.05"}};
    for (const auto& [name, text] : values)
        if (!name.empty())
            s.fields[name] = text;
    s.fields[f.rows] = std::to_string(rows);
    EXPECT_FALSE(rowCountExit(s, f.rows));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    auto text = [](double v) { return std::to_string(v); };
    Grid& out = s.grids.at(f.resultGrid);
    for (int r = 1; r <= rows; ++r) {
        setRow(s, f.inputGrid, r,
               {text(r % 53 == 0 ? 0 : 1 + 40 * u(rng)), text(0.3 + 4 * u(rng)),
                text(0.2 + 2 * u(rng)), text(0.2 + 9 * u(rng))});
        if (r % 41 == 0)
            s.grids.at(f.inputGrid).setCell(r % 4, r, "");
        for (int c = 0; c < out.colCount(); ++c)
            out.setCell(c, r, "staré");
    }
    if (bad > 0)
        setRow(s, f.inputGrid, bad, {"10", "1.2", "x", "1.0"});
    return s;
}

struct Outcome {
    State state;
    std::optional<std::string> error;
    RunResult run;
    std::vector<Finding> findings;
    std::vector<std::string> reports;
    std::size_t chunks = 0;    // calls of the sink
    std::size_t mostCells = 0; // the most effects one call got
};

// `failReport`: the report file cannot be written.
ReportWriter writer(std::vector<std::string>& written, bool failReport) {
    return [&written, failReport](const Report& r) -> std::optional<std::string> {
        if (failReport)
            return "nelze zapsat " + r.fileName;
        written.push_back(r.fileName);
        return std::nullopt;
    };
}

Outcome collected(PageId page, const State& s, bool failReport) {
    Outcome o{s, {}, {}, {}, {}, 0, 0};
    o.run = runPage(page, o.state, '.');
    o.findings = checkRun(page, o.state, o.run, '.');
    o.error = applyEffects(o.state, o.run, writer(o.reports, failReport));
    return o;
}

Outcome chunked(PageId page, const State& s, bool failReport) {
    Outcome o{s, {}, {}, {}, {}, 0, 0};
    EffectApplier apply(o.state, writer(o.reports, failReport));
    const EffectSink sink = apply.sink();
    o.run = runPage(page, o.state, '.', [&](std::span<const Effect> chunk, const RunResult& r) {
        ++o.chunks;
        o.mostCells = std::max(o.mostCells, chunk.size());
        sink(chunk, r);
    });
    // The checks see the inputs as the run found them.
    o.findings = checkRun(page, o.state, o.run, '.');
    o.error = apply.finish(o.run);
    return o;
}

void expectSame(const Outcome& a, const Outcome& b, const std::string& what) {
    EXPECT_TRUE(a.state == b.state) << what;
    EXPECT_EQ(a.error, b.error) << what;
    EXPECT_TRUE(a.run.error == b.run.error) << what; // code, control, cell, place
    EXPECT_EQ(a.run.plot.rows.size(), b.run.plot.rows.size()) << what;
    EXPECT_EQ(a.reports, b.reports) << what;
    ASSERT_EQ(a.findings.size(), b.findings.size()) << what;
    for (std::size_t i = 0; i < a.findings.size(); ++i) {
        EXPECT_EQ(a.findings[i].field, b.findings[i].field) << what;
        EXPECT_EQ(a.findings[i].row, b.findings[i].row) << what;
        EXPECT_EQ(a.findings[i].text, b.findings[i].text) << what;
    }
}

TEST(ChunkedEffects, ALongTableLeavesWhatTheWholeListLeaves) {
    struct Case {
        PageId page;
        int rows;
        int bad; // a row whose cell is not a number; 0 none
    };
    const Case cases[] = {
        {PageId::ZmkOv, 40, 0},     {PageId::ZmkOv, 40, 17},      {PageId::ZmkDv, 40, 1},
        {PageId::ZmkOv, 3000, 0},   {PageId::ZmkOv, 3000, 1900},  {PageId::ZmkDv, 3000, 0},
        {PageId::ZmkDv, 3000, 3},   {PageId::ZmkSmOv, 3000, 0},   {PageId::ZmkSmOv, 3000, 2999},
        {PageId::ZmkSmDv, 3000, 0}, {PageId::ZmkSmDv, 3000, 700},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(pageEntry(c.page).idText) + ", " +
                                 std::to_string(c.rows) + " rows, bad row " + std::to_string(c.bad);
        const State s = table(c.page, c.rows, c.bad);
        const Outcome whole = collected(c.page, s, false);
        const Outcome parts = chunked(c.page, s, false);
        EXPECT_EQ(whole.error.has_value(), c.bad > 0) << what;
        expectSame(whole, parts, what);
        // The rows before the error are written; the old texts after it stay.
        const Grid& out = parts.state.grids.at(roles(c.page).resultGrid);
        if (c.bad > 1) {
            EXPECT_NE(out.cell(0, c.bad - 1), "staré") << what;
        }
        if (c.bad > 0) {
            EXPECT_EQ(out.cell(0, c.bad), "staré") << what;
        }
        // A long table reaches the sink a chunk at a time, never whole, and
        // the result keeps no cell effect.
        if ((c.rows > 1000 && c.bad == 0) || c.bad > 1000) {
            EXPECT_GT(parts.chunks, 2u) << what;
            EXPECT_LE(parts.mostCells, 256u * out.colCount()) << what;
        }
        for (const Effect& e : parts.run.effects)
            EXPECT_EQ(e.kind, Effect::Kind::Field) << what;
    }
}

TEST(ChunkedEffects, FieldsRowCountsAndReportsAsTheWholeListLeavesThem) {
    // A VMK page writes fields, its result grid's row count and a report: the
    // same with a report that is written and one that cannot be.
    for (bool failReport : {false, true}) {
        const State s = vmkOvWorkedExample();
        const Outcome whole = collected(PageId::VmkOv, s, failReport);
        const Outcome parts = chunked(PageId::VmkOv, s, failReport);
        EXPECT_EQ(whole.error.has_value(), failReport);
        expectSame(whole, parts, failReport ? "report not written" : "report written");
        // The fields the run wrote stay in the result for the checks.
        EXPECT_FALSE(parts.run.effects.empty());
    }
}

} // namespace
