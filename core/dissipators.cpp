#include "core/dissipators.h"

#include "core/jump.h"
#include "core/numbers.h"

#include <cmath>

namespace brolk::core {

double inflowFroude(double q, double y1) {
    // HEC-14 eq. 8.1: Fr1 = V1/√(g·y1).
    const double v1 = q / y1;
    return v1 / std::sqrt(kG * y1);
}

double belangerDepth(double y1, double fr1) {
    // Bélanger's relation of the rectangular jump, on which EM 25 and
    // HEC-14 chapter 8 base their basins: y2/y1 = ½·(√(1 + 8·Fr1²) − 1).
    return y1 / 2 * (std::sqrt(1 + 8 * fr1 * fr1) - 1);
}

const char* dissipatorName(Dissipator t) {
    switch (t) {
    case Dissipator::UsbrI:
        return "USBR I";
    case Dissipator::UsbrII:
        return "USBR II";
    case Dissipator::UsbrIII:
        return "USBR III";
    case Dissipator::UsbrIV:
        return "USBR IV";
    case Dissipator::Saf:
        return "SAF";
    }
    return "";
}

const char* dissipatorKey(Dissipator t) {
    switch (t) {
    case Dissipator::UsbrI:
        return "usbr_i";
    case Dissipator::UsbrII:
        return "usbr_ii";
    case Dissipator::UsbrIII:
        return "usbr_iii";
    case Dissipator::UsbrIV:
        return "usbr_iv";
    case Dissipator::Saf:
        return "saf";
    }
    return "";
}

DissipatorRange dissipatorRange(Dissipator t) {
    switch (t) {
    case Dissipator::UsbrI:
        // EM 25, Basin I: the length chart covers the steady jump,
        // 4.5 ≤ Fr1 ≤ 13, where L ≈ 6.1·y2.
        return {.frMin = 4.5, .frMax = 13};
    case Dissipator::UsbrII:
        // EM 25, Basin II: Fr1 ≥ 4.5, for the high velocities where baffle
        // blocks would be damaged; no upper limit of v1 or q.
        return {.frMin = 4.5};
    case Dissipator::UsbrIII:
        // HEC-14 table 8.1 as quoted: 4.5 ≤ Fr1 ≤ 17, V1 ≤ 18 m/s,
        // q ≤ 18.6 m²/s (EM 25: 60 ft/s and 200 ft³/s per foot).
        return {.frMin = 4.5, .frMax = 17, .v1Max = 18, .qMax = 18.6};
    case Dissipator::UsbrIV:
        // EM 25, Basin IV: the oscillating jump, 2.5 ≤ Fr1 < 4.5.
        return {.frMin = 2.5, .frMax = 4.5, .frMaxIncluded = false};
    case Dissipator::Saf:
        // Blaisdell (SCS-TP-79) and HEC-14 table 8.1 as quoted: 1.7 ≤ Fr1 ≤ 17.
        return {.frMin = 1.7, .frMax = 17};
    }
    return {};
}

OutOfRange outOfRange(Dissipator t, double fr1, double v1, double q) {
    const DissipatorRange r = dissipatorRange(t);
    if (!(fr1 >= r.frMin))
        return OutOfRange::FroudeLow;
    if (r.frMax > 0 && (r.frMaxIncluded ? !(fr1 <= r.frMax) : !(fr1 < r.frMax)))
        return OutOfRange::FroudeHigh;
    if (r.v1Max > 0 && !(v1 <= r.v1Max))
        return OutOfRange::Velocity;
    if (r.qMax > 0 && !(q <= r.qMax))
        return OutOfRange::UnitDischarge;
    return OutOfRange::None;
}

double requiredTailwaterRatio(Dissipator t, double fr1) {
    switch (t) {
    case Dissipator::UsbrI:
    case Dissipator::UsbrIII:
        // EM 25, Basins I and III: tailwater at the sequent depth.
        return 1.0;
    case Dissipator::UsbrII:
        // EM 25, Basin II: the sequent depth with a margin of 5 %.
        return 1.05;
    case Dissipator::UsbrIV:
        // EM 25, Basin IV: 5 to 10 % above the sequent depth; the upper value.
        return 1.1;
    case Dissipator::Saf:
        // SAF basin (Blaisdell, "Tailwater depth"), as quoted: y2'/y2 =
        // 1.1 − Fr1²/120 for 1.7 ≤ Fr1 ≤ 5.5, 0.85 for 5.5 < Fr1 ≤ 11,
        // 1 − Fr1²/800 for 11 < Fr1 ≤ 17.
        if (fr1 <= 5.5)
            return 1.1 - fr1 * fr1 / 120;
        if (fr1 <= 11)
            return 0.85;
        return 1 - fr1 * fr1 / 800;
    }
    return 1.0;
}

double dissipatorLength(Dissipator t, double fr1, double y2) {
    switch (t) {
    case Dissipator::UsbrI:
    case Dissipator::UsbrIV:
        // EM 25, length chart of Basin I (also for Basin IV), as quoted:
        // L ≈ 6.1·y2.
        return 6.1 * y2;
    case Dissipator::UsbrII:
        // EM 25, length chart of Basin II, as quoted: L ≈ 4.3·y2.
        return 4.3 * y2;
    case Dissipator::UsbrIII:
        // EM 25, length chart of Basin III, as quoted: L ≈ 2.7·y2.
        return 2.7 * y2;
    case Dissipator::Saf:
        // SAF basin (Blaisdell, "Length of basin"), as quoted:
        // LB = 4.5·y2/Fr1^0.76.
        return 4.5 * y2 / std::pow(fr1, 0.76);
    }
    return 0;
}

std::vector<Element> dissipatorElements(Dissipator t, double y1, double fr1, double y2, double L) {
    switch (t) {
    case Dissipator::UsbrI:
        return {};
    case Dissipator::UsbrII:
        // EM 25, Basin II, as quoted: chute blocks y1 high, wide and apart; dentated end
        // sill 0.2·y2 high with teeth and gaps 0.15·y2 wide.
        return {{"chute_block_height", "výška skluzových zubů", y1},
                {"chute_block_width", "šířka a rozestup skluzových zubů", y1},
                {"end_sill_height", "výška zubatého koncového prahu", 0.2 * y2},
                {"end_sill_tooth_width", "šířka a rozestup zubů prahu", 0.15 * y2},
                {"end_sill_position", "poloha prahu od začátku skoku", L}};
    case Dissipator::UsbrIII:
        // EM 25, Basin III, as quoted: baffle blocks
        // h3 = y1·(0.168·Fr1 + 0.63) at 0.8·y2 from the chute blocks, end
        // sill h4 = y1·(0.0536·Fr1 + 1.04).
        return {{"chute_block_height", "výška skluzových zubů", y1},
                {"chute_block_width", "šířka a rozestup skluzových zubů", y1},
                {"baffle_height", "výška rozrážečů h₃", y1 * (0.168 * fr1 + 0.63)},
                {"baffle_position", "poloha rozrážečů od začátku skoku", 0.8 * y2},
                {"end_sill_height", "výška koncového prahu h₄", y1 * (0.0536 * fr1 + 1.04)},
                {"end_sill_position", "poloha prahu od začátku skoku", L}};
    case Dissipator::UsbrIV:
        // EM 25, Basin IV: deflector blocks 2·y1 high.
        return {{"deflector_block_height", "výška usměrňovacích zubů", 2 * y1},
                {"end_sill_position", "poloha prahu od začátku skoku", L}};
    case Dissipator::Saf:
        // SAF basin (Blaisdell, "Chute blocks", "Floor blocks", "End sill",
        // "Sidewall height"), as quoted: chute and floor blocks
        // y1 high, 0.75·y1 wide and apart, the floor blocks at L/3; end sill
        // 0.07·y2; side walls y2/3 above the tailwater.
        return {{"chute_block_height", "výška skluzových zubů", y1},
                {"chute_block_width", "šířka a rozestup skluzových zubů", 0.75 * y1},
                {"floor_block_height", "výška zubů ve dně", y1},
                {"floor_block_width", "šířka a rozestup zubů ve dně", 0.75 * y1},
                {"floor_block_position", "poloha zubů ve dně od začátku skoku", L / 3},
                {"end_sill_height", "výška koncového prahu", 0.07 * y2},
                {"end_sill_position", "poloha prahu od začátku skoku", L},
                {"freeboard", "převýšení zdí nad dolní vodou", y2 / 3}};
    }
    return {};
}

SillOverflow sillOverflow(double q, double level, double m, double alpha) {
    SillOverflow s;
    // q = m·√(2g)·H^(3/2), H the energy head over the crest.
    s.H = std::pow(q / (m * 4.42866797), 2.0 / 3.0);
    s.v0 = q / level;
    s.hp = s.H - alpha * s.v0 * s.v0 / k2G;
    s.p = level - s.hp;
    return s;
}

SecondJump secondJump(double q, double E, double phi) {
    SecondJump j;
    if (!(E > 0) || !(q > 0) || !(phi > 0))
        return j;
    try {
        const Contracted c =
            contractedDepth(q, E, phi, contractedStartQ(q, E, phi), Guard::Guarded);
        if (!c.ok() || !(c.h1 > 0))
            return j;
        j.h1 = c.h1;
    } catch (const CalcError&) {
        return j; // beyond the range of the numbers: no jump to show
    }
    j.h2 = belangerDepth(j.h1, inflowFroude(q, j.h1));
    j.ok = std::isfinite(j.h2) && j.h2 > 0;
    return j;
}

} // namespace brolk::core
