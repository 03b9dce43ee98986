// The ordered parallel map under the long tables and the batch: results in
// the order of the items whatever the threads, no more than `ahead` items
// held, a stop or a fault where a plain loop would end.
#include "pages/parallel_map.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using brolk::pages::parallelOrderedMap;

namespace {

// Items that take uneven times, so that they finish out of order.
int slowSquare(std::size_t k) {
    std::this_thread::sleep_for(std::chrono::microseconds((k * 7919) % 300));
    return static_cast<int>(k * k);
}

TEST(ParallelOrderedMap, ResultsInOrderOfTheItems) {
    for (unsigned threads : {1u, 2u, 5u})
        for (std::size_t count :
             {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{200}}) {
            std::vector<int> got;
            std::vector<std::size_t> keys;
            parallelOrderedMap(count, threads, 4, slowSquare, [&](std::size_t k, int v) {
                keys.push_back(k);
                got.push_back(v);
                return true;
            });
            ASSERT_EQ(got.size(), count) << threads;
            for (std::size_t k = 0; k < count; ++k) {
                EXPECT_EQ(keys[k], k);
                EXPECT_EQ(got[k], static_cast<int>(k * k));
            }
        }
}

TEST(ParallelOrderedMap, NoMoreThanAheadItemsBeyondTheLastConsumed) {
    std::atomic<std::size_t> consumed{0};
    std::atomic<std::size_t> furthest{0};
    parallelOrderedMap(
        300, 4, 6,
        [&](std::size_t k) {
            // Started only once item k − 6 is consumed.
            EXPECT_LT(k, consumed.load() + 6);
            std::size_t f = furthest.load();
            while (k > f && !furthest.compare_exchange_weak(f, k)) {
            }
            return slowSquare(k);
        },
        [&](std::size_t k, int) {
            consumed = k + 1;
            return true;
        });
    EXPECT_EQ(consumed.load(), 300u);
}

TEST(ParallelOrderedMap, AStopEndsTheConsumingAndTheStarting) {
    std::atomic<std::size_t> started{0};
    std::vector<std::size_t> keys;
    parallelOrderedMap(
        1000, 3, 8,
        [&](std::size_t k) {
            ++started;
            return slowSquare(k);
        },
        [&](std::size_t k, int) {
            keys.push_back(k);
            return k < 10;
        });
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(keys.back(), 10u);
    EXPECT_LE(started.load(), 11u + 8u);
}

TEST(ParallelOrderedMap, AFaultComesAtItsTurn) {
    std::vector<std::size_t> keys;
    EXPECT_THROW(parallelOrderedMap(
                     100, 4, 5,
                     [](std::size_t k) {
                         if (k == 37)
                             throw std::runtime_error("item 37");
                         return slowSquare(k);
                     },
                     [&](std::size_t k, int) {
                         keys.push_back(k);
                         return true;
                     }),
                 std::runtime_error);
    ASSERT_EQ(keys.size(), 37u);
    EXPECT_EQ(keys.back(), 36u);
}

} // namespace
