#include "core/tailwater.h"

#include "core/numbers.h"

#include <cmath>

namespace brolk::core {

double channelCapacity(const Channel& c, double y) {
    const double A = chk(chk(chk(c.m * y) + c.b) * y);
    const double S = chk(chk(2 * y) * fsqrt(chk(1 + chk(c.m * c.m))));
    const double P = chk(c.b + S);
    const double R = fdiv(A, P);
    const double n = fdiv(chk(chk(c.b * c.nBottom) + chk(S * c.nSide)), chk(c.b + S));
    const double C = chk(fpow(R, 1.0 / 6.0) * fdiv(1, n));
    const double v = chk(fsqrt(chk(R * c.J)) * C);
    return chk(A * v);
}

std::optional<double> tailwaterDepth(const Channel& c, double Q) {
    // Stage 1: creep up in 0.0001 m until the next metre brackets Q.
    double y = 0;
    for (;;) {
        y = y + 0.0001;
        const double low = channelCapacity(c, y);
        if (low < Q && Q < channelCapacity(c, y + 1))
            break;
        // A discharge the channel already carries at the first trial depth
        // can never be bracketed.
        if (y == 0.0001 && !(low < Q))
            return std::nullopt;
        if (y > kMaxStage1Depth)
            return std::nullopt;
    }
    // Stages 2 to 5: the first depth of each grid with capacity(y) < Q <
    // capacity(y + 2w), then one step back.
    for (const double w : {0.1, 0.01, 0.001, 0.0001}) {
        int trials = 0;
        for (;;) {
            const double a = channelCapacity(c, y);
            y = y + w;
            const double b = channelCapacity(c, y + w);
            if (a < Q && Q < b)
                break;
            if (++trials >= kMaxStageTrials)
                return std::nullopt;
        }
        y = y - w;
    }
    return y;
}

double seriesRatio(double qMin, double qMax, double qStep) {
    return fdiv(chk(qMax - qMin), qStep);
}

bool seriesAdmitted(double r) {
    return !(r >= kMaxSeriesRatio);
}

int seriesGridRows(double qMin, double qMax, double qStep, double r) {
    const double n = std::trunc(r);
    const double remainder = chk(chk(qMax - qMin) - chk(n * qStep));
    const double rows = remainder <= 0.001 ? n + 2 : n + 3;
    return rows < 1 ? 1 : static_cast<int>(rows);
}

std::optional<std::vector<double>> dischargeSeries(double qMin, double qMax, double qStep) {
    std::vector<double> members;
    double q = chk(chk(qMin - qStep) + qStep);
    for (;;) {
        if (q > qMax)
            q = qMax;
        members.push_back(q);
        if (q >= qMax)
            break;
        const double next = chk(q + qStep);
        if (!(next > q) || members.size() > 1000)
            return std::nullopt;
        q = next;
    }
    return members;
}

} // namespace brolk::core
