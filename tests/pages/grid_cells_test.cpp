// A cell that holds a number shows exactly the text the program wrote for it
// when it kept the text ("%.15g", "E-5", the separator).

#include "core/numbers.h"
#include "pages/state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace brolk::pages;

namespace {

TEST(GridCells, NumberShownAsItsShortestText) {
    std::mt19937_64 random(33);
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::vector<double> values = {0.0,    1.0,  -1.0,  0.1,    1e15,   1e16,    123456789012345.0,
                                  1e-5,   1e-4, 1e20,  2.5e-7, 5e-324, -5e-324, 1e308,
                                  0.3333, 1.05, 33.67, -2e-20};
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 2)
            v = -v;
        if (std::isfinite(v))
            values.push_back(v);
        std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    for (const double v : values)
        for (const char sep : {'.', ','}) {
            const ShownText t = ShownText::number(v, sep);
            ASSERT_EQ(t, brolk::core::formatShortest(v, sep)) << v;
        }
}

} // namespace
