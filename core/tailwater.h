#pragma once
// Tailwater rating of the downstream channel: the discharge series of a VMK
// page, the capacity of a trapezoidal channel with composite roughness
// (Manning) and the normal depth found by a marching search.

#include <optional>
#include <vector>

namespace brolk::core {

// Trapezoidal channel: bottom width b, side slope m (both sides), Manning
// roughness of bottom and sides, bed slope J.
struct Channel {
    double b = 0;
    double m = 0;
    double nBottom = 0;
    double nSide = 0;
    double J = 0;
};

// Trials after which a stage of a depth search gives up.
inline constexpr int kMaxStageTrials = 100000;
// Stage 1 of a depth search gives up once its trial above this depth fails, m.
inline constexpr double kMaxStage1Depth = 100.0;

// A = (m·y + b)·y; S = 2·y·√(1 + m²); P = b + S; R = A/P;
// n = (b·n_d + S·n_s)/(b + S); C = R^(1/6)·(1/n); v = √(R·J)·C; Q = A·v.
double channelCapacity(const Channel& c, double y);

// Normal depth for Q by the five-stage marching search; nullopt when a stage
// gives up (Q at or below the capacity at 0.0001 m, no capacity above Q …).
std::optional<double> tailwaterDepth(const Channel& c, double Q);

// r = (Q_max − Q_min)/Q_p; the series is admitted when r < 30.
double seriesRatio(double qMin, double qMax, double qStep);
bool seriesAdmitted(double r);
inline constexpr double kMaxSeriesRatio = 30.0;

// Row count the series was traditionally given (header included): n + 2
// when (Q_max − Q_min) − n·Q_p ≤ 0.001, otherwise n + 3, with n = Trunc(r).
int seriesGridRows(double qMin, double qMax, double qStep, double r);

// The members: Q starts at (Q_min − Q_p) + Q_p, grows by repeated addition
// of Q_p, a member above Q_max is replaced by Q_max, and the series ends with
// the first member not below Q_max. nullopt when a member does not grow
// (Q + Q_p = Q in double precision), which would repeat for ever.
std::optional<std::vector<double>> dischargeSeries(double qMin, double qMax, double qStep);

} // namespace brolk::core
