#pragma once
// Stilling basins other than the plain deepened one: the USBR basins I–IV
// (Peterka, Hydraulic Design of Stilling Basins and Energy Dissipators, USBR
// Engineering Monograph No. 25, 1958/1984; as restated in FHWA HEC-14,
// Hydraulic Design of Energy Dissipators for Culverts and Channels, 3rd ed.
// 2006, chapter 8), the SAF basin (Blaisdell, The SAF Stilling Basin, USDA
// SCS-TP-79, 1949), the basin with an end sill and the basin both deepened
// and closed by a sill. Pure relations of the inflow at the basin entry:
// depth y1, unit discharge q, Froude number Fr1 = v1/√(g·y1), the sequent
// depth y2 by Bélanger.
//
// Where the source gives a chart (the length curves of EM 25), the relation
// is the value its text and the HEC-14 restatement give for the range the
// program admits; the manual says which relations were checked against the
// original and which are taken as quoted.

#include <string>
#include <vector>

namespace brolk::core {

// Fr1 = v1/√(g·y1) with v1 = q/y1.
double inflowFroude(double q, double y1);
// Bélanger's sequent depth of a rectangular jump: y2 = y1/2·(√(1 + 8·Fr1²) − 1).
double belangerDepth(double y1, double fr1);

enum class Dissipator { UsbrI, UsbrII, UsbrIII, UsbrIV, Saf };
inline constexpr Dissipator kDissipators[] = {Dissipator::UsbrI, Dissipator::UsbrII,
                                              Dissipator::UsbrIII, Dissipator::UsbrIV,
                                              Dissipator::Saf};

// "USBR I", "USBR II", …, "SAF".
const char* dissipatorName(Dissipator t);
// The key in the JSON output: "usbr_i", …, "saf".
const char* dissipatorKey(Dissipator t);

// Where a basin type may be used: Fr1 in [frMin, frMax] (frMax excluded for
// USBR IV, whose range ends where USBR II and III begin), v1 and q at most
// the limits (0: no limit).
struct DissipatorRange {
    double frMin = 0;
    double frMax = 0; // 0: no upper limit
    bool frMaxIncluded = true;
    double v1Max = 0;
    double qMax = 0;
};
DissipatorRange dissipatorRange(Dissipator t);

// Why a type does not apply to an inflow; None when it applies.
enum class OutOfRange { None, FroudeLow, FroudeHigh, Velocity, UnitDischarge };
OutOfRange outOfRange(Dissipator t, double fr1, double v1, double q);

// The tailwater depth above the basin floor the type needs: a factor of y2
// (USBR I and III 1.0, II 1.05, IV 1.1; SAF 1.1 − Fr1²/120 up to Fr1 = 5.5,
// 0.85 up to 11, 1 − Fr1²/800 above).
double requiredTailwaterRatio(Dissipator t, double fr1);

// Length of the basin floor: USBR I and IV 6.1·y2, II 4.3·y2, III 2.7·y2;
// SAF 4.5·y2/Fr1^0.76.
double dissipatorLength(Dissipator t, double fr1, double y2);

// A dimension of a basin element, for the tables and the section.
struct Element {
    std::string key;   // JSON key: "chute_block_height"
    std::string label; // Czech: "výška skluzových zubů"
    double value = 0;  // m
};

// The elements of a type for the inflow y1, Fr1, y2 and the basin length L
// (positions measured from where the jump begins: the toe of the weir, or
// below a můstek where the jet lands).
std::vector<Element> dissipatorElements(Dissipator t, double y1, double fr1, double y2, double L);

// ---- Basin closed by an end sill -----------------------------------------

// Discharge coefficient of the end sill (a short sill with a rounded crest)
// in q = m·√(2g)·H^(3/2).
inline constexpr double kSillCoefficient = 0.42;

// The flow over the sill when the water in the basin stands `level` above
// the basin floor: H = (q/(m·√(2g)))^(2/3) from the weir relation, the
// approach velocity v0 = q/level, the head over the crest
// hp = H − α·v0²/(2g), and the sill height p = level − hp that holds that
// level.
struct SillOverflow {
    double H = 0;
    double v0 = 0;
    double hp = 0;
    double p = 0;
};
SillOverflow sillOverflow(double q, double level, double m, double alpha);

// Below the sill: the contracted depth from the energy head `E` above the
// downstream bed (the sill's height above that bed plus H) with the velocity
// coefficient φ, and its conjugate depth by Bélanger. ok false when the
// contracted depth does not settle (the energy head is too small) or leaves
// the range of the numbers.
struct SecondJump {
    bool ok = false;
    double h1 = 0;
    double h2 = 0;
};
SecondJump secondJump(double q, double E, double phi);

} // namespace brolk::core
