// The depths of the basin walk are summed when the program is compiled; they
// must be the very sums a run makes by repeated addition.

#include "core/basin_search.h"
#include "core/jump.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>

namespace brolk::core {
namespace {

TEST(BasinSteps, CompiledDepthsAreTheSumsOfARun) {
    const std::span<const double> D = basin::stepDepths();
    volatile double step = 0.01; // added at run time, not by the compiler
    double d = 0.0;
    std::size_t i = 0;
    for (; d <= kMaxBasinDepth; d += step, ++i) {
        ASSERT_LT(i, D.size());
        ASSERT_EQ(std::bit_cast<std::uint64_t>(D[i]), std::bit_cast<std::uint64_t>(d)) << i;
    }
    // Through the first depth above the deepest basin.
    ASSERT_EQ(i + 1, D.size());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(D.back()), std::bit_cast<std::uint64_t>(d));
    EXPECT_EQ(basin::lastStep(), static_cast<int>(D.size()) - 2);
    EXPECT_LE(D[D.size() - 2], kMaxBasinDepth);
    EXPECT_GT(D.back(), kMaxBasinDepth);
}

} // namespace
} // namespace brolk::core
