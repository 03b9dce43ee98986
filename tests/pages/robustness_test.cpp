// Whatever a user types, a run of any page ends with an outcome the user can
// act on: the page's results (design fields, a message, result rows; on a
// ZMK page a result for every row whose cells are all filled), or an error
// that names the control whose text is wrong, or the arithmetic fault or
// refusal that stopped it. A run writes only the page's outputs, and never
// "nan" or "inf".

#include "page_fixture.h"
#include "pages/registry.h"
#include "tests/run_outcome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

std::string someNumber(std::mt19937_64& rng) {
    static const char* specials[] = {"0",   "-1",  "1e300", "1e-300", "-0", "0.0001", "1",
                                     "100", "1e9", "-5",    "0.5",    "",   " ",      "x",
                                     "nan", "inf", "1,5",   " 2 ",    "1 5"};
    if (rng() % 4 == 0)
        return specials[rng() % std::size(specials)];
    std::uniform_real_distribution<double> exponent(-1, 3);
    double v = std::pow(10.0, exponent(rng));
    if (rng() % 8 == 0)
        v = -v;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// The page's worked example: the weir and ZMK pages their own, the chute
// pages one of a chute with its channel.
State example(PageId page) {
    State s = initialState();
    if (!brolk::testing::workedExample(page, s))
        s = chuteExample(page);
    return s;
}

bool isOutput(const PageControls& page, const std::string& name) {
    for (const FieldControl& f : page.fields)
        if (f.name == name)
            return f.kind == FieldKind::Output || f.kind == FieldKind::Message;
    return false;
}

// Runs per page. A very rough channel makes a weir or chute page search long
// (tenths of a second); unoptimised or instrumented code takes fewer.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kRuns = 80;
#else
constexpr int kRuns = 30;
#endif

class Robustness : public ::testing::TestWithParam<PageId> {};

TEST_P(Robustness, ARunEndsWithResultsOrANamedFault) {
    const PageControls& page = pageControls(GetParam());
    const Roles& roles = brolk::pages::roles(page.id);
    const GridControl* in = inputGrid(page);
    const std::string result = resultGrid(page).name;
    std::vector<std::string> inputs;
    for (const FieldControl& f : page.fields)
        if (f.kind == FieldKind::Input && f.name != page.rowCountField)
            inputs.push_back(f.name);

    std::mt19937_64 rng(20261216 + static_cast<int>(page.id));
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        State s = example(page.id);
        std::set<std::string> changed;
        // A random table on half the ZMK runs; one to three inputs changed.
        if (in && i % 2 == 1) {
            for (int r = 1; r < s.grids.at(in->name).rowCount(); ++r)
                for (int c = 0; c < static_cast<int>(in->headers.size()); ++c)
                    s.grids.at(in->name).setCell(c, r, someNumber(rng));
            changed.insert(in->name);
        }
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int j = 0; j < changes; ++j) {
            const std::string& name = inputs[rng() % inputs.size()];
            s.fields[name] = someNumber(rng);
            changed.insert(name);
        }
        if (!page.radios.empty() && rng() % 3 == 0) {
            const RadioControl& r = page.radios.front();
            radioSelect(s, r.name, static_cast<int>(rng() % r.items.size()));
            changed.insert({r.item2Field, r.item3Field});
        }

        const RunResult run = runPage(page.id, s, '.');
        for (const Effect& e : run.effects) {
            const std::string text = e.text.str();
            EXPECT_EQ(text.find("nan"), std::string::npos) << e.target() << " " << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << e.target() << " " << text;
            // Only outputs are written (and the contraction fields a weir
            // page empties when the weir has none).
            if (e.kind == Effect::Kind::Field) {
                const std::string target = e.target();
                EXPECT_TRUE(isOutput(page, target) ||
                            (brolk::testing::isContractionField(roles, target) && text.empty()))
                    << target;
            } else if (e.kind != Effect::Kind::Report) {
                EXPECT_EQ(std::string(e.target()), result);
            }
        }

        if (run.error) {
            // The control an error names, or the one a fault is focused on,
            // is one that was changed; an error naming no control is a fault.
            const RunError& e = *run.error;
            const std::string text = *run.errorText();
            if (!e.control.empty()) {
                EXPECT_TRUE(changed.count(e.control)) << text;
            }
            if (!brolk::testing::namesAFault(text)) {
                EXPECT_FALSE(e.control.empty()) << text;
                EXPECT_EQ(text.rfind(controlTitle(e.control, e.col, e.row) + ": ", 0), 0u) << text;
            }
            continue;
        }
        // The page computed: on a ZMK page every row whose cells are all
        // filled has its result; a VMK page shows its design row, a message
        // or the rows of its series.
        std::set<int> resultRows;
        std::set<std::string> written;
        for (const Effect& e : run.effects) {
            if (e.kind == Effect::Kind::Cell && e.col == 0 && !e.text.str().empty())
                resultRows.insert(e.row);
            if (e.kind == Effect::Kind::Field && !e.text.str().empty())
                written.insert(e.target());
        }
        if (in) {
            const Grid& g = s.grids.at(in->name);
            for (int r = 1; r < g.rowCount(); ++r) {
                bool filled = true;
                for (int c = 0; c < g.colCount(); ++c)
                    filled = filled && !g.cell(c, r).empty();
                EXPECT_TRUE(!filled || resultRows.count(r)) << "row " << r << " has no result";
            }
        } else {
            bool design = true;
            for (const FieldControl& f : page.fields)
                if (f.kind == FieldKind::Output)
                    design = design && written.count(f.name);
            EXPECT_TRUE(design || written.count(page.messageField) || resultRows.count(1))
                << "the page computed nothing";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPage, Robustness, ::testing::ValuesIn(kAllPages),
                         brolk::testing::pageTestName);

} // namespace
