// Whatever a user types, a run ends, and every text it writes is a number,
// a word of the page or a message: never "nan" or "inf".

#include "page_fixture.h"

#include <cmath>
#include <cstdio>
#include <random>

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

std::string someNumber(std::mt19937_64& rng) {
    static const char* specials[] = {"0",   "-1",  "1e300", "1e-300", "-0", "0.0001", "1",
                                     "100", "1e9", "-5",    "0.5",    "",   " ",      "x"};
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

void expectPlainTexts(const RunResult& run) {
    for (const Effect& e : run.effects) {
        EXPECT_EQ(e.text.find("nan"), std::string::npos) << e.target << " " << e.text;
        EXPECT_EQ(e.text.find("inf"), std::string::npos) << e.target << " " << e.text;
    }
}

} // namespace

TEST(Robustness, VmkOvWithPerturbedInputs) {
    std::mt19937_64 rng(20261216);
    const std::vector<std::string> names = {"Edit9",  "Edit13", "Edit23",  "Edit1",  "Edit15",
                                            "Edit16", "Edit17", "Edit18",  "Edit19", "Edit21",
                                            "Edit7",  "Edit58", "Edit25",  "Edit4",  "Edit3",
                                            "Edit2",  "Edit6",  "Edit138", "Edit61", "Edit62"};
    for (int i = 0; i < 60; ++i) {
        State s = vmkOvWorkedExample();
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int j = 0; j < changes; ++j)
            s.fields[names[rng() % names.size()]] = someNumber(rng);
        if (rng() % 3 == 0) {
            radioSelect(s, "RadioGroup1", static_cast<int>(rng() % 4));
            s.fields["Edit72"] = someNumber(rng);
            s.fields["Edit73"] = someNumber(rng);
        }
        expectPlainTexts(runPage(PageId::VmkOv, s, '.'));
    }
}

TEST(Robustness, ZmkOvWithRandomTables) {
    std::mt19937_64 rng(16122026);
    for (int i = 0; i < 100; ++i) {
        State s = initialState();
        setFields(s, {{"Edit26", someNumber(rng)},
                      {"Edit29", someNumber(rng)},
                      {"Edit31", someNumber(rng)},
                      {"Edit163", rng() % 2 ? "1.05" : someNumber(rng)}});
        for (int r = 1; r <= 13; ++r)
            setRow(s, "StringGrid2", r,
                   {someNumber(rng), someNumber(rng), someNumber(rng), someNumber(rng)});
        expectPlainTexts(runPage(PageId::ZmkOv, s, '.'));
    }
}
