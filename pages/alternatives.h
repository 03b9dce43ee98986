#pragma once
// Basin alternatives beside a page's own design: for the inflow that the
// run computed at every discharge or table row, the USBR basins I–IV, the
// SAF basin, the basin closed by an end sill and the basin both deepened and
// closed by a sill, each designed over all rows and governed by the row that
// needs the most. A pure step after the run, like the design checks: it
// changes nothing the run wrote.

#include "core/dissipators.h"
#include "pages/engine.h"
#include "pages/state.h"

#include <optional>
#include <string>
#include <vector>

namespace brolk::pages {

enum class AlternativeKind { Page, UsbrI, UsbrII, UsbrIII, UsbrIV, Saf, Sill, Combined };

struct Alternative {
    AlternativeKind kind = AlternativeKind::Page;
    std::string key; // "page", "usbr_i", …, "saf", "sill", "combined"
    std::string name; // "vypočtený vývar", "USBR I", …, "vývar s prahem", "kombinovaný vývar"
    bool applies = false;
    std::string reason; // why not, Czech; "" when it applies
    // The row that governs (needs the most), -1 when none: index into the
    // run's plot rows, and its discharge.
    int governing = -1;
    std::optional<double> qGoverning;
    // Tailwater the type needs above the basin floor at the governing row
    // (below a sill: the second jump's sequent depth above the channel bed).
    std::optional<double> tailwaterRequired;
    std::optional<double> d;      // floor below the downstream channel bed
    std::optional<double> length; // basin length (from where the jump begins)
    std::vector<core::Element> elements;
    std::optional<double> floorArea;  // L·b
    std::optional<double> excavation; // d·L·b
    bool recommended = false;
    // The jump at the governing row on the designed floor, for the section.
    double y1 = 0, y2 = 0, fr1 = 0, hd = 0, width = 0;
    double sill = 0;     // sill height above the basin floor (sill basins)
    double sillHead = 0; // water level over the sill crest (sill basins)
};

struct Alternatives {
    bool valid = false;             // the run gave at least one row with an inflow to design for
    std::vector<Alternative> types; // the page's own design first
    int recommended = -1;           // index into types
    std::string recommendation;     // Czech: what is recommended and why, or why nothing
    std::size_t rowsUsed = 0;       // rows with an inflow
    std::size_t rowsSkipped = 0;    // rows the run computed no inflow for
};

// The alternatives for a run of `page` on `inputs` (the state the run read).
Alternatives designAlternatives(PageId page, const State& inputs, const RunResult& run,
                                char separator);
// The same from the run's plot and the kinetic-energy coefficient α of the
// page (for the flow over a sill): what a window computes beside its run.
Alternatives designAlternatives(const Plot& plot, double alpha, char separator);
// α of the page as its field reads (1 when it does not read as a positive
// number).
double alternativesAlpha(PageId page, const State& inputs, char separator);

// "ano"/"ne" and the one-line texts the table, the report and brolk-cli show.
std::string elementsText(const Alternative& a, char separator);

} // namespace brolk::pages
