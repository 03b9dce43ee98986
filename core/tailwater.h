#pragma once
// Tailwater rating of the downstream channel: the discharge series of a VMK
// page, the capacity of a trapezoidal channel with composite roughness
// (Manning) and the normal depth found by a marching search.

#include <cstdint>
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

// How the marching depth searches (tailwater and chute end, and the basin-depth
// searches) are carried out. Both give the same result, bit for bit: the
// literal walk tries every depth and is the definition; the accelerated one
// skips the trials that provably fail and makes the others as the walk does
// (core/bracket_search.h, core/basin_search.h).
enum class SearchWalk {
    Accelerated,
    Literal,
};
// The walk the searches take when not told otherwise (for the whole process;
// Accelerated at start). The benchmark switches it to compare the two.
void setSearchWalk(SearchWalk walk);
SearchWalk searchWalk();

// Capacity evaluations of this thread so far (channelCapacity and
// chuteSection), for the benchmark.
std::uint64_t capacityEvaluations();

// Normal depth for Q by the five-stage marching search; nullopt when a stage
// gives up (Q at or below the capacity at 0.0001 m, no capacity above Q …).
// Stage 1: y grows by 0.0001 from 0 until cap(y) < Q < cap(y + 1), giving
// up after the first failing trial above kMaxStage1Depth. Stages 2 to 5 with
// w = 0.1, 0.01, 0.001, 0.0001: {a = cap(y); y = y + w; c = cap(y + w)} until
// a < Q < c, then y = y − w; each gives up after kMaxStageTrials trials.
std::optional<double> tailwaterDepth(const Channel& c, double Q, SearchWalk walk = searchWalk());

// r = (Q_max − Q_min)/Q_p; the series is admitted when r < 30.
double seriesRatio(double qMin, double qMax, double qStep);
bool seriesAdmitted(double r);
inline constexpr double kMaxSeriesRatio = 30.0;

// The members: Q starts at (Q_min − Q_p) + Q_p, grows by repeated addition
// of Q_p, a member above Q_max is replaced by Q_max, and the series ends with
// the first member not below Q_max. nullopt when a member does not grow
// (Q + Q_p = Q in double precision), which would repeat for ever.
std::optional<std::vector<double>> dischargeSeries(double qMin, double qMax, double qStep);

} // namespace brolk::core
