// A run's error is a code with its facts: a caller tells a field that is not
// a number from a division by zero or a refused σ by the code, and the words
// are made from it in one place (errorText), the same words as ever.

#include "page_fixture.h"
#include "pages/messages.h"
#include "tests/page_roles.h"
#include "tests/worked_examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace brolk::pages::testing {
namespace {

using namespace brolk::test_roles;

struct Case {
    const char* what;
    PageId page;
    std::function<void(State&)> change;
    RunCode code;
    std::string control; // the control the error names or is focused on
    int col, row;
    std::string text; // errorText, as the window and brolk-cli show it
};

TEST(RunError, EachFaultHasItsCodeAndItsWords) {
    const std::vector<Case> cases = {
        {"a field that is not a number", PageId::ZmkOv,
         [](State& s) { s.fields[zmkOv.sigma] = "sigma"; }, RunCode::NotANumber, zmkOv.sigma, -1,
         -1, "ZMK-OV, σ: 'sigma' není platné číslo."},
        {"a cell that is not a number", PageId::ZmkOv,
         [](State& s) {
             setRow(s, zmkOv.inputGrid, 3, {"10", " ", "1.0", "1.0"});
         },
         RunCode::NotANumber, zmkOv.inputGrid, 1, 3,
         "ZMK-OV, řádek 3, hd/ [m]: ' ' není platné číslo."},
        {"a read late in the run", PageId::VmkOv,
         [](State& s) {
             radioSelect(s, "RadioGroup1", 3);
             s.fields[vmkOv.thickness] = "tloušťka";
         },
         RunCode::NotANumber, vmkOv.thickness, -1, -1, "VMK-OV, t: 'tloušťka' není platné číslo."},
        {"a row count that is not whole", PageId::ZmkOv,
         [](State& s) { s.fields[zmkOv.rows] = "2.5"; }, RunCode::NotAWholeNumber, zmkOv.rows, -1,
         -1, "ZMK-OV, Poc. radku: '2.5' není platné celé číslo."},
        {"σ of 100 on a divergent basin", PageId::ZmkDv,
         [](State& s) { s.fields[zmkDv.sigma] = "100"; }, RunCode::SigmaTooLarge, zmkDv.sigma, -1,
         -1, "ZMK-DV, σ: Součinitel σ musí být menší než 100."},
        {"a division by zero", PageId::VmkOv,
         [](State& s) {
             radioSelect(s, "RadioGroup1", 2);
             s.fields[vmkOv.mGiven] = "0";
         },
         RunCode::Arithmetic, "", -1, -1,
         "VMK-OV, návrhová přepadová výška, Q = 10.0 m³/s: Dělení nulou."},
        {"a fault in a row, focused on its cell", PageId::ZmkOv,
         [](State& s) {
             setRow(s, zmkOv.inputGrid, 3, {"-5", "1.2", "1.0", "1.0"});
         },
         RunCode::Arithmetic, zmkOv.inputGrid, 0, 3,
         "ZMK-OV, druhá vzájemná hloubka, Q = -5.0 m³/s (řádek 3): Druhá odmocnina záporného "
         "čísla."},
        {"a series that does not grow", PageId::VmkOv,
         [](State& s) {
             setFields(
                 s,
                 {{vmkOv.qmin, "1e17"}, {vmkOv.qmax, "1.00000000000000016e17"}, {vmkOv.qp, "1"}});
         },
         RunCode::SeriesDoesNotGrow, "", -1, -1,
         "Průtok se přičtením kroku Qp nezvětšuje; řadu průtoků nelze sestavit."},
    };
    std::set<RunCode> codes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State s = initialState();
        ASSERT_TRUE(brolk::testing::workedExample(c.page, s));
        c.change(s);
        const RunResult run = runPage(c.page, s, '.');
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->code, c.code);
        EXPECT_EQ(run.error->control, c.control);
        EXPECT_EQ(run.error->col, c.col);
        EXPECT_EQ(run.error->row, c.row);
        EXPECT_EQ(errorText(*run.error), c.text);
        EXPECT_EQ(run.errorText(), c.text);
        codes.insert(run.error->code);
    }
    EXPECT_EQ(codes.size(), 5u);
}

// An arithmetic fault keeps core's fault and the place as numbers: the
// discharge is written with the run's decimal mark only when it is shown.
TEST(RunError, AFaultKeepsItsPlaceAsNumbers) {
    State s = initialState();
    ASSERT_TRUE(brolk::testing::workedExample(PageId::ZmkOv, s));
    setRow(s, zmkOv.inputGrid, 3, {"-5", "1.2", "1.0", "1.0"});
    for (auto& [name, text] : s.fields)
        std::replace(text.begin(), text.end(), '.', ',');
    for (auto& [name, grid] : s.grids)
        for (int r = 1; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.colCount(); ++c) {
                std::string t = grid.cell(c, r).str();
                std::replace(t.begin(), t.end(), '.', ',');
                grid.setCell(c, r, t);
            }
    const RunResult run = runPage(PageId::ZmkOv, s, ',');
    ASSERT_TRUE(run.error);
    const RunError& e = *run.error;
    EXPECT_EQ(e.code, RunCode::Arithmetic);
    EXPECT_EQ(e.fault, core::Fault::SqrtOfNegative);
    EXPECT_EQ(e.page, PageId::ZmkOv);
    EXPECT_EQ(e.place.step, Step::SequentDepth);
    EXPECT_TRUE(e.place.hasQ);
    EXPECT_EQ(e.place.Q, -5.0);
    EXPECT_EQ(e.place.row, 3);
    EXPECT_EQ(errorText(e), "ZMK-OV, druhá vzájemná hloubka, Q = -5,0 m³/s (řádek 3): Druhá "
                            "odmocnina záporného čísla.");
}

// The row-count rule of the tables gives its refusals as codes too.
TEST(RunError, RowCountRefusals) {
    State s = initialState();
    s.fields[zmkOv.rows] = "2000000";
    auto e = rowCountExit(s, zmkOv.rows);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, RunCode::TooManyRows);
    EXPECT_EQ(e->number, 2000000);
    EXPECT_EQ(errorText(*e), "Počet řádků 2000000 je příliš velký (nejvýše 1000000).");
    s.fields[zmkOv.rows] = "abc";
    e = rowCountExit(s, zmkOv.rows);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, RunCode::NotAWholeNumber);
    EXPECT_EQ(errorText(*e), "ZMK-OV, Poc. radku: 'abc' není platné celé číslo.");
}

} // namespace
} // namespace brolk::pages::testing
