/*
 * The shared steps of the VMK pages: admitting the discharge series, building it with tailwater
 * depths, weir heads or the flow at the chute end, the plain basin depths, choosing the design
 * row, and closing with plot, report and output fields. runWeirPage and runChutePage read the
 * inputs, refuse a bad series through admitSeries, build the series and then hand it to a page's
 * own basin function, which ends by calling closeSeries. Each Discharge carries its row's values
 * from step to step, and discharge k is row k + 1 of the result grid, whose columns 0 to 5 hold Q,
 * h_d, the head, h1, h2 and d. closeSeries fills the plot first, writes the report only when
 * SeriesEnd::report holds, and writes the design outputs only for a design index of 0 or more.
 */
#include "pages/vmk_steps.h"

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/messages.h"
#include "pages/registry.h"

namespace brolk::pages {

using namespace core;

// The checks run in a fixed order and the first that fails sets the message and ends the
// admission, so a step of 0 together with Q_min of −1 reports the step.
bool admitSeries(Run& run, const Roles& f, const SeriesInputs& s, const Admission& a) {
    // A step of 0 or below never reaches Q_max, a discharge of 0 or below has
    // no normal depth, a channel without slope or with a roughness that is
    // not positive carries nothing or a meaningless discharge.
    // The message names the control it is about, for the checks.
    auto refuse = [&](const char* text, const std::string& about) {
        run.setField(f.message, text);
        run.result().messageControl = about;
        return false;
    };
    if (s.qStep <= 0)
        return refuse(kMsgStepNotPositive, f.qp);
    // When both discharges are not positive, the control named is the one for Q_min.
    if (s.qMin <= 0 || s.qMax <= 0)
        return refuse(kMsgDischargesNotPositive, s.qMin <= 0 ? f.qmin : f.qmax);
    if (s.channel.J <= 0)
        return refuse(kMsgChannelSlopeNotPositive, f.jd);
    if (s.channel.nBottom <= 0 || s.channel.nSide <= 0)
        return refuse(kMsgChannelRoughnessNotPositive, s.channel.nBottom <= 0 ? f.nd : f.ns);
    if (a.chute && a.chute->js <= 0)
        return refuse(kMsgChuteSlopeNotPositive, f.js);
    if (a.chute && (a.chute->nd <= 0 || a.chute->ns <= 0))
        return refuse(kMsgChuteRoughnessNotPositive, a.chute->nd <= 0 ? f.ndS : f.nsS);
    // The ratio 100 marks an abandoned divergent search.
    if (a.sigmaBelow100 && !(a.sigma < 100))
        return refuse(kMsgSigmaTooLarge, f.sigma);
    // The ratio is computed only after every positivity check has passed, so it never sees a step,
    // Q_min or Q_max of 0 or below.
    const double r = seriesRatio(s.qMin, s.qMax, s.qStep);
    if (!seriesAdmitted(r))
        return refuse(kMsgSeriesStepTooLarge, f.qp);
    return true;
}

// Builds one Discharge per member of the series and sizes the grid to one row more than the
// series. A row whose tailwater depth cannot be found gets "chyba" in column 1 and keeps
// tailwaterOk unset, which makes the weir and chute steps skip it.
std::vector<Discharge> seriesWithTailwater(Run& run, const Roles& f, const SeriesInputs& s) {
    run.at(Step::Series, {&f.qp});
    const auto members = dischargeSeries(s.qMin, s.qMax, s.qStep);
    if (!members)
        throw RunStop(codeError(RunCode::SeriesDoesNotGrow));
    std::vector<Discharge> series(members->size());
    run.setRowCount(f.resultGrid, static_cast<int>(series.size()) + 1);
    for (std::size_t k = 0; k < series.size(); ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        x.Q = (*members)[k];
        run.at(Step::Tailwater, x.Q, row);
        const auto hd = tailwaterDepth(s.channel, x.Q);
        run.setCell(f.resultGrid, 0, row, run.f1(x.Q));
        if (!hd) {
            run.setWord(f.resultGrid, 1, row, "chyba", x, RowMark::Failed);
            continue;
        }
        x.hd = *hd;
        x.tailwaterOk = true;
        run.setCell(f.resultGrid, 1, row, run.f2(x.hd));
    }
    return series;
}

// Returns a fresh value on each call; runWeirPage and runChutePage call it twice, once to admit
// and once to build the series.
SeriesInputs seriesInputs(const Inputs& v) {
    SeriesInputs s;
    s.qMin = v[In::Qmin];
    s.qMax = v[In::Qmax];
    s.qStep = v[In::Qstep];
    s.channel.b = v[In::ChannelWidth];
    s.channel.m = v[In::ChannelSideSlope];
    s.channel.nBottom = v[In::ChannelBedRoughness];
    s.channel.nSide = v[In::ChannelSideRoughness];
    s.channel.J = v[In::ChannelSlope];
    return s;
}

WeirInputs weirInputs(const Inputs& v) {
    WeirInputs w;
    w.qMax = v[In::Qmax];
    w.alpha = v[In::Alpha];
    w.bh = v[In::UpperWidth];
    w.mh = v[In::UpperSideSlope];
    w.s1 = v[In::CrestAboveUpperBed];
    w.s = v[In::CrestHeight];
    w.bp = v[In::ClearWidth];
    w.Bp = v[In::StructureWidth];
    // The five coefficients are read from enumerators counted up from Nk1 and from Zeta1, so they
    // depend on those five enumerators following each other.
    for (std::size_t i = 0; i < 5; ++i) {
        w.nk[i] = v[static_cast<In>(static_cast<int>(In::Nk1) + static_cast<int>(i))];
        w.zeta[i] = v[static_cast<In>(static_cast<int>(In::Zeta1) + static_cast<int>(i))];
    }
    return w;
}

ChuteInputs chuteInputs(const Inputs& v) {
    ChuteInputs c;
    c.bh = v[In::UpperWidth];
    c.js = v[In::ChuteSlope];
    c.mh = v[In::UpperSideSlope];
    c.nd = v[In::ChuteBedRoughness];
    c.ns = v[In::ChuteSideRoughness];
    return c;
}

// Must run before weirHeads: zeroing the coefficients makes contractionSum work with zero
// contractions, and the matching fields are blanked so the page does not show values the run
// ignored.
void applyNoContraction(Run& run, const Roles& f, WeirInputs& w) {
    if (!noContraction(w.bh, w.bp, w.Bp, w.mh))
        return;
    w.nk.fill(0);
    w.zeta.fill(0);
    for (const std::string& name : f.nk)
        run.setField(name, "");
    for (const std::string& name : f.zeta)
        run.setField(name, "");
}

// The design head at Q_max comes first, because its hn, H and b0 start the heads of the series.
// Each weirHead call starts from the state the previous discharge left, so the order of the series
// matters, and a skipped or failed row leaves that state unchanged.
WeirResult weirHeads(Run& run, const Roles& f, const WeirInputs& w,
                     std::vector<Discharge>& series) {
    WeirResult res;
    const auto method = static_cast<CoefficientMethod>(run.radio(f.method));
    const double sum = contractionSum(w.nk.data(), w.zeta.data());

    // Design head at Q_max.
    run.at(Step::DesignHead, w.qMax, -1, {&f.clearWidth});
    const double mGiven = method == CoefficientMethod::Given ? run.required(f.mGiven) : 0.0;
    const DesignHead dh =
        designHead(w.qMax, w.bp, sum, designBaseCoefficient(method, mGiven), w.alpha, w.s1);
    // A failed design head only sets a message and the run goes on; with hn of 0 or below every
    // discharge is then skipped below.
    if (dh.status == DesignStatus::Contractions) {
        run.setField(f.message, kMsgContractions);
        run.result().messageControl = f.clearWidth;
    } else if (dh.status == DesignStatus::NoHead) {
        run.setField(f.message, kMsgNoDesignHead);
        run.result().messageControl = f.clearWidth;
    }
    res.hn = dh.hn;
    if (res.hn > 0)
        run.setField(f.hn, run.f3(res.hn));

    // Base coefficient of the series.
    run.at(Step::WeirCoefficient, {&f.thickness});
    WeirParams p;
    p.method = method;
    p.hn = res.hn;
    p.alpha = w.alpha;
    p.s1 = w.s1;
    p.bp = w.bp;
    p.sigmaSum = sum;
    // The base coefficient is the typed m for Given, 0.3739·(hn/t)^−0.156 for CrestHead, and the
    // method's own value otherwise. For example, hn/t = 2 gives 0.3739 · 0.8975 ≈ 0.336.
    if (method == CoefficientMethod::Given) {
        p.m0 = run.required(f.mGiven);
    } else if (method == CoefficientMethod::CrestHead) {
        p.t = run.required(f.thickness);
        p.m0 = chk(0.3739 * fpow(fdiv(res.hn, p.t), -0.156));
    } else {
        p.m0 = designBaseCoefficient(method, 0.0);
    }

    // Heads, carrying the iteration state from discharge to discharge.
    res.state.H = dh.H;
    res.state.b0 = dh.b0;
    for (std::size_t k = 0; k < series.size(); ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        // A row gets no head when its tailwater failed, when its tailwater depth exceeds the crest
        // height s, or when the design step gave no usable b0 or hn.
        if (!x.tailwaterOk || x.hd > w.s || res.state.b0 <= 0 || res.hn <= 0)
            continue;
        run.at(Step::Head, x.Q, row, {&f.clearWidth});
        const auto h = weirHead(res.state, p, x.Q);
        if (!h) {
            run.setWord(f.resultGrid, 2, row, "chyba", x, RowMark::Failed);
            continue;
        }
        x.hasHead = true;
        x.h = *h;
        x.v0 = approachVelocity(x.Q, x.h, w.s1, w.bh, w.mh);
        // The head with the approach velocity added: h = 0.5, α = 1.1 and v0 = 1 give 0.5 +
        // 1.1/19.6131 ≈ 0.556.
        x.hp0 = chk(x.h + fdiv(chk(w.alpha * chk(x.v0 * x.v0)), 19.6131));
        run.setCell(f.resultGrid, 2, row, run.f2(x.hp0));
    }
    return res;
}

// For each row that has a tailwater depth, stores the depth and velocity at the chute end in hc
// and v0. A failure writes "chyba" in column 2 and leaves chuteOk unset, which the basin functions
// test.
void chuteEnds(Run& run, const Roles& f, const ChuteInputs& c, ChuteSearchForm form,
               std::vector<Discharge>& series) {
    for (std::size_t k = 0; k < series.size(); ++k) {
        Discharge& x = series[k];
        if (!x.tailwaterOk)
            continue;
        run.at(Step::ChuteEnd, x.Q, static_cast<int>(k) + 1, {&f.bh});
        const auto end = chuteEndFlow(x.Q, c.bh, c.js, c.mh, c.nd, c.ns, form);
        if (!end) {
            run.setWord(f.resultGrid, 2, static_cast<int>(k) + 1, "chyba", x, RowMark::Failed);
            continue;
        }
        x.chuteOk = true;
        x.hc = end->h;
        x.v0 = end->vp;
    }
}

// Searches a basin depth only for rows whose jump crosses the critical depth, h1 < h_cr < h2; h1 =
// 0.3, h_cr = 0.8 and h2 = 1.6 qualify. `last` is reset to each row's own h1, h2 and h_d before
// that row is handled, so the result describes the last row, overwritten by its search when the
// search evaluated a jump.
LastJump plainBasinDepths(Run& run, const Roles& f, std::vector<Discharge>& series,
                          const PlainSeries& form) {
    LastJump last;
    for (std::size_t k = 0; k < series.size(); ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        last = {x.h1, x.h2, x.hd};
        run.at(Step::BasinDepth, x.Q, row, {&basinWidthField(f), &f.phi});
        const double hcr = form.chute ? criticalDepthProducts(x.Q, form.b, form.alpha)
                                      : criticalDepth(x.Q, form.b, form.alpha);
        // A row skipped here gets no depth cell and keeps hasDepth unset.
        if (x.h1 >= hcr || hcr >= x.h2)
            continue;
        double d = 0;
        x.h1d = x.h1;
        x.h2d = x.h2;
        // A row already submerged enough keeps d = 0 with no search: h_d = 1.8, h2 = 1.6 and σ =
        // 1.1 give 1.125 ≥ 1.1.
        if (fdiv(x.hd, x.h2) < form.sigma) {
            PlainSearchForm search{
                .guard = Guard::Unguarded, .chuteForm = form.chute, .atDepth = {}};
            if (form.atDepth) {
                // The wrapper captures x by reference and is used only while ordinaryBasinDepth
                // runs for this row.
                search.atDepth = [&](double dTried) { form.atDepth(x, dTried); };
                search.atDepthSkippable = true; // the jet (PlainSeries::atDepth)
            }
            const PlainBasin basin{.Q = x.Q,
                                   .q = fdiv(x.Q, form.b),
                                   .b = form.b,
                                   .hd = x.hd,
                                   .E0 = x.E0,
                                   .phi = x.phi,
                                   .beta = form.beta,
                                   .sigma = form.sigma};
            const BasinDepth bd = ordinaryBasinDepth(basin, search);
            // The last evaluated jump is kept even when the search then fails.
            if (bd.evaluated) {
                last.h1 = bd.h1;
                last.h2 = bd.h2;
            }
            if (!bd.ok) {
                run.setWord(f.resultGrid, 5, row, "chyba", x, RowMark::SearchAbandoned);
                continue;
            }
            d = bd.d;
            x.h1d = bd.h1;
            x.h2d = bd.h2;
        }
        run.setCell(f.resultGrid, 5, row, run.f2(d));
        x.d = d;
        x.hasDepth = true;
    }
    return last;
}

// A page without a structure width role (an empty name) points the basin step at bh instead.
const std::string& basinWidthField(const Roles& f) {
    return f.structureWidth.empty() ? f.bh : f.structureWidth;
}

bool hasJump(const Discharge& x) {
    return x.h1 > 0 && x.h2 > 0;
}

bool hasChuteEnergy(const Discharge& x) {
    return x.hp0 > 0 && x.Ebar > 0;
}

// Returns the index in the series of the candidate with the largest d, or −1. Ties go to the later
// row because of ">=", so d values of 0, 0.4 and 0.4 on candidate rows give index 2.
int designRow(const std::vector<Discharge>& series, bool (*candidate)(const Discharge&)) {
    if (series.empty())
        return -1;
    int design = -1;
    double dMax = series[0].d;
    for (std::size_t k = 0; k < series.size(); ++k) {
        const Discharge& x = series[k];
        if (x.d >= dMax && candidate(x)) {
            design = static_cast<int>(k);
            dMax = x.d;
        }
    }
    return design;
}

// Clears the message field. The first jump kind compares the design tailwater depth with h2Last;
// the second compares hdLast + d of the design row with h2Last.
void writeDesignOutputs(Run& run, const Roles& f, const Discharge& D, double hdLast,
                        double h2Last) {
    run.setField(f.d, run.f2(D.d));
    run.setField(f.hd, run.f2(D.hd));
    run.setField(f.v0, run.f2(D.v0));
    run.setField(f.h0, run.f2(D.hp0));
    run.setField(f.qn, run.f1(D.Q));
    run.setField(f.h1, run.f2(D.h1));
    run.setField(f.h2, run.f2(D.h2));
    run.setField(f.message, "");
    run.setField(f.typ0, jumpKind(D.hd, h2Last));
    run.setField(f.typ1, jumpKind(chk(hdLast + D.d), h2Last));
}

// Every row of the series gets a line, failed ones too, with whatever values the run left in them;
// the design line is added and the report marked closed only for a design index of 0 or more.
void writeVmkReport(Run& run, PageId page, const std::vector<Discharge>& series, int design) {
    Report r;
    r.fileName = pageEntry(page).report;
    r.separator = run.sep();
    for (const Discharge& x : series)
        r.lines.push_back({x.Q, x.hd, x.hp0, x.h1, x.h2, x.d});
    if (design >= 0) {
        const Discharge& y = series[static_cast<std::size_t>(design)];
        r.closed = true;
        r.design = {y.Q, y.hd, y.hp0, y.h1, y.h2, y.d};
    }
    run.writeReport(std::move(r));
}

// Reads the inputs, admits the series, removes contractions, then builds tailwater depths and
// heads, and only then calls the page's basin function. The σ < 100 check applies only to pages
// whose basin is divergent.
void runWeirPage(Run& run, PageId page, std::span<const In> own, void (*basin)(Run&, WeirSeries&)) {
    const Roles& f = roles(page);
    const Inputs v = run.read(f, {kWeirReads, own, kContractionReads});
    WeirSeries st{page, f, pageInputs(v), weirInputs(v), {}, {}};
    Admission adm;
    adm.sigmaBelow100 = pageEntry(page).basin == Basin::Divergent;
    adm.sigma = st.in.sigma;
    if (!admitSeries(run, f, seriesInputs(v), adm))
        return;
    applyNoContraction(run, f, st.w);
    st.series = seriesWithTailwater(run, f, seriesInputs(v));
    st.weir = weirHeads(run, f, st.w, st.series);
    basin(run, st);
}

// The report needs the last row's tailwater at or below the crest, a usable design head, and
// positive last h1 and h2. Without those positive depths the design row is also dropped to −1.
SeriesEnd WeirSeries::end(int D, double h1Last, double h2Last, double hdLast) const {
    const Discharge& last = series.back();
    SeriesEnd e;
    e.report = last.hd <= w.s && weir.state.b0 > 0 && weir.hn > 0 && h1Last > 0 && h2Last > 0;
    e.design = D >= 0 && h1Last > 0 && h2Last > 0 ? D : -1;
    e.hdLast = hdLast;
    e.h2Last = h2Last;
    return e;
}

// Unlike runWeirPage, has no contraction step, and the page's own reads sit on both sides of the
// common chute reads.
void runChutePage(Run& run, PageId page, std::span<const In> before, std::span<const In> after,
                  ChuteSearchForm form, void (*basin)(Run&, ChuteSeries&)) {
    const Roles& f = roles(page);
    const Inputs v = run.read(f, {before, kChuteReads, after});
    ChuteSeries st{page, f, pageInputs(v), chuteInputs(v), {}};
    Admission adm;
    adm.chute = &st.chute;
    adm.sigmaBelow100 = pageEntry(page).basin == Basin::Divergent;
    adm.sigma = st.in.sigma;
    if (!admitSeries(run, f, seriesInputs(v), adm))
        return;
    st.series = seriesWithTailwater(run, f, seriesInputs(v));
    chuteEnds(run, f, st.chute, form, st.series);
    basin(run, st);
}

// An abandoned search marks the row even when no depth is found. Without a depth the cell is
// blanked and false is returned; a caller can use the result to keep a matching value, such as
// L_p, only when a depth was stored.
bool recordDivergentDepth(Run& run, const Roles& f, int row, Discharge& x,
                          const DivergentDepth& r) {
    if (r.outcome == DepthOutcome::Abandoned)
        x.marks |= RowMark::SearchAbandoned;
    if (!r.found()) {
        run.setCell(f.resultGrid, 5, row, "");
        return false;
    }
    run.setCell(f.resultGrid, 5, row, run.f2(r.d));
    x.d = r.d;
    x.Ls = r.Ls;
    x.h1d = r.h1;
    x.h2d = r.h2;
    x.hasDepth = true;
    return true;
}

// The returned pointer points into `series` and stays valid only while that vector is not resized.
// nullptr means no design row, and then no design outputs are written.
const Discharge* closeSeries(Run& run, PageId page, std::vector<Discharge>& series, double sigma,
                             const SeriesEnd& end) {
    run.at(Step::DesignValues);
    plotSeries(run, series, end.design, sigma);
    run.result().plot.structure = end.structure;
    if (end.report)
        writeVmkReport(run, page, series, end.design);
    if (end.design < 0)
        return nullptr;
    const Discharge& y = series[static_cast<std::size_t>(end.design)];
    writeDesignOutputs(run, roles(page), y, end.hdLast, end.h2Last);
    return &y;
}

// K comes from h2/h1, and L_v = (h2 − h1)·K, plus the jet length when one is given; h1 = 0.4 and
// h2 = 2.0 give 1.6·K. `design` must index a row that plotSeries has already filled, which holds
// after closeSeries returned non-null.
void writePlainLength(Run& run, const Roles& f, int design, double h1Last, double h2Last,
                      std::optional<double> jet) {
    run.at(Step::BasinLength);
    const double K = basinLengthCoefficient(fdiv(h2Last, h1Last));
    double Lv = chk(chk(h2Last - h1Last) * K);
    if (jet)
        Lv = chk(Lv + *jet);
    run.setField(f.K, run.f1(K));
    run.setField(f.Lv, run.f1(Lv));
    Plot& plot = run.result().plot;
    plot.rows[static_cast<std::size_t>(design)].Lv = Lv;
    plot.lengthH1 = h1Last;
    plot.lengthH2 = h2Last;
}

// Rebuilds the plot rows on each call, one for each discharge in order. A value is copied only
// when the run produced it, so the chart can tell a missing value from a computed one.
void plotSeries(Run& run, const std::vector<Discharge>& series, int design, double sigma) {
    Plot& plot = run.result().plot;
    plot.valid = true;
    plot.sigma = sigma;
    plot.design = design;
    plot.rows.clear();
    for (std::size_t k = 0; k < series.size(); ++k) {
        const Discharge& x = series[k];
        PlotRow chart;
        chart.row = static_cast<int>(k) + 1;
        chart.marks = x.marks;
        chart.Q = x.Q;
        if (x.tailwaterOk)
            chart.hd = x.hd;
        if (x.hp0 > 0)
            chart.h0 = x.hp0;
        // Depths as the grid shows them, a negative one too (the checks
        // must see it); 0 is a depth the run did not compute.
        if (x.h1 != 0) {
            chart.h1 = x.h1;
            chart.b1 = x.b1;
        }
        if (x.h2 != 0) {
            chart.h2 = x.h2;
            chart.required = sigma * x.h2;
        }
        if (x.Fr1 != 0) {
            chart.Fr1 = x.Fr1;
            chart.bh1 = x.bh1;
        }
        if (x.chuteOk) {
            chart.vp = x.v0;
            chart.hc = x.hc;
        }
        if (x.E0 > 0 && x.phi > 0) {
            chart.E0 = x.E0;
            chart.phi = x.phi;
        }
        if (x.hasDepth) {
            chart.d = x.d;
            if (x.h1d > 0)
                chart.h1d = x.h1d;
            if (x.h2d > 0)
                chart.h2d = x.h2d;
            // A row's basin length is L_s + L_p, and only when a depth was found and L_s is
            // positive.
            if (x.Ls > 0)
                chart.Lv = x.Ls + x.Lp;
        }
        if (x.Lp > 0)
            chart.Lp = x.Lp;
        plot.rows.push_back(chart);
    }
}

} // namespace brolk::pages
