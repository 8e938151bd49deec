// What one hand-off between two threads costs on this machine: the floor under every piece of a
// ranged download, whose request goes from the main thread to the web I/O thread and whose
// answer comes back (two hand-offs per piece). One iteration is a round trip: this thread wakes
// a partner that sleeps on a condition variable and sleeps until the partner wakes it back. The
// spinning form, where neither side ever sleeps, shows how much of that is waking a sleeping
// thread rather than passing the data.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void BM_ThreadHandOffRoundTripSleeping(benchmark::State& state) {
    std::mutex m;
    std::condition_variable cv;
    int turn = 0;  // 1: the partner's turn; 0: ours; -1: the partner stops
    std::thread partner([&] {
        std::unique_lock lock(m);
        while (true) {
            cv.wait(lock, [&] { return turn != 0; });
            if (turn < 0) return;
            turn = 0;
            cv.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(m);
        turn = 1;
        cv.notify_one();
        cv.wait(lock, [&] { return turn == 0; });
    }
    {
        std::lock_guard lock(m);
        turn = -1;
    }
    cv.notify_one();
    partner.join();
}
BENCHMARK(BM_ThreadHandOffRoundTripSleeping)->UseRealTime();

void BM_ThreadHandOffRoundTripSpinning(benchmark::State& state) {
    std::atomic<int> turn{0};
    std::thread partner([&] {
        while (true) {
            int t = turn.load(std::memory_order_acquire);
            if (t < 0) return;
            if (t == 1) turn.store(0, std::memory_order_release);
        }
    });
    for (auto _ : state) {
        turn.store(1, std::memory_order_release);
        while (turn.load(std::memory_order_acquire) != 0) {
        }
    }
    turn.store(-1, std::memory_order_release);
    partner.join();
}
BENCHMARK(BM_ThreadHandOffRoundTripSpinning)->UseRealTime();

}  // namespace
