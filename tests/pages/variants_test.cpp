#include "pages/variants.h"

#include "core/numbers.h"

#include "pages/checks.h"
#include "pages/engine.h"
#include "pages/registry.h"

#include "page_fixture.h"

#include <gtest/gtest.h>

using namespace brolk::pages;

namespace {

// The controls of the pages by role.
const Roles& vmkOv = roles(PageId::VmkOv);
const Roles& zmkOv = roles(PageId::ZmkOv);

// The column of a result grid by its header without the padding blanks.
int column(const GridControl& g, const std::string& header) {
    for (std::size_t c = 0; c < g.headers.size(); ++c)
        if (g.headers[c].find(header) != std::string::npos &&
            g.headers[c].substr(g.headers[c].find_first_not_of(' ')) == header)
            return static_cast<int>(c);
    return -1;
}

struct Case {
    PageId page;
    const char* role; // "sigma", "nd", "b"
    std::vector<std::string> values;
};

const std::string& fieldOf(PageId page, const std::string& role) {
    const Roles& r = roles(page);
    return role == "sigma" ? r.sigma : role == "nd" ? r.nd : r.b;
}

} // namespace

// Every cell of the variants equals what a separate run with the value shows:
// the output fields of a VMK page, the governing row of a ZMK table.
TEST(Variants, EqualSeparateRunsOfEachValue) {
    const std::vector<Case> cases = {
        {PageId::VmkOv, "sigma", {"1", "1.05", "1.2", "1.5"}},
        {PageId::VmkOv, "nd", {"0.025", "0.03", "0.035"}},
        {PageId::VmkSmOv, "sigma", {"1.05", "1.3"}},
        {PageId::ZmkOv, "sigma", {"1", "1.05", "1.2"}},
        {PageId::ZmkOv, "b", {"4", "5", "6", "0"}},
        {PageId::ZmkSmDv, "sigma", {"1.05", "1.25"}},
    };
    for (char sep : {'.', ','}) {
        for (const Case& c : cases) {
            State base = initialState();
            if (!brolk::testing::workedExample(c.page, base))
                base = brolk::pages::testing::chuteExample(c.page);
            const std::string& field = fieldOf(c.page, c.role);
            std::vector<std::string> values = c.values;
            for (auto& v : values)
                for (char& ch : v)
                    if (ch == '.')
                        ch = sep;
            const State before = base;
            const Variants v = runVariants(c.page, base, field, values, sep);
            SCOPED_TRACE(pageControls(c.page).idText + " " + field + " sep " + sep);
            EXPECT_EQ(base, before);
            ASSERT_EQ(v.rows.size(), values.size());
            const PageEntry& e = pageEntry(c.page);
            const Roles& r = roles(c.page);
            for (std::size_t i = 0; i < values.size(); ++i) {
                const VariantRow& row = v.rows[i];
                State s = base;
                s.fields[field] = values[i];
                const RunResult run = runPage(c.page, s, sep);
                const std::vector<Finding> findings = checkRun(c.page, s, run, sep);
                for (const Effect& eff : run.effects)
                    if (eff.kind != Effect::Kind::Report)
                        applyEffect(s, eff);
                EXPECT_EQ(row.value, values[i]);
                EXPECT_EQ(row.error, run.error);
                double value = 0, current = 0;
                ASSERT_TRUE(brolk::core::tryReadDecimal(values[i], sep, value));
                ASSERT_TRUE(brolk::core::tryReadDecimal(base.field(field), '.', current));
                EXPECT_EQ(row.current, value == current);
                int errors = 0, warnings = 0;
                for (const Finding& f : findings) {
                    errors += f.severity == Severity::Error;
                    warnings += f.severity == Severity::Warning;
                }
                EXPECT_EQ(row.errors, errors);
                EXPECT_EQ(row.warnings, warnings);
                if (e.rating == Rating::Computed) {
                    EXPECT_EQ(row.Q, s.field(r.qn));
                    EXPECT_EQ(row.hd, s.field(r.hd));
                    EXPECT_EQ(row.h1, s.field(r.h1));
                    EXPECT_EQ(row.h2, s.field(r.h2));
                    EXPECT_EQ(row.d, s.field(r.d));
                    EXPECT_EQ(row.Lv, s.field(r.Lv));
                    if (!r.Lp.empty()) {
                        EXPECT_EQ(row.Lp, s.field(r.Lp));
                    } else if (e.inflow == Inflow::Chute) {
                        // No field of the jet length: the design row's, as
                        // its section gives it.
                        const PlotRow& design =
                            run.plot.rows.at(static_cast<std::size_t>(run.plot.design));
                        ASSERT_TRUE(design.Lp);
                        EXPECT_EQ(row.Lp, brolk::core::fmt1(*design.Lp, sep));
                        EXPECT_FALSE(row.Lp.empty());
                    }
                    EXPECT_FALSE(row.d.empty());
                } else {
                    // The row with the deepest basin in the separate run.
                    const GridControl& g = resultGrid(pageControls(c.page));
                    const Grid& out = s.grids.at(g.name);
                    const Grid& in = s.grids.at(e.inputGrid);
                    int governing = -1;
                    double deepest = 0;
                    for (int k = 1; k < out.rowCount(); ++k) {
                        double d = 0;
                        if (brolk::core::tryReadDecimal(out.cell(column(g, "d/ [m]"), k).str(), sep,
                                                        d) &&
                            (governing < 0 || d >= deepest)) {
                            governing = k;
                            deepest = d;
                        }
                    }
                    EXPECT_EQ(row.row, governing);
                    if (governing < 0)
                        continue;
                    EXPECT_EQ(row.Q, in.cell(0, governing));
                    EXPECT_EQ(row.hd, in.cell(1, governing));
                    EXPECT_EQ(row.h1, out.cell(column(g, "h1/ [m]"), governing));
                    EXPECT_EQ(row.h2, out.cell(column(g, "h2/ [m]"), governing));
                    EXPECT_EQ(row.d, out.cell(column(g, "d/ [m]"), governing));
                    EXPECT_EQ(row.Lv, out.cell(column(g, "Lv/ [m]"), governing));
                    if (column(g, "Lp/ [m]") >= 0) {
                        EXPECT_EQ(row.Lp, out.cell(column(g, "Lp/ [m]"), governing));
                    }
                }
            }
        }
    }
}

TEST(Variants, CountTheFindingsOfEachRun) {
    State s = initialState();
    ASSERT_TRUE(brolk::testing::workedExample(PageId::VmkOv, s));
    // σ below 1 is a "varování".
    const Variants sigma = runVariants(PageId::VmkOv, s, vmkOv.sigma, {"0.9", "1.05"}, '.');
    EXPECT_GE(sigma.rows[0].warnings, 1);
    // σ = 0.9 adds its own warning (and may change those of the basin it gives).
    EXPECT_GT(sigma.rows[0].warnings, sigma.rows[1].warnings);
    EXPECT_TRUE(sigma.rows[1].current);
    // A negative crest height is a "chyba".
    const Variants crest = runVariants(PageId::VmkOv, s, roles(PageId::VmkOv).s, {"-1"}, '.');
    EXPECT_GE(crest.rows[0].errors, 1);
}

TEST(Variants, StopWhenTheProgressSaysSo) {
    State s = initialState();
    ASSERT_TRUE(brolk::testing::workedExample(PageId::ZmkOv, s));
    std::size_t calls = 0;
    const Variants v = runVariants(PageId::ZmkOv, s, zmkOv.sigma, {"1", "1.1", "1.2", "1.3"}, '.',
                                   [&](std::size_t done, std::size_t total) {
                                       ++calls;
                                       EXPECT_EQ(total, 4u);
                                       return done < 2;
                                   });
    EXPECT_TRUE(v.stopped);
    EXPECT_EQ(v.rows.size(), 2u);
    EXPECT_EQ(calls, 2u);
}

TEST(Variants, OnlyNumericInputsOfThePage) {
    EXPECT_TRUE(isVariableField(PageId::VmkOv, vmkOv.nd));
    EXPECT_FALSE(isVariableField(PageId::VmkOv, vmkOv.hn));      // an output
    EXPECT_FALSE(isVariableField(PageId::VmkOv, vmkOv.message)); // the message
    EXPECT_FALSE(isVariableField(PageId::VmkOv, zmkOv.sigma));   // another page's σ
    EXPECT_FALSE(isVariableField(PageId::ZmkOv, zmkOv.rows));    // the row count
    EXPECT_TRUE(isVariableField(PageId::ZmkOv, zmkOv.sigma));
}

TEST(Variants, ValuesFromAListOrARange) {
    struct Row {
        const char* text;
        const char* current;
        char sep;
        std::vector<std::string> values;
        const char* error; // start of the message, "" none
    };
    const std::vector<Row> rows = {
        {"0,025; 0,03; 0,035", "0.03", ',', {"0,025", "0,03", "0,035"}, ""},
        {"0,025; 0.03;0,035;", "0.03", '.', {"0.025", "0.03", "0.035"}, ""},
        {"0.025,0.03,0.035", "0.03", '.', {"0.025", "0.03", "0.035"}, ""},
        {"1e-3, 2", "1", ',', {"1e-3", "2"}, ""},
        {"±20 % v 5 krocích", "0.03", '.', {"0.024", "0.027", "0.03", "0.033", "0.036"}, ""},
        {"±20%/5", "0,03", ',', {"0,024", "0,027", "0,03", "0,033", "0,036"}, ""},
        {"+-10 %/2", "2", '.', {"1.8", "2.2"}, ""},
        {"0,025, 0,03", "0.03", '.', {"0.025", "0.03"}, ""},
        {"1,5,2,5", "1", '.', {"1", "5", "2", "5"}, ""},
        {"0.5,x", "1", '.', {}, "2. hodnota 'x' není platné číslo (bez „;“ se hodnoty"},
        {"0.025; abc", "0.03", '.', {}, "2. hodnota 'abc' není platné číslo."},
        {"", "0.03", '.', {}, "Zadejte hodnoty"},
        {" ; ", "0.03", '.', {}, "Nezadána žádná hodnota."},
        {"±20 % v 1 krocích", "0.03", '.', {}, "Počet hodnot rozsahu musí být 2 až 200."},
        {"±20 %/500", "0.03", '.', {}, "Počet hodnot rozsahu musí být 2 až 200."},
        {"±0 %/5", "0.03", '.', {}, "Rozsah musí být větší než 0 %"},
        {"±20 %/5", "", '.', {}, "Rozsah se počítá od hodnoty pole, a pole nemá platné číslo"},
        {"±20 %/5", "0", '.', {}, "Rozsah v procentech nelze počítat od hodnoty 0"},
        {"±20 % ve 5", "1", '.', {}, "Za „%“ má stát počet kroků."},
        {"±20 / 5", "1", '.', {}, "Za počtem procent chybí „%“."},
    };
    for (const Row& r : rows) {
        std::vector<std::string> values = {"stale"};
        const auto e = parseVariantValues(r.text, r.current, r.sep, values);
        SCOPED_TRACE(r.text);
        if (*r.error) {
            ASSERT_TRUE(e.has_value());
            EXPECT_EQ(e->substr(0, std::string(r.error).size()), r.error) << *e;
            EXPECT_TRUE(values.empty());
        } else {
            EXPECT_FALSE(e.has_value()) << *e;
            EXPECT_EQ(values, r.values);
        }
    }
    // Too many values.
    std::string many;
    for (int i = 0; i < 201; ++i)
        many += std::to_string(i + 1) + ";";
    std::vector<std::string> values;
    EXPECT_EQ(parseVariantValues(many, "1", '.', values), "Nejvýš 200 hodnot.");
}
