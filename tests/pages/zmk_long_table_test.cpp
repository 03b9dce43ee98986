// Long ZMK tables: the rows are computed in chunks on several threads. A row
// must come out exactly as it does alone, the effects in row order, and an
// error must end the run where a loop over the rows would end it.

#include "page_fixture.h"
#include "pages/registry.h"

#include <random>

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

constexpr int kRows = 3000; // several chunks of rows

State pageFields(PageId page) {
    const Roles& f = roles(page);
    State s = initialState();
    const std::pair<const std::string&, const char*> values[] = {
        {f.b, "5"},    {f.s, "2"},     {f.phi, "0.95"},  {f.p, "3"},
        {f.nu, "0.3"}, {f.eps, "0.1"}, {f.delta, "0.05"}};
    for (const auto& [name, text] : values)
        if (!name.empty()) // the page has the field
            s.fields[name] = text;
    return s;
}

void setRows(State& s, const Roles& f, int rows) {
    s.fields[f.rows] = std::to_string(rows);
    ASSERT_FALSE(rowCountExit(s, f.rows));
}

// A table of varied rows: most computed, some passed over (an empty cell),
// some that fail ("chyba", no jump) and some whose tailwater needs no basin.
State longTable(PageId page) {
    const Roles& f = roles(page);
    State s = pageFields(page);
    setRows(s, f, kRows);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    auto text = [](double v) { return std::to_string(v); };
    for (int r = 1; r <= kRows; ++r) {
        const double Q = r % 101 == 0 ? 0 : 1 + 40 * u(rng);
        setRow(s, f.inputGrid, r,
               {text(Q), text(0.3 + 4 * u(rng)), text(0.2 + 2 * u(rng)), text(0.2 + 9 * u(rng))});
        if (r % 37 == 0)
            s.grids.at(f.inputGrid).setCell(r % 4, r, "");
    }
    return s;
}

// The cell effects of a run for one row, in order.
std::vector<std::string> rowEffects(const RunResult& run, int row) {
    std::vector<std::string> out;
    for (const Effect& e : run.effects)
        if (e.kind == Effect::Kind::Cell && e.row == row)
            out.push_back(std::to_string(e.col) + "=" + e.text.str());
    return out;
}

const PageId kZmkPages[] = {PageId::ZmkOv, PageId::ZmkDv, PageId::ZmkSmOv, PageId::ZmkSmDv};

TEST(ZmkLongTable, EveryRowAsItComesOutAloneInRowOrder) {
    for (PageId page : kZmkPages) {
        const Roles& f = roles(page);
        const State s = longTable(page);
        const RunResult all = runPage(page, s, '.');
        ASSERT_FALSE(all.error) << *all.errorText();

        // Row order, every effect a cell of the result grid.
        int last = 0;
        for (const Effect& e : all.effects) {
            ASSERT_EQ(e.kind, Effect::Kind::Cell);
            ASSERT_EQ(std::string(e.target()), f.resultGrid);
            ASSERT_GE(e.row, last);
            last = e.row;
        }
        int lastPlotted = 0;
        for (const PlotRow& p : all.plot.rows) {
            ASSERT_GT(p.row, lastPlotted);
            lastPlotted = p.row;
        }
        EXPECT_GT(all.plot.rows.size(), kRows * 9 / 10u);

        // Rows alone (in the same place of an otherwise empty table), chosen
        // along the whole table and around where chunks meet.
        for (int r = 1; r <= kRows; r += (r % 256 < 4 || r % 256 > 252) ? 1 : 61) {
            State one = pageFields(page);
            setRows(one, f, kRows);
            for (int c = 0; c < 4; ++c)
                one.grids.at(f.inputGrid).setCell(c, r, s.grids.at(f.inputGrid).cell(c, r));
            const RunResult alone = runPage(page, one, '.');
            ASSERT_FALSE(alone.error);
            ASSERT_EQ(rowEffects(all, r), rowEffects(alone, r))
                << pageEntry(page).idText << " row " << r;
        }
    }
}

TEST(ZmkLongTable, EveryRowOfAFullTableAcrossTheChunkEdges) {
    // 600 rows, every one computed: the chunks of 256 rows meet at rows
    // 256/257 and 512/513. Each row comes out as it does alone in the table.
    constexpr int kFull = 600;
    for (PageId page : kZmkPages) {
        const Roles& f = roles(page);
        State empty = pageFields(page);
        setRows(empty, f, kFull);
        State full = empty;
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> u(0, 1);
        auto text = [](double v) { return std::to_string(v); };
        for (int r = 1; r <= kFull; ++r)
            setRow(full, f.inputGrid, r,
                   {text(1 + 40 * u(rng)), text(0.3 + 4 * u(rng)), text(0.2 + 2 * u(rng)),
                    text(0.2 + 9 * u(rng))});
        const RunResult all = runPage(page, full, '.');
        ASSERT_FALSE(all.error) << *all.errorText();
        for (int r = 1; r <= kFull; ++r) {
            State one = empty;
            for (int c = 0; c < 4; ++c)
                one.grids.at(f.inputGrid).setCell(c, r, full.grids.at(f.inputGrid).cell(c, r));
            const RunResult alone = runPage(page, one, '.');
            ASSERT_FALSE(alone.error);
            const auto expected = rowEffects(alone, r);
            ASSERT_FALSE(expected.empty());
            ASSERT_EQ(rowEffects(all, r), expected) << pageEntry(page).idText << " row " << r;
        }
    }
}

TEST(ZmkLongTable, ABadCellEndsTheRunThereWhicheverChunkItIsIn) {
    for (int bad : {5, 1500, kRows}) {
        const Roles& f = roles(PageId::ZmkOv);
        State s = longTable(PageId::ZmkOv);
        setRow(s, f.inputGrid, bad, {"10", "1.2", "x", "1.0"});
        const RunResult run = runPage(PageId::ZmkOv, s, '.');
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->row, bad);
        EXPECT_EQ(run.error->col, 2);
        ASSERT_FALSE(run.effects.empty() && bad > 5);
        for (const Effect& e : run.effects)
            ASSERT_LT(e.row, bad);
        // Every computed row before it is there.
        EXPECT_FALSE(rowEffects(run, bad - 1).empty() && rowEffects(run, bad - 2).empty());
        for (const PlotRow& p : run.plot.rows)
            ASSERT_LT(p.row, bad);
    }
}

TEST(ZmkLongTable, NumberCellsOfAnOpenedProjectRunAsTheirTextsRowByRow) {
    // 600 rows of 15-digit cells kept as numbers (as a project opens them):
    // each row comes out as the same row typed as its shown text, alone.
    constexpr int kFull = 600;
    for (PageId page : kZmkPages) {
        const Roles& f = roles(page);
        State empty = pageFields(page);
        setRows(empty, f, kFull);
        State numbers = empty;
        Grid& n = numbers.grids.at(f.inputGrid);
        std::mt19937 rng(13);
        std::uniform_real_distribution<double> u(0, 1);
        for (int r = 1; r <= kFull; ++r) {
            const double row[4] = {1 + 40 * u(rng), 0.3 + 4 * u(rng), 0.2 + 2 * u(rng),
                                   0.2 + 9 * u(rng)};
            for (int c = 0; c < 4; ++c)
                n.setNumber(c, r, row[c], '.');
        }
        const RunResult all = runPage(page, numbers, '.');
        ASSERT_FALSE(all.error) << *all.errorText();
        for (int r = 1; r <= kFull; r += r % 256 < 3 || r % 256 > 253 ? 1 : 7) {
            State one = empty;
            for (int c = 0; c < 4; ++c) {
                const ShownText typed = n.cell(c, r);
                one.grids.at(f.inputGrid).setCell(c, r, typed);
            }
            const RunResult alone = runPage(page, one, '.');
            ASSERT_FALSE(alone.error);
            const auto expected = rowEffects(alone, r);
            ASSERT_FALSE(expected.empty());
            ASSERT_EQ(rowEffects(all, r), expected) << pageEntry(page).idText << " row " << r;
        }
    }
}

} // namespace
