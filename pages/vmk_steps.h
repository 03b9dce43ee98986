#pragma once
// Steps shared by the pages on computed rating curves: refusing impossible
// inputs, the discharge series with its tailwater depths, the weir (design
// head and the head of every discharge) and the choice of the design row.

#include "core/tailwater.h"
#include "core/weir.h"
#include "pages/run.h"

#include <array>
#include <string>
#include <vector>

namespace brolk::pages {

// One discharge of the series as the run fills it; every number 0 until set.
struct Discharge {
    double Q = 0;
    double hd = 0;
    bool tailwaterOk = false; // the tailwater search found hd
    bool hasHead = false;     // the weir gave this discharge a head
    double h = 0;             // overflow head
    double h0 = 0;            // energy head over the crest, h + α·v0²/19.6131
    double v0 = 0;            // approach velocity
    double h1 = 0;            // contracted depth at d = 0
    double h2 = 0;            // second depth at d = 0
    double d = 0;             // basin depth
};

// Inputs that make the series or the tailwater search impossible, then the
// admission r < 30. Writes the message and returns false when the run stops.
bool admitSeries(Run& run, const std::string& messageField, double qMin, double qMax, double qStep,
                 double slope);

// The members of the series (repeated additions), the result grid sized to
// one row per discharge, and the tailwater depth of each: columns 0 and 1,
// or "chyba" in column 1 when the search gives up.
std::vector<Discharge> seriesWithTailwater(Run& run, const std::string& grid, double qMin,
                                           double qMax, double qStep, const core::Channel& channel);

// The weir of a VMK page.
struct WeirInputs {
    std::string radioGroup;              // RadioGroup1 / RadioGroup2
    std::string mField;                  // Edit72 / Edit74: given m
    std::string tField;                  // Edit73 / Edit75: crest thickness
    std::string hnField;                 // Edit71 / Edit88
    std::string messageField;            // Edit182 / Edit183
    std::array<std::string, 5> nkFields; // numbers of contractions
    std::array<std::string, 5> zetaFields;
    double qMax = 0, alpha = 0, bh = 0, mh = 0, s1 = 0, s = 0, bp = 0, Bp = 0;
    std::array<double, 5> nk{};
    std::array<double, 5> zeta{};
};

// b_h = b_p = B_p and m_h = 0: no side contractions; their ten fields are emptied.
void applyNoContraction(Run& run, WeirInputs& w);

struct WeirResult {
    double hn = 0;         // design head, 0 when there is none
    core::WeirState state; // as the last head iteration left it
};

// Design head at Q_max with its messages, the base coefficient of the series
// (late reads of the m and t fields), then the head, approach velocity and
// energy head of every discharge in order: column 2 of the grid.
WeirResult weirHeads(Run& run, const std::string& grid, const WeirInputs& w,
                     std::vector<Discharge>& series);

// The discharge that needs the deepest basin among the rows with h1 > 0 and
// h2 > 0, starting from d of the first row; ties go to the later row.
// -1 when no row qualifies.
int designRow(const std::vector<Discharge>& series);

} // namespace brolk::pages
