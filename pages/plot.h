#pragma once
// The numbers behind a run's results, at full precision, for the design
// chart and the basin sketch. A run fills them from the values it computed;
// nothing here is read back from a grid text.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brolk::pages {

// A value of a row that the run may not have obtained. Absent is kept as a
// NaN, which no run produces (its arithmetic refuses non-finite results), so
// a row of ten such values takes 80 bytes instead of 160: a ZMK table has up
// to a million rows.
class Measured {
  public:
    Measured() = default;
    Measured(double v) : v_(v) {}
    Measured(std::nullopt_t) {}
    Measured(const std::optional<double>& v) : v_(v ? *v : kAbsent) {}
    operator std::optional<double>() const {
        return has_value() ? std::optional<double>(v_) : std::nullopt;
    }
    bool has_value() const { return !std::isnan(v_); }
    explicit operator bool() const { return has_value(); }
    double operator*() const { return v_; }
    void reset() { v_ = kAbsent; }

  private:
    static constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
    double v_ = kAbsent;
};

// One discharge of a VMK series or one computed row of a ZMK table. A value
// the run did not obtain for the row (a "chyba", "h2<hk", no basin depth) is
// absent, so that a chart leaves a gap there.
struct PlotRow {
    int row = 0; // data row of the result grid (1 …)
    // What the run wrote instead of numbers in the row (bits of RowMark).
    std::uint8_t marks = 0;
    double Q = 0;      // discharge, m³/s
    Measured hd;       // tailwater depth over the channel bed
    Measured h1;       // contracted depth at d = 0
    Measured h2;       // second depth at d = 0
    Measured required; // σ·h2: the depth the tailwater must exceed
    Measured d;        // basin depth found by the search
    Measured h1d;      // h1 and h2 of the jump at the basin depth d
    Measured h2d;
    Measured Lv; // basin length (jump and, below a můstek, jet)
    Measured Lp; // jet length from the můstek
    Measured h0; // energy head over the crest / at the chute end
    // The jump entry at d = 0: its width b1 (the basin width, or below a
    // můstek on a divergent page the width where the jet lands), and on the
    // divergent pages the Fr1 = α·q1²/(g·h1³) and b1/h1 the page shows.
    Measured b1;
    Measured Fr1;
    Measured bh1;
    // Below a chute: velocity and depth of the flow at the chute end.
    Measured vp;
    Measured hc;
    // The inflow as the jump's contracted depth sees it: the energy head
    // above the floor of a basin of depth 0 and the velocity coefficient (φ of
    // the page, φ_m below a chute), for the basin alternatives.
    Measured E0;
    Measured phi;

    bool marked(std::uint8_t m) const { return (marks & m) != 0; }
};

// What a row shows instead of a number, as PlotRow::marks bits.
namespace RowMark {
inline constexpr std::uint8_t Failed = 1;          // "chyba" in a cell of the row
inline constexpr std::uint8_t BelowCritical = 2;   // "h2<hk": no jump
inline constexpr std::uint8_t SearchAbandoned = 4; // the basin-depth search gave no depth
} // namespace RowMark

// The structure of a page, for the section sketch. Keys (metres or radians):
// "s1" crest above the upper bed, "s" crest above the downstream bed, "p"
// můstek height, "nu" take-off angle, "b" basin width, "eps" widening angle.
// Only the keys that the page has are present.
struct Plot {
    bool valid = false; // the run got as far as computing rows
    double sigma = 0;
    std::vector<PlotRow> rows;
    int design = -1; // index into rows of the governing (design) discharge, -1 none
    std::map<std::string, double> structure;
    // Plain VMK pages: the jump whose K and L_v the output fields show (that
    // of the last discharge as its search left it).
    Measured lengthH1;
    Measured lengthH2;
};

} // namespace brolk::pages
