#include "pages/table_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace brolk::pages {

namespace {
std::atomic<unsigned> chosen{0}; // 0: the machine's default
} // namespace

unsigned tableThreads() {
    if (const unsigned c = chosen.load(std::memory_order_relaxed))
        return c;
    return std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
}

void setTableThreads(unsigned count) {
    chosen.store(count, std::memory_order_relaxed);
}

} // namespace brolk::pages
