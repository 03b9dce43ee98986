#pragma once
// Steps shared by the pages on computed rating curves (VMK): refusing
// impossible inputs, the discharge series with its tailwater depths, the weir
// (design head and the head of every discharge), the chute end, and the
// ending every page has: the design row, its output fields and the report.

#include "core/chute.h"
#include "core/divergent.h"
#include "core/tailwater.h"
#include "core/weir.h"
#include "pages/run.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brolk::pages {

// One discharge of the series as the run fills it; every number 0 until set.
//
// Three fields mean one thing below a weir and another below a chute, as
// column 2 of the grid and the "hp0" of the report do:
//   field  below a weir (VMK-OV, VMK-DV)          below a chute (VMK-S+M-OV, VMK-S+M-DV)
//   hp0    h_0, energy head over the crest         E, specific energy at the chute end
//   v0     v_0, approach velocity above the weir   v_p, velocity at the chute end
//   phi    φ of the page                           φ_m of the chute end
// E0 is the energy head above the floor of a basin of depth 0 on both.
struct Discharge {
    double Q = 0;
    double hd = 0;
    bool tailwaterOk = false; // the tailwater search found hd

    // Below a weir. A discharge without head is the one marked h0 = −10.
    bool hasHead = false;
    double h = 0; // overflow head

    // Energy head upstream of the basin (column 2, "hp0" of the report): over
    // the crest, h + α·v0²/19.6131, or at the chute end, E = h + α·v_p²/19.6131.
    double hp0 = 0;
    // Velocity of the inflow: the approach velocity v0 or v_p at the chute end.
    double v0 = 0;

    // Below a chute: the flow at its end and its energy.
    bool chuteOk = false;
    double hc = 0;    // flow depth at the chute end
    double Ebar = 0;  // energy head above the jet axis
    double phi = 0;   // velocity coefficient (see above)
    double E0 = 0;    // energy head above the floor of a basin of depth 0
    double delta = 0; // drop term of the jet at d = 0
    // The energy of the flow at the chute end, E in hp0.
    void setEnergy(const core::ChuteEnergy& e) {
        hp0 = e.E;
        Ebar = e.Ebar;
        phi = e.phiM;
        E0 = e.E0;
    }
    core::ChuteEnergy energy() const { return {hp0, Ebar, phi, E0}; }

    // The jump at d = 0 and the basin.
    double b1 = 0; // entry width of the jump
    double h1 = 0;
    double h2 = 0;
    double Fr1 = 0;
    double bh1 = 0; // entry width over h1
    bool hasDepth = false;
    double d = 0;
    double h1d = 0; // the jump at the basin depth d
    double h2d = 0;
    double Ls = 0; // jump length in a divergent basin
    double Lp = 0; // jet length from the můstek

    std::uint8_t marks = 0; // what the row shows instead of numbers (RowMark)
};

// The order in which the weir pages read their fields: the series, the two
// channels, the coefficients and the crest (kWeirReads); then the page's own
// fields; then the contractions n_k1 … n_k5, ζ_1 … ζ_5 (kContractionReads).
inline constexpr In kWeirReads[] = {In::Qmax,
                                    In::ChannelWidth,
                                    In::ChannelSideSlope,
                                    In::ChannelBedRoughness,
                                    In::ChannelSideRoughness,
                                    In::ChannelSlope,
                                    In::Alpha,
                                    In::UpperWidth,
                                    In::UpperSideSlope,
                                    In::CrestAboveUpperBed,
                                    In::CrestHeight,
                                    In::Beta,
                                    In::Phi,
                                    In::Qmin,
                                    In::Qstep};
inline constexpr In kContractionReads[] = {In::Nk1,   In::Nk2,   In::Nk3,   In::Nk4,   In::Nk5,
                                           In::Zeta1, In::Zeta2, In::Zeta3, In::Zeta4, In::Zeta5};
// The chute pages: the series, the coefficients, the můstek, the downstream
// channel, the chute and σ.
inline constexpr In kChuteReads[] = {In::Qmin,
                                     In::Qmax,
                                     In::Qstep,
                                     In::Alpha,
                                     In::Beta,
                                     In::TakeOffAngle,
                                     In::LipHeight,
                                     In::ChannelWidth,
                                     In::ChannelSlope,
                                     In::ChannelSideSlope,
                                     In::ChannelBedRoughness,
                                     In::ChannelSideRoughness,
                                     In::UpperWidth,
                                     In::ChuteSlope,
                                     In::UpperSideSlope,
                                     In::ChuteBedRoughness,
                                     In::ChuteSideRoughness,
                                     In::Sigma};

// The discharge series and the downstream channel.
struct SeriesInputs {
    double qMin = 0, qMax = 0, qStep = 0;
    core::Channel channel;
};
SeriesInputs seriesInputs(const Inputs& v);

// The chute of the pages below a chute with můstek.
struct ChuteInputs {
    double bh = 0, js = 0, mh = 0, nd = 0, ns = 0;
};
ChuteInputs chuteInputs(const Inputs& v);

// Inputs that make the series, the tailwater or the chute search impossible
// (and σ that the divergent search cannot take), then the admission r < 30.
// Writes the message and returns false when the run stops.
struct Admission {
    const ChuteInputs* chute = nullptr; // the chute pages
    bool sigmaBelow100 = false;         // the divergent pages
    double sigma = 0;
};
bool admitSeries(Run& run, const Roles& f, const SeriesInputs& s, const Admission& a);

// The members of the series (repeated additions), the result grid sized to
// one row per discharge, and the tailwater depth of each: columns 0 and 1,
// or "chyba" in column 1 when the search gives up.
std::vector<Discharge> seriesWithTailwater(Run& run, const Roles& f, const SeriesInputs& s);

// The weir of a VMK page.
struct WeirInputs {
    double qMax = 0, alpha = 0, bh = 0, mh = 0, s1 = 0, s = 0, bp = 0, Bp = 0;
    std::array<double, 5> nk{};
    std::array<double, 5> zeta{};
};
WeirInputs weirInputs(const Inputs& v);

// b_h = b_p = B_p and m_h = 0: no side contractions; their ten fields are emptied.
void applyNoContraction(Run& run, const Roles& f, WeirInputs& w);

struct WeirResult {
    double hn = 0;         // design head, 0 when there is none
    core::WeirState state; // as the last head iteration left it
};

// Design head at Q_max with its messages, the base coefficient of the series
// (late reads of the m and t fields), then the head, approach velocity and
// energy head of every discharge in order: column 2 of the grid.
WeirResult weirHeads(Run& run, const Roles& f, const WeirInputs& w, std::vector<Discharge>& series);

// The flow at the chute end of every discharge whose tailwater was found:
// h and v_p, or "chyba" in column 2 when the search gives up.
void chuteEnds(Run& run, const Roles& f, const ChuteInputs& c, core::ChuteSearchForm form,
               std::vector<Discharge>& series);

// The plain basin under every discharge of the series (VMK-OV, VMK-SM-OV).
struct PlainSeries {
    double b = 0;       // basin width
    double alpha = 0;   // kinetic-energy coefficient (critical depth)
    double beta = 0;    // momentum coefficient
    double sigma = 0;   // required submergence
    bool chute = false; // the chute pages' form of the relations (see core::PlainSearchForm)
    // Called with the tried depths (the jet from a můstek), may be empty. The
    // search may leave out depths it skips (core::PlainSearchForm::
    // atDepthSkippable): only the last call may count.
    std::function<void(Discharge&, double d)> atDepth;
};
// The jump of the last discharge as the run leaves it.
struct LastJump {
    double h1 = 0, h2 = 0, hd = 0;
};
// For every discharge in order: the registers take its jump at d = 0; when
// h1 < hk < h2 the basin depth is d = 0 if hd/h2 >= σ, otherwise the depth
// search from E0 and φ of the record (column 5, "chyba" when it gives up).
LastJump plainBasinDepths(Run& run, const Roles& f, std::vector<Discharge>& series,
                          const PlainSeries& form);

// Candidates for the design row.
bool hasJump(const Discharge& x);        // h1 > 0 and h2 > 0
bool hasChuteEnergy(const Discharge& x); // E > 0 and Ē > 0

// The discharge that needs the deepest basin among the candidates, starting
// from d of the first row; ties go to the later row. -1 when none qualifies.
int designRow(const std::vector<Discharge>& series, bool (*candidate)(const Discharge&));

// The outputs every VMK page writes from its design row D: d*, hd, v0, h0,
// Q_n, h1, h2, the message emptied, then TYP_0 (hd_D against h2_last) and
// TYP_1 (hd_last + d* against h2_last).
void writeDesignOutputs(Run& run, const Roles& f, const Discharge& D, double hdLast, double h2Last);

// The report of the page: the header and one line per discharge, then, when
// `design` is a row, "max" and the design line.
void writeVmkReport(Run& run, PageId page, const std::vector<Discharge>& series, int design);

// The run's values behind the grid, for the chart and the sketch.
void plotSeries(Run& run, const std::vector<Discharge>& series, int design, double sigma);

// How a VMK page ends (see closeSeries).
struct SeriesEnd {
    int design = -1;
    bool report = false;
    double hdLast = 0, h2Last = 0;
    std::map<std::string, double> structure;
};
// Calls `body` with every discharge of the series in order and its data row
// (1 …), the run standing at `step` for that discharge (see Run::at).
template <class F>
void forEachDischarge(Run& run, Step step, Run::Deciding deciding, std::vector<Discharge>& series,
                      F body) {
    for (std::size_t k = 0; k < series.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        run.at(step, series[k].Q, row, deciding);
        body(series[k], row);
    }
}

// The control of the basin width at the jump: B_p below a weir, b_h below a
// chute.
const std::string& basinWidthField(const Roles& f);

// A weir page: its fields read (kWeirReads, the page's `own`,
// kContractionReads), the series admitted (σ below 100 on a divergent page),
// the no-contraction rule, the tailwater depths and the weir heads; then
// `basin` sizes the page's basin, unless the admission stopped the run with
// its message.
struct WeirSeries {
    PageId page;
    const Roles& f;
    PageInputs in;
    WeirInputs w;
    std::vector<Discharge> series;
    WeirResult weir;
    // What a weir page shows at its end: the report when the last discharge
    // is not drowned (hd ≤ s), the weir has its design head and width and the
    // last jump both depths; the outputs of the design row D when it exists
    // and the last jump has both depths.
    SeriesEnd end(int D, double h1Last, double h2Last, double hdLast) const;
};
void runWeirPage(Run& run, PageId page, std::span<const In> own, void (*basin)(Run&, WeirSeries&));

// A chute page: its fields read (`before`, kChuteReads, `after`), the series
// admitted with the chute (σ below 100 on a divergent page), the tailwater
// depths and the flow at the chute end; then `basin` sizes the page's basin.
struct ChuteSeries {
    PageId page;
    const Roles& f;
    PageInputs in;
    ChuteInputs chute;
    std::vector<Discharge> series;
};
void runChutePage(Run& run, PageId page, std::span<const In> before, std::span<const In> after,
                  core::ChuteSearchForm form, void (*basin)(Run&, ChuteSeries&));

// A depth of a divergent search in column 5 (emptied when the search found
// none), kept with its discharge. Returns whether a depth was found.
bool recordDivergentDepth(Run& run, const Roles& f, int row, Discharge& x,
                          const core::DivergentDepth& r);

// The end every VMK page has: the values behind the grid for the chart and
// the section with the page's structure, the report when `report`, and the
// output fields of the design row (−1: none) with the jump kinds taken
// against the last discharge. Returns the design discharge, nullptr when the
// page writes no outputs.
const Discharge* closeSeries(Run& run, PageId page, std::vector<Discharge>& series, double sigma,
                             const SeriesEnd& end);

// K and L_v of a plain basin from the jump the last search left (and, below a
// můstek, the jet last computed), in the output fields and the chart.
void writePlainLength(Run& run, const Roles& f, int design, double h1Last, double h2Last,
                      std::optional<double> jet = std::nullopt);

} // namespace brolk::pages
