#pragma once
// The numbers behind a run's results, at full precision, for the design
// chart and the basin sketch. A run fills them from the values it computed;
// nothing here is read back from a grid text.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brolk::pages {

// One discharge of a VMK series or one computed row of a ZMK table. A value
// the run did not obtain for the row (a "chyba", "h2<hk", no basin depth) is
// absent, so that a chart leaves a gap there.
struct PlotRow {
    int row = 0;                    // data row of the result grid (1 …)
    double Q = 0;                   // discharge, m³/s
    std::optional<double> hd;       // tailwater depth over the channel bed
    std::optional<double> h1;       // contracted depth at d = 0
    std::optional<double> h2;       // second depth at d = 0
    std::optional<double> required; // σ·h2: the depth the tailwater must exceed
    std::optional<double> d;        // basin depth found by the search
    std::optional<double> h1d;      // h1 and h2 of the jump at the basin depth d
    std::optional<double> h2d;
    std::optional<double> Lv; // basin length (jump and, below a můstek, jet)
    std::optional<double> Lp; // jet length from the můstek
    std::optional<double> h0; // energy head over the crest / at the chute end
};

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
};

} // namespace brolk::pages
