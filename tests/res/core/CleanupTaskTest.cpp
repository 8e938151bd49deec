// The memory watchdog, ticked by hand over a real engine's clock and test memory figures.
#include "platform/engine/MemoryStats.h"
#include "res/cleanup/CleanupTask.h"
#include "res/cleanup/ResouceManagerConfig.h"
#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
// The test figures are set in bytes, while the task reports megabytes.
constexpr int64_t MB = 1 << 20;

class CleanupTaskTest : public ResTest {
protected:
    // The test memory figures replace the engine's before any tick, and the callback only counts,
    // so a test sees when a cleanup would run.
    CleanupTaskTest() {
        eng->SetMemoryStats(memory);
        facade().MemCleanCallBack = [this] { ++cleanups; };
    }
    // Both are static and outlive the test; without this, the values set by the periodic tests
    // would carry over into the next one.
    ~CleanupTaskTest() override {
        res::CleanupTask::GCMono = true;
        res::CleanupTask::MonoCleanSize = 100;
    }
    // Moves the clock to `t` seconds and ticks the task once.
    bool TickAt(double t) {
        clock->Set(t);
        return task.TickCleanup(16);
    }
    std::shared_ptr<engine::TestMemoryStats> memory = std::make_shared<engine::TestMemoryStats>();
    res::CleanupTask task;
    int cleanups = 0;
};

// The last-cleanup time starts at -1 and the gap must exceed 300: 299.9 truncates to 299, a gap of
// exactly 300, while 300 gives 301. After that the gap is counted from 300, so 601 is the next
// whole second that triggers.
TEST_F(CleanupTaskTest, MemoryTriggeredCleanupFirstComesAtThreeHundredWholeSecondsThenEveryThreeHundred) {
    memory->SetReservedMemory(250 * MB);
    TickAt(1);
    TickAt(200);
    EXPECT_FALSE(task.forceMemClean);
    TickAt(299.9);
    EXPECT_FALSE(task.forceMemClean);
    EXPECT_EQ(task.TotalReservedMemory, 250);
    EXPECT_TRUE(TickAt(300.0));
    EXPECT_TRUE(task.forceMemClean);
    EXPECT_EQ(cleanups, 0);
    TickAt(300.1);  // runs one tick after its trigger
    EXPECT_EQ(cleanups, 1);
    EXPECT_FALSE(task.forceMemClean);

    TickAt(600.5);
    EXPECT_FALSE(task.forceMemClean);  // 600 - 300 is not more than 300
    TickAt(601);
    EXPECT_TRUE(task.forceMemClean);
}

TEST_F(CleanupTaskTest, ExplicitCleanupRunsAtTheNextTickWhateverTheInterval) {
    memory->SetReservedMemory(10 * MB);
    TickAt(5);
    // Only asks for a cleanup; the callback runs from the following tick.
    task.Cleanup();
    TickAt(5.1);
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(task.TotalReservedMemoryTime, -1);  // not moved by an explicit cleanup
}

TEST_F(CleanupTaskTest, LargeHeapForcesACollectionEveryElevenTicks) {
    for (bool engineLogOn : {true, false}) {
        SCOPED_TRACE(engineLogOn ? "engine log on" : "engine log off");
        // A new task for each pass starts the countdown afresh, while the shared memory figures
        // keep counting, hence the difference from `before`.
        res::CleanupTask fresh;
        eng->log().SetEnabled(engineLogOn);
        memory->SetManagedHeap(1100 * MB);
        const int64_t before = memory->forcedCollectionCount();
        std::vector<int64_t> forced;
        TakeLog();
        for (int i = 0; i < 12; ++i) {
            clock->Advance(0.016);
            fresh.TickCleanup(16);
            forced.push_back(memory->forcedCollectionCount() - before);
            // Index 10 is the eleventh tick, one before the second collection. The message is
            // expected there only when the engine's log is off.
            if (i == 10) {
                // The tick after nine countdown ticks.
                if (engineLogOn)
                    EXPECT_THAT(TakeLog(), IsEmpty());
                else
                    EXPECT_THAT(TakeLog(), ElementsAre(Err("Mono Memory!")));
            }
        }
        // The first tick collects at once and the twelfth collects again, eleven ticks later.
        EXPECT_THAT(forced, ElementsAre(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2));
    }
    eng->log().SetEnabled(true);
}

TEST_F(CleanupTaskTest, PeriodicCollectionFollowsItsSwitches) {
    struct Case {
        bool gcMono;
        int monoCleanSize;
        int64_t optimized;
        // The check time moves to 61 even when a size of 0 keeps the collection from running; with
        // GCMono off it stays at its initial -1.
        float lastGCTime;
    } cases[] = {{true, 100, 1, 61}, {false, 100, 0, -1}, {true, 0, 0, 61}};
    for (auto c : cases) {
        res::CleanupTask fresh;
        res::CleanupTask::GCMono = c.gcMono;
        res::CleanupTask::MonoCleanSize = c.monoCleanSize;
        const int64_t before = memory->optimizedCollectionCount();
        // Brings the clock to at least 61 seconds, but never turns it back.
        clock->Set(clock->Now() < 61 ? 61 : clock->Now());
        fresh.TickCleanup(16);
        EXPECT_EQ(memory->optimizedCollectionCount() - before, c.optimized) << c.gcMono << " " << c.monoCleanSize;
        EXPECT_FLOAT_EQ(fresh.lastGCTime, c.lastGCTime);
    }
}

// GCMono governs the periodic collection alone; a large heap still forces one at the first tick.
TEST_F(CleanupTaskTest, ForcedCollectionStillRunsWithThePeriodicOneOff) {
    res::CleanupTask::GCMono = false;
    memory->SetManagedHeap(2000 * MB);
    TickAt(1);
    EXPECT_EQ(memory->forcedCollectionCount(), 1);
}

// The order matters: the first accessor call changes the interval from 300 to 5, so the default
// has to be read before it. The setter at the end puts 300 back, which the fixture's destructor
// does not do.
TEST_F(CleanupTaskTest, AccessorClassSetsItsOwnStartingValuesAtFirstUse) {
    EXPECT_EQ(res::CleanupTask::MemoryTimeInterval, 300);  // the defaults in force
    EXPECT_EQ(res::ResouceManagerConfig::GetMemCleanSize(), 240);
    EXPECT_EQ(res::CleanupTask::MemoryTimeInterval, 5);
    res::ResouceManagerConfig::SetMemoryTimeInterval(300);
    EXPECT_EQ(res::CleanupTask::MemoryTimeInterval, 300);
}

TEST_F(CleanupTaskTest, WholeSecondsAndMegabytesTruncate) {
    EXPECT_EQ(res::CleanupTask::WholeSeconds(299.99f), 299);
    // Truncation goes towards zero, so -0.5 gives 0 and not -1; infinity has a fixed result too.
    EXPECT_EQ(res::CleanupTask::WholeSeconds(-0.5f), 0);
    EXPECT_EQ(res::CleanupTask::WholeSeconds(std::numeric_limits<float>::infinity()), INT32_MIN);
    EXPECT_EQ(res::CleanupTask::Megabytes(250 * MB + MB / 2), 250);
}

}  // namespace
}  // namespace res_test
