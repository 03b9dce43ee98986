#pragma once
// A parallel map that keeps order: items computed on several threads, their
// results handed on one by one in the order of the items, on the calling
// thread. The long tables compute their chunks of rows with it and brolk-cli
// its batch of designs.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace brolk::pages {

// Computes `compute(k)` for k = 0 … count − 1 on up to `threads` threads (the
// calling thread among them) and calls `consume(k, result)` on the calling
// thread for k = 0, 1, 2 … in that order. While the next result is not ready
// the calling thread computes items too. At most `ahead` items beyond the
// last one consumed are computed or held, so memory stays bounded however
// many items there are. `consume` returns false to stop: no later item is
// consumed and none is started. An exception of `compute(k)` is thrown here
// when item k's turn comes, after the threads have stopped; an exception of
// `consume` likewise ends the map.
template <class Compute, class Consume>
void parallelOrderedMap(std::size_t count, unsigned threads, std::size_t ahead, Compute&& compute,
                        Consume&& consume) {
    using Result = std::invoke_result_t<Compute&, std::size_t>;
    if (count == 0)
        return;
    ahead = std::clamp<std::size_t>(ahead, 1, count);
    struct Slot {
        std::optional<Result> value;
        std::exception_ptr error;
        bool done = false;
    };
    // Item k waits in slot k % ahead: an item is started only when the one
    // `ahead` places before it has been consumed.
    std::vector<Slot> slots(ahead);
    std::mutex m;
    std::condition_variable cv;
    std::size_t next = 0;     // the next item to be started
    std::size_t consumed = 0; // items consumed so far
    bool stop = false;
    const auto startable = [&] { return !stop && next < count && next < consumed + ahead; };

    // Computes item k (without the lock) and leaves it in its slot.
    const auto computeItem = [&](std::size_t k) {
        Slot s;
        try {
            s.value.emplace(compute(k));
        } catch (...) {
            s.error = std::current_exception();
        }
        s.done = true;
        {
            std::lock_guard lock(m);
            slots[k % ahead] = std::move(s);
        }
        cv.notify_all();
    };
    const auto helper = [&] {
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return stop || next >= count || next < consumed + ahead; });
                if (!startable())
                    return;
                k = next++;
            }
            computeItem(k);
        }
    };

    std::vector<std::thread> pool;
    // However this function ends, the helpers are stopped and joined first.
    struct JoinAtEnd {
        std::mutex& m;
        std::condition_variable& cv;
        bool& stop;
        std::vector<std::thread>& pool;
        ~JoinAtEnd() {
            {
                std::lock_guard lock(m);
                stop = true;
            }
            cv.notify_all();
            for (std::thread& t : pool)
                t.join();
        }
    } joinAtEnd{m, cv, stop, pool};
    try {
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(helper);
    } catch (const std::system_error&) {
        // No more threads: the calling thread computes what the others do not.
    }

    for (std::size_t k = 0; k < count; ++k) {
        std::unique_lock lock(m);
        Slot& slot = slots[k % ahead];
        while (!slot.done) {
            if (startable()) {
                const std::size_t j = next++;
                lock.unlock();
                computeItem(j);
                lock.lock();
            } else {
                cv.wait(lock, [&] { return slot.done || startable(); });
            }
        }
        Slot s = std::move(slot);
        slot = Slot{};
        lock.unlock();
        if (s.error)
            std::rethrow_exception(s.error);
        const bool more = consume(k, std::move(*s.value));
        lock.lock();
        consumed = k + 1;
        stop = stop || !more;
        lock.unlock();
        cv.notify_all();
        if (!more)
            return;
    }
}

} // namespace brolk::pages
