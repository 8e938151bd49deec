/*
 * Checks the collectors, the heap provider and the counters of the memory statistics, first on
 * SystemMemoryStats and then on TestMemoryStats, whose figures are set by hand. Collect passes its
 * mode to the registered callbacks in the order they were added. The callbacks capture local
 * variables by reference, so a test sees at once what they did.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MemoryStats.h"

using namespace engine;
using ::testing::ElementsAre;

TEST(MemoryStats, CollectRunsEveryCollectorInOrderAndCountsByMode) {
    SystemMemoryStats stats;
    std::vector<std::string> calls;
    int first = stats.AddCollector([&](CollectMode m) { calls.push_back(m == CollectMode::Forced ? "1F" : "1O"); });
    stats.AddCollector([&](CollectMode m) { calls.push_back(m == CollectMode::Forced ? "2F" : "2O"); });

    stats.Collect();
    stats.Collect(CollectMode::Optimized);
    stats.RemoveCollector(first);
    stats.Collect(CollectMode::Forced);

    // Collect without an argument is a forced one. The first collector is removed after two
    // collections, so the third adds only "2F". That makes two forced and one optimized, three in
    // all.
    EXPECT_THAT(calls, ElementsAre("1F", "2F", "1O", "2O", "2F"));
    EXPECT_EQ(stats.forcedCollectionCount(), 2);
    EXPECT_EQ(stats.optimizedCollectionCount(), 1);
    EXPECT_EQ(stats.collectionCount(), 3);
}

TEST(MemoryStats, ACollectorMayRemoveItselfOrAddAnotherWhileCollecting) {
    SystemMemoryStats stats;
    int runs = 0, added = 0;
    int self = 0;
    // The id is known only when AddCollector returns, so the callback captures self by reference
    // and reads it later, when it runs.
    self = stats.AddCollector([&](CollectMode) {
        ++runs;
        stats.RemoveCollector(self);
        stats.AddCollector([&](CollectMode) { ++added; });
    });
    stats.Collect();
    EXPECT_EQ(added, 0);  // joins at the next collection
    stats.Collect();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(added, 1);
}

TEST(MemoryStats, ManagedHeapIsZeroUntilAProviderIsSet) {
    SystemMemoryStats stats;
    EXPECT_EQ(stats.ManagedHeap(), 0);
    int64_t heap = 4096;
    stats.SetManagedHeapProvider([&] { return heap; });
    heap = 8192;
    EXPECT_EQ(stats.ManagedHeap(), 8192);  // asked at each call
    stats.SetManagedHeapProvider(nullptr);
    EXPECT_EQ(stats.ManagedHeap(), 0);
}

TEST(SystemMemoryStats, ReservedMemoryFollowsTheResidentSet) {
    SystemMemoryStats stats;
    const int64_t before = stats.ReservedMemory();
    EXPECT_GT(before, 1 << 20);
    constexpr size_t kSize = 64 << 20;
    auto block = std::make_unique<char[]>(kSize);
    std::memset(block.get(), 1, kSize);  // touch every page so it becomes resident
    // Filling 64 MiB must raise the figure by at least nine tenths of that, 57.6 MiB; the rest is
    // slack for other pages that leave memory meanwhile.
    EXPECT_GE(stats.ReservedMemory() - before, static_cast<int64_t>(kSize) * 9 / 10);
    // Reading the block after the measurement keeps it alive and in use until then.
    EXPECT_EQ(block[kSize - 1], 1);
}

TEST(TestMemoryStats, GivesTheSetFiguresCountsCallsAndStillRunsCollectors) {
    TestMemoryStats stats;
    stats.SetReservedMemory(100);
    stats.SetManagedHeapProvider([] { return int64_t{5}; });
    EXPECT_EQ(stats.ManagedHeap(), 5);  // the provider while nothing is set
    stats.SetManagedHeap(2000);
    stats.AddCollector([&](CollectMode) { stats.SetManagedHeap(500); });

    EXPECT_EQ(stats.ReservedMemory(), 100);
    EXPECT_EQ(stats.ManagedHeap(), 2000);
    stats.Collect(CollectMode::Optimized);
    EXPECT_EQ(stats.ManagedHeap(), 500);

    MemoryStats& base = stats;  // through the interface, as the engine holds it
    // A default argument is taken from the static type, so this call also checks that the
    // interface's own default is Forced.
    base.Collect();
    EXPECT_EQ(stats.reservedMemoryCalls(), 1);
    // The three calls gave 5 from the provider, 2000 set by hand and 500 set by the collector; a
    // call counts wherever its figure comes from.
    EXPECT_EQ(stats.managedHeapCalls(), 3);
    EXPECT_EQ(stats.collectCalls(), 2);
    EXPECT_EQ(stats.lastCollectMode(), CollectMode::Forced);
    EXPECT_EQ(stats.optimizedCollectionCount(), 1);
}
