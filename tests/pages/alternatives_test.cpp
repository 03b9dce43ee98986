// Basin alternatives after a run: designed over all rows, governed by the
// row that needs the most, the page's own results untouched.

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/alternatives.h"
#include "tests/pages/page_fixture.h"

#include <gtest/gtest.h>

namespace brolk::pages::testing {
namespace {

// The controls of the pages by role.
const Roles& zmkOv = roles(PageId::ZmkOv);

// ZMK-OV with q = Q/b = 2 m²/s and E0 = s + h + α·vp²/(2g) = 3 m (vp = 0),
// φ = 0.95, β = 1, α = 1, σ = 1.1, one row per tailwater depth.
State sillCase(const std::vector<std::string>& tailwaters) {
    State s = initialState();
    setFields(s, {{zmkOv.rows, std::to_string(tailwaters.size())},
                  {zmkOv.sigma, "1.1"},
                  {zmkOv.b, "5"},
                  {zmkOv.s, "2"},
                  {zmkOv.phi, "0.95"},
                  {zmkOv.beta, "1"},
                  {zmkOv.alpha, "1"}});
    for (std::size_t i = 0; i < tailwaters.size(); ++i)
        setRow(s, zmkOv.inputGrid, static_cast<int>(i) + 1, {"10", tailwaters[i], "1", "0"});
    return s;
}

const Alternative& find(const Alternatives& a, AlternativeKind k) {
    for (const Alternative& x : a.types)
        if (x.kind == k)
            return x;
    throw std::logic_error("no such alternative");
}

TEST(Alternatives, SillBasinOnTheHandCase) {
    // The end sill of the hand case (core test EndSillOnAHandCase): p =
    // 0.7185 m, below it h2' = 1.226 m. With hd = 1.3 m the second jump
    // stays: the sill basin applies with no excavation and is recommended.
    State s = sillCase({"1.3"});
    const Applied ap = runAndApply(PageId::ZmkOv, s);
    ASSERT_FALSE(ap.error);
    const Alternatives alts = designAlternatives(PageId::ZmkOv, s, ap.run, '.');
    ASSERT_TRUE(alts.valid);
    const Alternative& sill = find(alts, AlternativeKind::Sill);
    ASSERT_TRUE(sill.applies) << sill.reason;
    EXPECT_NEAR(sill.sill, 0.7185, 1e-4);
    EXPECT_EQ(*sill.d, 0.0);
    EXPECT_NEAR(*sill.tailwaterRequired, 1.226, 1e-3);
    EXPECT_EQ(*sill.excavation, 0.0);
    EXPECT_TRUE(sill.recommended);
    // K = 4.5 (h2/h1 = 5.35 … 6: 5.0) times (h2 − h1): 5.0·(1.5430 − 0.2887).
    EXPECT_NEAR(*sill.length, 5.0 * (1.54296 - 0.28866), 1e-4);
    // The page's own design leads the table as it wrote it.
    EXPECT_EQ(alts.types.front().kind, AlternativeKind::Page);
    EXPECT_EQ(core::fmt2(*alts.types.front().d, '.'), rowOf(s, zmkOv.resultGrid, 1)[3]);
}

TEST(Alternatives, RepelledSecondJumpNeedsTheCombinedBasin) {
    // hd = 1.2 m < h2' = 1.226 m: the plain sill basin repels the second
    // jump; the combined basin lowers the floor until it does not.
    State s = sillCase({"1.2"});
    const Applied ap = runAndApply(PageId::ZmkOv, s);
    const Alternatives alts = designAlternatives(PageId::ZmkOv, s, ap.run, '.');
    const Alternative& sill = find(alts, AlternativeKind::Sill);
    EXPECT_FALSE(sill.applies);
    EXPECT_NE(sill.reason.find("odsouvá druhý skok"), std::string::npos) << sill.reason;
    const Alternative& comb = find(alts, AlternativeKind::Combined);
    ASSERT_TRUE(comb.applies) << comb.reason;
    ASSERT_GT(*comb.d, 0.0);
    // At its depth the second jump stays below hd, one step higher it did not.
    const auto secondH2 = [&](double d) {
        const double E = 3 + d;
        const core::Contracted c = core::contractedDepth(
            2, E, 0.95, core::contractedStartQ(2, E, 0.95), core::Guard::Guarded);
        const double y2 = core::belangerDepth(c.h1, core::inflowFroude(2, c.h1));
        const core::SillOverflow o = core::sillOverflow(2, 1.1 * y2, core::kSillCoefficient, 1);
        return core::secondJump(2, o.p - d + o.H, 0.95).h2;
    };
    EXPECT_LE(secondH2(*comb.d), 1.2);
    EXPECT_GT(secondH2(*comb.d - 0.01), 1.2);
    EXPECT_NEAR(comb.sill - *comb.d, find(alts, AlternativeKind::Combined).elements[1].value,
                1e-12);
}

TEST(Alternatives, GovernedByTheRowThatNeedsTheMost) {
    // Three tailwaters: each type's floor over all three rows is the deepest
    // of the three rows designed alone, and the governing row is that one.
    State all = sillCase({"1.0", "0.8", "1.4"});
    const Applied ap = runAndApply(PageId::ZmkOv, all);
    const Alternatives alts = designAlternatives(PageId::ZmkOv, all, ap.run, '.');
    for (AlternativeKind k :
         {AlternativeKind::UsbrI, AlternativeKind::UsbrIV, AlternativeKind::Saf}) {
        double deepest = -1;
        for (const char* hd : {"1.0", "0.8", "1.4"}) {
            State one = sillCase({hd});
            const Applied a1 = runAndApply(PageId::ZmkOv, one);
            deepest =
                std::max(deepest, *find(designAlternatives(PageId::ZmkOv, one, a1.run, '.'), k).d);
        }
        const Alternative& a = find(alts, k);
        EXPECT_EQ(*a.d, deepest) << a.name;
        EXPECT_DOUBLE_EQ(a.hd, 0.8) << a.name;
    }
}

TEST(Alternatives, WeirExampleRangesAndRecommendation) {
    // The weir example of VMK-OV: Fr1 of 3 to 4 at the design discharge —
    // USBR IV and SAF apply, II and III not (Fr1 < 4.5), and one type is
    // recommended, with the least excavation of those that apply.
    State s = vmkOvWorkedExample();
    const Applied ap = runAndApply(PageId::VmkOv, s);
    ASSERT_FALSE(ap.error);
    const Alternatives alts = designAlternatives(PageId::VmkOv, s, ap.run, '.');
    ASSERT_TRUE(alts.valid);
    ASSERT_EQ(alts.types.size(), 8u);
    int recommended = 0;
    double least = 1e300;
    for (const Alternative& a : alts.types) {
        recommended += a.recommended;
        if (a.applies)
            least = std::min(least, *a.excavation);
        if (!a.applies) {
            EXPECT_FALSE(a.reason.empty()) << a.name;
        }
    }
    ASSERT_EQ(recommended, 1);
    EXPECT_EQ(*alts.types[static_cast<std::size_t>(alts.recommended)].excavation, least);
    // The run itself is the same with or without the alternatives.
    State again = vmkOvWorkedExample();
    runAndApply(PageId::VmkOv, again);
    EXPECT_EQ(again.fields, s.fields);
}

TEST(Alternatives, NothingToDesignWithoutRows) {
    State s = initialState();
    const Applied ap = runAndApply(PageId::ZmkOv, s);
    const Alternatives alts = designAlternatives(PageId::ZmkOv, s, ap.run, '.');
    EXPECT_FALSE(alts.valid);
    EXPECT_EQ(alts.recommended, -1);
}

} // namespace
} // namespace brolk::pages::testing
