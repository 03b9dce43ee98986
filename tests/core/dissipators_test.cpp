// The relations of the basin alternatives: USBR I–IV, SAF, the end sill.

#include "core/dissipators.h"
#include "core/jump.h"

#include <gtest/gtest.h>

namespace brolk::core {
namespace {

double element(const std::vector<Element>& e, const std::string& key) {
    for (const Element& x : e)
        if (x.key == key)
            return x.value;
    ADD_FAILURE() << "no element " << key;
    return 0;
}

TEST(Dissipators, BelangerOnAPublishedJump) {
    // Worked example of the stilling-basin calculator after EM 25
    // (pe-calc.com/tools/stilling-basin): y1 = 0.6 ft, V1 = 35 ft/s give
    // Fr1 = 7.96, y2/y1 = 10.80, y2 = 6.48 ft. In metres: 0.18288 m,
    // 10.668 m/s. The example takes g = 32.2 ft/s² (9.8146 m/s²), the
    // program 9.80655: within 1 % (y2 = 6.466 ft).
    const double y1 = 0.6 * 0.3048;
    const double q = y1 * 35 * 0.3048;
    const double fr = inflowFroude(q, y1);
    EXPECT_NEAR(fr, 7.96, 0.01 * 7.96);
    EXPECT_NEAR(belangerDepth(y1, fr) / y1, 10.80, 0.01 * 10.80);
    EXPECT_NEAR(belangerDepth(y1, fr) / 0.3048, 6.48, 0.01 * 6.48);
}

TEST(Dissipators, RangeBoundaries) {
    using R = OutOfRange;
    struct Case {
        Dissipator t;
        double fr, v1, q;
        R expected;
    };
    const Case cases[] = {
        // Fr1 limits: USBR IV ends where II and III begin (4.5 excluded).
        {Dissipator::UsbrIV, 2.5, 5, 2, R::None},
        {Dissipator::UsbrIV, 2.49, 5, 2, R::FroudeLow},
        {Dissipator::UsbrIV, 4.4999, 5, 2, R::None},
        {Dissipator::UsbrIV, 4.5, 5, 2, R::FroudeHigh},
        {Dissipator::UsbrII, 4.4999, 5, 2, R::FroudeLow},
        {Dissipator::UsbrII, 4.5, 5, 2, R::None},
        {Dissipator::UsbrII, 40, 30, 40, R::None}, // no upper limit
        {Dissipator::UsbrIII, 4.5, 5, 2, R::None},
        {Dissipator::UsbrIII, 17, 5, 2, R::None},
        {Dissipator::UsbrIII, 17.01, 5, 2, R::FroudeHigh},
        {Dissipator::UsbrI, 4.49, 5, 2, R::FroudeLow},
        {Dissipator::UsbrI, 13, 5, 2, R::None},
        {Dissipator::UsbrI, 13.01, 5, 2, R::FroudeHigh},
        {Dissipator::Saf, 1.7, 5, 2, R::None},
        {Dissipator::Saf, 1.69, 5, 2, R::FroudeLow},
        {Dissipator::Saf, 17, 5, 2, R::None},
        {Dissipator::Saf, 17.01, 5, 2, R::FroudeHigh},
        // USBR III: v1 ≤ 18 m/s, q ≤ 18.6 m²/s.
        {Dissipator::UsbrIII, 8, 18, 18.6, R::None},
        {Dissipator::UsbrIII, 8, 18.01, 2, R::Velocity},
        {Dissipator::UsbrIII, 8, 10, 18.61, R::UnitDischarge},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outOfRange(c.t, c.fr, c.v1, c.q), c.expected)
            << dissipatorName(c.t) << " Fr1 = " << c.fr << " v1 = " << c.v1 << " q = " << c.q;
}

TEST(Dissipators, SafTailwaterAcrossItsThreeRanges) {
    // 1.1 − 5.5²/120 = 0.84792; 0.85 from above 5.5 to 11; 1 − 11.01²/800 =
    // 0.84847; 1 − 17²/800 = 0.63875.
    EXPECT_NEAR(requiredTailwaterRatio(Dissipator::Saf, 1.7), 1.07592, 1e-5);
    EXPECT_NEAR(requiredTailwaterRatio(Dissipator::Saf, 5.5), 0.84792, 1e-5);
    EXPECT_DOUBLE_EQ(requiredTailwaterRatio(Dissipator::Saf, 5.51), 0.85);
    EXPECT_DOUBLE_EQ(requiredTailwaterRatio(Dissipator::Saf, 11), 0.85);
    EXPECT_NEAR(requiredTailwaterRatio(Dissipator::Saf, 11.01), 0.84847, 1e-5);
    EXPECT_NEAR(requiredTailwaterRatio(Dissipator::Saf, 17), 0.63875, 1e-5);
    EXPECT_DOUBLE_EQ(requiredTailwaterRatio(Dissipator::UsbrII, 8), 1.05);
    EXPECT_DOUBLE_EQ(requiredTailwaterRatio(Dissipator::UsbrIV, 3), 1.1);
}

TEST(Dissipators, SafBasinOnAHandCase) {
    // y1 = 0.3 m, Fr1 = 6: y2 = 0.15·(√289 − 1) = 2.4 m; TW = 0.85·2.4 =
    // 2.04 m; L = 4.5·2.4/6^0.76 = 10.8/3.90297 = 2.7671 m; blocks 0.3 m
    // high, 0.225 m wide; floor blocks at L/3 = 0.9224 m; sill 0.07·2.4 =
    // 0.168 m; freeboard 0.8 m.
    const double y2 = belangerDepth(0.3, 6);
    EXPECT_NEAR(y2, 2.4, 1e-12);
    EXPECT_NEAR(requiredTailwaterRatio(Dissipator::Saf, 6) * y2, 2.04, 1e-12);
    const double L = dissipatorLength(Dissipator::Saf, 6, y2);
    EXPECT_NEAR(L, 2.7671, 1e-4);
    const auto e = dissipatorElements(Dissipator::Saf, 0.3, 6, y2, L);
    EXPECT_NEAR(element(e, "chute_block_height"), 0.3, 1e-12);
    EXPECT_NEAR(element(e, "chute_block_width"), 0.225, 1e-12);
    EXPECT_NEAR(element(e, "floor_block_position"), 0.9224, 1e-4);
    EXPECT_NEAR(element(e, "end_sill_height"), 0.168, 1e-12);
    EXPECT_NEAR(element(e, "freeboard"), 0.8, 1e-12);
}

TEST(Dissipators, UsbrBasinsOnAHandCase) {
    // y1 = 0.5 m, Fr1 = 8: y2 = 0.25·(√513 − 1) = 5.41238 m.
    const double y2 = belangerDepth(0.5, 8);
    EXPECT_NEAR(y2, 5.41238, 1e-5);
    // III: L = 2.7·y2 = 14.6134; h3 = 0.5·(0.168·8 + 0.63) = 0.987;
    // h4 = 0.5·(0.0536·8 + 1.04) = 0.7344; baffles at 0.8·y2 = 4.3299.
    const double L3 = dissipatorLength(Dissipator::UsbrIII, 8, y2);
    EXPECT_NEAR(L3, 14.6134, 1e-4);
    const auto e3 = dissipatorElements(Dissipator::UsbrIII, 0.5, 8, y2, L3);
    EXPECT_NEAR(element(e3, "baffle_height"), 0.987, 1e-12);
    EXPECT_NEAR(element(e3, "end_sill_height"), 0.7344, 1e-12);
    EXPECT_NEAR(element(e3, "baffle_position"), 4.3299, 1e-4);
    // II: L = 4.3·y2 = 23.2732; dentated sill 0.2·y2 = 1.0825, teeth
    // 0.15·y2 = 0.8119; TW = 1.05·y2 = 5.6830.
    const double L2 = dissipatorLength(Dissipator::UsbrII, 8, y2);
    EXPECT_NEAR(L2, 23.2732, 1e-4);
    const auto e2 = dissipatorElements(Dissipator::UsbrII, 0.5, 8, y2, L2);
    EXPECT_NEAR(element(e2, "end_sill_height"), 1.0825, 1e-4);
    EXPECT_NEAR(element(e2, "end_sill_tooth_width"), 0.8119, 1e-4);
    // I and IV: L = 6.1·y2 = 33.0155; IV blocks 2·y1 = 1.0.
    EXPECT_NEAR(dissipatorLength(Dissipator::UsbrI, 8, y2), 33.0155, 1e-4);
    EXPECT_NEAR(
        element(dissipatorElements(Dissipator::UsbrIV, 0.5, 3, y2, 1), "deflector_block_height"),
        1.0, 1e-12);
}

TEST(Dissipators, EndSillOnAHandCase) {
    // q = 2 m²/s, E = 3 m, φ = 0.95 give h1 = 0.2887, h2 = 1.5430 (Bélanger);
    // σ = 1.1: the level 1.6973 m. With m = 0.42, α = 1:
    // H = (2/(0.42·4.42866797))^(2/3) = 1.04955; v0 = 2/1.6973 = 1.17837;
    // hp = H − v0²/19.6131 = 0.97876; sill p = 1.6973 − 0.97876 = 0.7185.
    const Contracted c = contractedDepth(2, 3, 0.95, contractedStartQ(2, 3, 0.95), Guard::Guarded);
    ASSERT_TRUE(c.ok());
    EXPECT_NEAR(c.h1, 0.2887, 1e-4);
    const double h2 = belangerDepth(c.h1, inflowFroude(2, c.h1));
    EXPECT_NEAR(h2, 1.5430, 1e-3);
    const SillOverflow s = sillOverflow(2, 1.1 * h2, kSillCoefficient, 1.0);
    EXPECT_NEAR(s.H, 1.04955, 1e-5);
    EXPECT_NEAR(s.v0, 2 / (1.1 * h2), 1e-12);
    EXPECT_NEAR(s.hp, 0.97876, 1e-5);
    EXPECT_NEAR(s.p, 0.7185, 1e-4);
    // Below the sill: E = p + H = 1.768 m over the channel bed, h1' = 0.4074
    // (h1 = 2/(0.95·√(19.6131·(E − h1))) settled), h2' = 1.226 m: with a
    // tailwater of 1.2 m the second jump is repelled.
    const SecondJump j = secondJump(2, s.p + s.H, 0.95);
    ASSERT_TRUE(j.ok);
    EXPECT_NEAR(j.h1, 0.4074, 1e-4);
    EXPECT_NEAR(j.h2, 1.226, 1e-3);
    EXPECT_GT(j.h2, 1.2);
    // No energy head: no jump below the sill, and no fault.
    EXPECT_FALSE(secondJump(2, 0, 0.95).ok);
    EXPECT_FALSE(secondJump(2, 0.05, 0.95).ok);
}

} // namespace
} // namespace brolk::core
