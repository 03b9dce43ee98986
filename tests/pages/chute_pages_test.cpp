// Pages below a chute with můstek: VMK-SM-OV, ZMK-SM-OV, VMK-SM-DV, ZMK-SM-DV.

#include "core/chute.h"
#include "core/jump.h"
#include "files/report.h"
#include "page_fixture.h"

#include <cmath>
#include <cstdio>

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {
using Row = std::vector<std::string>;
}

TEST(VmkSmOv, SeriesBelowAChute) {
    State s = chuteExample(PageId::VmkSmOv);
    const Roles& f = roles(PageId::VmkSmOv);
    const Applied a = runAndApply(PageId::VmkSmOv, s);
    ASSERT_FALSE(a.error) << *a.error;
    EXPECT_EQ(rowOf(s, f.resultGrid, 1), (Row{"2.0", "0.46", "0.80", "0.05", "0.79", "0.39"}));
    EXPECT_EQ(rowOf(s, f.resultGrid, 2), (Row{"6.0", "0.88", "1.81", "0.13", "1.42", "0.68"}));
    EXPECT_EQ(rowOf(s, f.resultGrid, 3), (Row{"10.0", "1.18", "2.62", "0.21", "1.89", "0.91"}));
    // v_0 is the velocity at the chute end: 10 m³/s in the 5 m chute at its
    // normal depth (J_s = 0.05, n = 0.014/0.016) flows at 6.58 m/s; the rest
    // are regression pins of the page as it agreed with the reference cases.
    const std::map<std::string, std::string> out = {
        {f.hd, "1.18"}, {f.h0, "2.62"},       {f.v0, "6.58"}, {f.h1, "0.21"},
        {f.h2, "1.89"}, {f.typ0, "oddaleny"}, {f.d, "0.91"},  {f.typ1, "vzduty"},
        {f.qn, "10.0"}, {f.K, "4.5"},         {f.Lv, "16.0"}, {f.message, ""}};
    for (const auto& [k, v] : out)
        EXPECT_EQ(s.field(k), v) << k;
    ASSERT_EQ(a.reports.size(), 1u);
    EXPECT_EQ(brolk::files::reportBytes(a.reports[0]), "Q hd hp0 h1 h2 d\r\n"
                                                       "2.0 0.46 0.80 0.05 0.79 0.39\r\n"
                                                       "6.0 0.88 1.81 0.13 1.42 0.68\r\n"
                                                       "10.0 1.18 2.62 0.21 1.89 0.91\r\n"
                                                       "max\r\n"
                                                       "10.0 1.18 2.62 0.21 1.89 0.91\r\n");
    // Without the můstek there is no jet: L_v is K·(h2 − h1) alone.
    State noJet = chuteExample(PageId::VmkSmOv);
    noJet.fields[f.p] = "";
    ASSERT_FALSE(runAndApply(PageId::VmkSmOv, noJet).error);
    EXPECT_LT(std::stod(noJet.field(f.Lv)), 16.0);
}

TEST(VmkSmOv, ChuteSearchThatGivesUpIsChybaAndTheRowGoesNoFurther) {
    State s = chuteExample(PageId::VmkSmOv);
    const Roles& f = roles(PageId::VmkSmOv);
    s.fields[f.ndS] = "1e6"; // a chute too rough to carry any of the discharges
    markOld(s, f.resultGrid, 3);
    const Applied a = runAndApply(PageId::VmkSmOv, s);
    ASSERT_FALSE(a.error) << *a.error;
    EXPECT_EQ(rowOf(s, f.resultGrid, 3), (Row{"10.0", "1.18", "chyba", "old", "old", "old"}));
    EXPECT_TRUE(a.reports.empty());
}

TEST(ZmkSmOv, WorkedExampleWithAndWithoutTheJet) {
    const Roles& f = roles(PageId::ZmkSmOv);
    const struct {
        const char* p;
        Row out;
    } cases[] = {
        {"3", {"0.18", "2.01", "oddaleny", "0.68", "vzduty", "4.5", "20.4"}},
        {"", {"0.25", "1.69", "oddaleny", "0.32", "vzduty", "4.5", "6.7"}},
    };
    for (const auto& c : cases) {
        State s = initialState();
        setFields(s, {{f.b, "5"}, {f.p, c.p}, {f.nu, "0.3"}});
        setRow(s, f.inputGrid, 1, {"10", "1.5", "0.5", "8"});
        const Applied a = runAndApply(PageId::ZmkSmOv, s);
        ASSERT_FALSE(a.error) << *a.error;
        EXPECT_EQ(rowOf(s, f.resultGrid, 1), c.out) << "p=" << c.p;
    }
}

TEST(ZmkSmOv, TailwaterExactlySigmaTimesH2NeedsNoBasin) {
    // The basin is deepened only while hd/h2 lies below σ. With σ set to
    // that ratio to the last bit the row keeps d = 0; one ulp above, the
    // search runs and the first depth it tries does not exceed σ either.
    using namespace brolk::core;
    const Roles& f = roles(PageId::ZmkSmOv);
    const double Q = 10, hd = 1.5, h = 0.5, vp = 8, b = 5, alpha = 1.05, beta = 1;
    const ChuteEnergy e = chuteEnergy(h, vp, alpha, 3);
    const double q = Q / b;
    const Contracted c =
        contractedDepth(q, e.E0, e.phiM, contractedStartQb(Q, b, e.E0, e.phiM), Guard::Guarded);
    const double ratio = hd / conjugateDepthProducts(q, c.h1, beta);
    ASSERT_LT(ratio, 1);
    for (const double sigma : {ratio, std::nextafter(ratio, 2.0)}) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", sigma);
        State s = initialState();
        setFields(s, {{f.b, "5"}, {f.p, "3"}, {f.nu, "0.3"}, {f.sigma, text}});
        setRow(s, f.inputGrid, 1, {"10", "1.5", "0.5", "8"});
        ASSERT_FALSE(runAndApply(PageId::ZmkSmOv, s).error);
        EXPECT_EQ(s.grids.at(f.resultGrid).cell(3, 1), sigma == ratio ? "0.00" : "0.01") << text;
    }
}

TEST(ZmkSmDv, JetFromTheMustekOrNone) {
    const Roles& f = roles(PageId::ZmkSmDv);
    const struct {
        const char* p;
        Row in;
        Row out;
    } cases[] = {
        // Fr = v_p²/(g·h) = 64/(9.80655·0.5) = 13.05 at the chute end; b1/h1 =
        // 57.99 and L_v = L_s + L_p = 19.9 are regression pins.
        {"3",
         {"10", "1.5", "0.5", "8"},
         {"0.13", "2.14", "13.05", "57.99", "oddaleny", "0.98", "vzduty", "12.1", "19.9"}},
        // Fr = 39.97 >= 35: κ shortens the jet; the tailwater needs no basin.
        {"3",
         {"10", "1.5", "0.5", "14"},
         {"0.07", "4.66", "39.97", "124.12", "oddaleny", "old", "old", "old", "old"}},
        // No můstek: Fr not evaluated (0.00), no jet ("chyba"), L_v = L_s.
        {"",
         {"10", "1.5", "0.5", "8"},
         {"0.25", "1.57", "0.00", "20.00", "oddaleny", "0.18", "vzduty", "chyba", "7.7"}},
    };
    for (const auto& c : cases) {
        State s = initialState();
        setFields(s, {{f.b, "5"}, {f.p, c.p}, {f.nu, "0.3"}, {f.eps, "0.1"}, {f.delta, "0.05"}});
        markOld(s, f.resultGrid, 13);
        setRow(s, f.inputGrid, 1, c.in);
        const Applied a = runAndApply(PageId::ZmkSmDv, s);
        ASSERT_FALSE(a.error) << *a.error;
        EXPECT_EQ(rowOf(s, f.resultGrid, 1), c.out) << "p=" << c.p << " vp=" << c.in[3];
    }
}

TEST(ZmkSmDv, SigmaOfHundredIsAnErrorBeforeAnyCell) {
    const Roles& f = roles(PageId::ZmkSmDv);
    State s = initialState();
    setFields(s, {{f.b, "5"}, {f.p, "3"}, {f.sigma, "1e2"}});
    setRow(s, f.inputGrid, 1, {"10", "1.5", "0.5", "8"});
    const State before = s;
    const Applied a = runAndApply(PageId::ZmkSmDv, s);
    ASSERT_TRUE(a.error);
    EXPECT_EQ(s, before);
}
