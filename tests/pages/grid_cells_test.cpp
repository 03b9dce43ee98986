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

// The first block holds the header row alone until a data row of it gets a
// cell: every way of reading, growing, shrinking, comparing and sharing it
// sees the same cells as a grid whose block was whole from the start.
TEST(GridCells, HeaderRowAloneBehavesAsAWholeBlock) {
    Grid header(3, 40);
    header.setCell(0, 0, "Q");
    header.setCell(2, 0, "h");
    EXPECT_EQ(header.cell(1, 5), "");
    EXPECT_TRUE(header.cellEmpty(2, 31));
    EXPECT_EQ(header.find(0, 3), nullptr);
    header.setCell(1, 7, ""); // clearing an empty cell creates nothing
    Grid whole(3, 40);
    whole.setCell(1, 7, "x"); // the block made whole, then emptied again but for the header
    whole.setCell(0, 0, "Q");
    whole.setCell(2, 0, "h");
    whole.setCell(1, 7, "");
    EXPECT_TRUE(header == whole);
    EXPECT_TRUE(whole == header);
    whole.setCell(1, 7, "x");
    EXPECT_FALSE(header == whole);
    EXPECT_FALSE(whole == header);
    // A data row grows the block; its cells and the header's stay.
    header.setNumber(1, 7, 2.5, ',');
    header.setCell(2, 31, "last");
    EXPECT_EQ(header.cell(0, 0), "Q");
    EXPECT_EQ(header.cell(1, 7), "2,5");
    EXPECT_EQ(header.cell(2, 31), "last");
    header.setRowCount(8);
    EXPECT_EQ(header.cell(2, 31), "");
    EXPECT_EQ(header.cell(1, 7), "2,5");
    header.setRowCount(1);
    EXPECT_EQ(header.cell(0, 0), "Q");
    EXPECT_EQ(header.cell(1, 7), "");
    // Rows shared from a grid whose first block is the header row alone.
    Grid to(3, 40);
    to.setCell(0, 0, "own");
    to.setCell(1, 3, "old");
    Grid from(3, 40);
    from.setCell(0, 0, "Q");
    to.shareRows(from);
    EXPECT_EQ(to.cell(0, 0), "own");
    EXPECT_EQ(to.cell(1, 3), "");
}

} // namespace
