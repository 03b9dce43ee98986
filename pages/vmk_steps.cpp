#include "pages/vmk_steps.h"

#include "core/numbers.h"

namespace brolk::pages {

using namespace core;

bool admitSeries(Run& run, const std::string& messageField, double qMin, double qMax, double qStep,
                 double slope) {
    // A step of 0 or below never reaches Q_max, a discharge of 0 or below has
    // no normal depth, and a channel without slope carries nothing.
    const char* refusal = nullptr;
    if (qStep <= 0)
        refusal = "Krok průtoků Qp musí být kladný.";
    else if (qMin <= 0 || qMax <= 0)
        refusal = "Průtoky Qmin a Qmax musí být kladné.";
    else if (slope <= 0)
        refusal = "Sklon dolního koryta J musí být kladný.";
    if (refusal) {
        run.setField(messageField, refusal);
        return false;
    }
    const double r = seriesRatio(qMin, qMax, qStep);
    if (!seriesAdmitted(r)) {
        run.setField(messageField, "Příliš velký krok při načítání průtoků při daném rozpětí.");
        return false;
    }
    return true;
}

std::vector<Discharge> seriesWithTailwater(Run& run, const std::string& grid, double qMin,
                                           double qMax, double qStep, const Channel& channel) {
    const auto members = dischargeSeries(qMin, qMax, qStep);
    if (!members)
        throw CalcError("Průtok se přičtením kroku Qp nezvětšuje; řadu průtoků nelze sestavit.");
    std::vector<Discharge> series(members->size());
    run.setRowCount(grid, static_cast<int>(series.size()) + 1);
    for (std::size_t k = 0; k < series.size(); ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        x.Q = (*members)[k];
        const auto hd = tailwaterDepth(channel, x.Q);
        run.setCell(grid, 0, row, run.f1(x.Q));
        if (!hd) {
            run.setCell(grid, 1, row, "chyba");
            continue;
        }
        x.hd = *hd;
        x.tailwaterOk = true;
        run.setCell(grid, 1, row, run.f2(x.hd));
    }
    return series;
}

void applyNoContraction(Run& run, WeirInputs& w) {
    if (!noContraction(w.bh, w.bp, w.Bp, w.mh))
        return;
    for (int i = 0; i < 5; ++i) {
        w.nk[static_cast<std::size_t>(i)] = 0;
        w.zeta[static_cast<std::size_t>(i)] = 0;
    }
    for (int i = 0; i < 5; ++i) {
        run.setField(w.nkFields[static_cast<std::size_t>(i)], "");
        run.setField(w.zetaFields[static_cast<std::size_t>(i)], "");
    }
}

WeirResult weirHeads(Run& run, const std::string& grid, const WeirInputs& w,
                     std::vector<Discharge>& series) {
    WeirResult res;
    const auto method = static_cast<CoefficientMethod>(run.radio(w.radioGroup));
    const double sum = contractionSum(w.nk.data(), w.zeta.data());

    // Design head at Q_max.
    const double mGiven = method == CoefficientMethod::Given ? run.required(w.mField) : 0.0;
    const DesignHead dh =
        designHead(w.qMax, w.bp, sum, designBaseCoefficient(method, mGiven), w.alpha, w.s1);
    if (dh.status == DesignStatus::Contractions)
        run.setField(w.messageField, kMsgContractions);
    else if (dh.status == DesignStatus::NoHead)
        run.setField(w.messageField, kMsgNoDesignHead);
    res.hn = dh.hn;
    if (res.hn > 0)
        run.setField(w.hnField, run.f3(res.hn));

    // Base coefficient of the series.
    WeirParams p;
    p.method = method;
    p.hn = res.hn;
    p.alpha = w.alpha;
    p.s1 = w.s1;
    p.bp = w.bp;
    p.sigmaSum = sum;
    if (method == CoefficientMethod::Given) {
        p.m0 = run.required(w.mField);
    } else if (method == CoefficientMethod::CrestHead) {
        p.t = run.required(w.tField);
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
        if (!x.tailwaterOk || x.hd > w.s || res.state.b0 <= 0 || res.hn <= 0)
            continue;
        const auto h = weirHead(res.state, p, x.Q);
        if (!h) {
            run.setCell(grid, 2, row, "chyba");
            continue;
        }
        x.hasHead = true;
        x.h = *h;
        x.v0 = approachVelocity(x.Q, x.h, w.s1, w.bh, w.mh);
        x.h0 = chk(x.h + fdiv(chk(w.alpha * chk(x.v0 * x.v0)), 19.6131));
        run.setCell(grid, 2, row, run.f2(x.h0));
    }
    return res;
}

int designRow(const std::vector<Discharge>& series) {
    if (series.empty())
        return -1;
    int design = -1;
    double dMax = series[0].d;
    for (std::size_t k = 0; k < series.size(); ++k) {
        const Discharge& x = series[k];
        if (x.d >= dMax && x.h1 > 0 && x.h2 > 0) {
            design = static_cast<int>(k);
            dMax = x.d;
        }
    }
    return design;
}

} // namespace brolk::pages
