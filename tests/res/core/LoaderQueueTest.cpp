// The bundle loader's queue: pipes, batches, callbacks, stops, forced finishes.
#include <stdexcept>

#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Requests wait in a pipe chosen by priority, move into flight as a batch, and leave their
// callbacks in a queue that a later part of the tick works off. The usual rhythm is Frame to start
// loads, a Finish call to complete them, and Frame again to see the result.
class LoaderQueueTest : public ResTest {
protected:
    // An asset alone in a bundle, both called `name`.
    void Single(const std::string& name) {
        // Both steps are needed: the file makes the bundle loadable, and the configuration tells
        // the loader which bundle the path belongs to.
        WriteBundle(name, {{name, "text of " + name}});
        Describe(name, {name});
    }
    // Builds the text that Expect writes for a loaded object, so index 4 and name a give "4:a". It
    // relies on an asset's object being named after its path.
    std::string Done(int index, const std::string& name) { return std::to_string(index) + ":" + name; }
};

TEST_F(LoaderQueueTest, TwoDefaultRequestsRunInOrderEachInItsOwnBatch) {
    Single("a");
    Single("b");
    const int a = facade().LoadResourceAsync("a", res::ResourcePriority_Def);
    const int b = facade().LoadResourceAsync("b", res::ResourcePriority_Def);
    Expect(a);
    Expect(b);
    EXPECT_EQ(b, a + 1);

    Frame();  // a moves into flight; b waits behind it
    EXPECT_THAT(access->asyncLoads, ElementsAre("a"));
    EXPECT_EQ(loader().InFlightCount(), 1u);
    Frame();
    Frame();
    EXPECT_THAT(access->asyncLoads, ElementsAre("a"));  // nothing starts while a loads

    // Finishing the job alone changes nothing in the loader; the result becomes visible when the
    // next Frame steps the engine and then ticks the facade.
    FinishBundle("a");
    Frame();  // a finishes, b starts in the same tick, a's callback runs
    EXPECT_THAT(reported, ElementsAre(Done(a, "a")));
    EXPECT_THAT(access->asyncLoads, ElementsAre("a", "b"));

    FinishBundle("b");
    Frame();
    EXPECT_THAT(reported, ElementsAre(Done(a, "a"), Done(b, "b")));
    EXPECT_THAT(TakeLog(Log_Type::LT_Error), IsEmpty());
}

// Urgent requests share a batch of up to six, unlike default ones, which go one at a time. The
// seventh therefore stays in its pipe until the whole first batch is done.
TEST_F(LoaderQueueTest, SevenUrgentRequestsStartAsSixThenOneAndReportNewestFirst) {
    std::vector<int> index;
    for (int i = 0; i < 7; ++i) {
        Single("u" + std::to_string(i));
        index.push_back(facade().LoadResourceAsync("u" + std::to_string(i), res::ResourcePriority_Self));
        Expect(index.back());
    }
    Frame();
    EXPECT_EQ(access->asyncLoads.size(), 6u);
    EXPECT_EQ(loader().WaitingCount(res::ResourcePriority_Self), 1u);

    // Five of the six bundles are complete after this loop, which leaves u5 alone to hold back the
    // callbacks of the other five.
    for (int i = 0; i < 5; ++i) FinishBundle("u" + std::to_string(i));
    Frame();
    EXPECT_EQ(access->asyncLoads.size(), 6u);  // the batch waits for its last bundle
    EXPECT_THAT(reported, IsEmpty());

    FinishBundle("u5");
    Frame();
    EXPECT_THAT(reported, ElementsAre(Done(index[5], "u5"), Done(index[4], "u4"), Done(index[3], "u3"),
                                      Done(index[2], "u2"), Done(index[1], "u1"), Done(index[0], "u0")));
    // The tick that ends the first batch also starts the next one, so u6 is requested without a
    // further frame.
    EXPECT_THAT(access->asyncLoads.back(), "u6");
}

TEST_F(LoaderQueueTest, BackgroundRequestWaitsWhileAnyDefaultRequestWaits) {
    for (auto n : {"bg", "d1", "d2"}) Single(n);
    facade().LoadResourceAsync("bg", res::ResourcePriority_Async);
    facade().LoadResourceAsync("d1", res::ResourcePriority_Def);
    facade().LoadResourceAsync("d2", res::ResourcePriority_Def);
    // Each pass starts one bundle and completes it: d1, then d2, and bg only in the third pass,
    // although it was asked for first.
    for (int i = 0; i < 3; ++i) {
        Frame();
        FinishAll();
    }
    EXPECT_THAT(access->asyncLoads, ElementsAre("d1", "d2", "bg"));
}

TEST_F(LoaderQueueTest, OutOfRangePrioritiesWaitInTheBackgroundPipe) {
    struct Case {
        // Only 0 and 1 keep a pipe of their own. Everything else is mapped to -1, so 7 and -100
        // end up in the same place as -1 itself.
        int priority;
        int pipe;
    } cases[] = {{-2, -1}, {2, -1}, {-1, -1}, {0, 0}, {1, 1}, {7, -1}, {-100, -1}};
    for (auto c : cases) EXPECT_EQ(loader().GetResourcePriority(c.priority), c.pipe) << c.priority;

    for (auto n : {"min", "max", "def"}) Single(n);
    facade().LoadResourceAsync("min", res::ResourcePriority_Min);
    facade().LoadResourceAsync("max", res::ResourcePriority_Max);
    facade().LoadResourceAsync("def", res::ResourcePriority_Def);
    EXPECT_EQ(loader().WaitingCount(-1), 2u);
    for (int i = 0; i < 3; ++i) {
        Frame();
        FinishAll();
    }
    // The default request overtakes both, and the two that share the background pipe keep the
    // order in which they were issued.
    EXPECT_THAT(access->asyncLoads, ElementsAre("def", "min", "max"));
}

TEST_F(LoaderQueueTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    std::vector<int> index;
    for (auto n : {"x", "y", "z"}) {
        Single(n);
        index.push_back(facade().LoadResourceAsync(n, res::ResourcePriority_Self));
    }
    Expect(index[0]);
    // Callbacks run newest first, so the throwing one sits between z and x. Seeing x reported
    // proves that the queue went on after the exception.
    facade().RegisterCallBack(index[1], [](int, const res::ObjectPtr&) { throw std::runtime_error("boom"); });
    Expect(index[2]);
    Frame();
    FinishAll();
    Frame();
    EXPECT_THAT(reported, ElementsAre(Done(index[2], "z"), Done(index[0], "x")));
    EXPECT_THAT(TakeLog(Log_Type::LT_Error), ElementsAre(Err("boom thrown as std::runtime_error")));
    // The entry that threw has left the queue too, so it is not called again in the next tick.
    EXPECT_EQ(loader().CallbackQueueLength(), 0u);
}

TEST_F(LoaderQueueTest, CallbacksStopAfterFiveMillisecondsAndGoOnNextTick) {
    std::vector<int> index;
    for (auto n : {"p", "q", "r"}) {
        Single(n);
        index.push_back(facade().LoadResourceAsync(n, res::ResourcePriority_Self));
        facade().RegisterCallBack(index.back(), [this](int i, const res::ObjectPtr&) {
            reported.push_back(std::to_string(i));
            // Moving the manual clock inside the callback makes the time budget measurable without
            // real waiting, so the result does not depend on the speed of the machine.
            clock->Advance(0.003);  // each callback takes 3 ms
        });
    }
    Frame();
    FinishAll();
    Frame();
    // 0 ms: r runs; 3 ms: q runs; 6 ms: over budget.
    EXPECT_THAT(reported, ElementsAre(std::to_string(index[2]), std::to_string(index[1])));
    // Frame moves the clock by about 16.7 ms before the tick, more than the whole budget. The
    // remaining callback p still runs, so the budget is counted afresh within each tick.
    Frame();
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(LoaderQueueTest, StopRemovesAWaitingRequestButNotOneInFlight) {
    Single("a");
    Single("b");
    const int a = facade().LoadResourceAsync("a", res::ResourcePriority_Def);
    const int b = facade().LoadResourceAsync("b", res::ResourcePriority_Def);
    Expect(a);
    Expect(b);
    Frame();  // a in flight, b in its pipe
    facade().StopLoading(a);
    facade().StopLoading(b);
    facade().StopLoading(b);       // asked twice: one stop
    facade().StopLoading(999999);  // never issued: ignored
    Frame();
    // Only the stop for a leaves a line, because a is no longer in a pipe when the stop is
    // handled. The stop for b succeeds silently, and the repeated and unknown ones add nothing.
    EXPECT_THAT(TakeLog(), ElementsAre(Warn("RemoveResource " + std::to_string(a) + " Not Find!!")));
    EXPECT_EQ(loader().WaitingCount(0), 0u);

    FinishAll();
    Frame();
    // The extra frame gives b a chance to start if it had survived its stop.
    Frame();
    EXPECT_THAT(reported, ElementsAre(Done(a, "a")));
    EXPECT_THAT(access->asyncLoads, ElementsAre("a"));
}

TEST_F(LoaderQueueTest, SynchronousLoadDuringABatchFinishesTheBatchFirst) {
    WriteBundle("shared", {{"Assets/One.txt", "1"}, {"Assets/Two.txt", "2"}});
    Describe("Assets/One.txt", {"shared"});
    Describe("Assets/Two.txt", {"shared"});
    const int one = facade().LoadResourceAsync("Assets/One.txt", res::ResourcePriority_Def);
    Expect(one);
    Frame();
    ASSERT_EQ(loader().InFlightCount(), 1u);

    // Two.txt lives in the bundle that is already being loaded for One.txt. The call completes
    // that batch on the spot and then takes the asset from the same bundle, with no second load.
    res::ObjectPtr two = facade().LoadResource("Assets/Two.txt");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->Name(), "Assets/Two.txt");
    EXPECT_EQ(loader().InFlightCount(), 0u);
    // The callback for One.txt is queued, not run inside LoadResource, so the caller is not
    // re-entered; it runs in the next tick.
    EXPECT_EQ(loader().CallbackQueueLength(), 1u);
    EXPECT_THAT(TakeLog(), ElementsAre(Warn("ForceAsyncEnd,m_vBundleAsyncDataDic.Count = 1")));
    EXPECT_TRUE(access->syncLoads.empty());  // the bundle came from the forced request
    EXPECT_EQ(BundleCount("shared"), 2);

    Frame();
    EXPECT_THAT(reported, ElementsAre(std::to_string(one) + ":Assets/One.txt"));
}

TEST_F(LoaderQueueTest, MissingMainBundleIsLoggedInTheTickItMovesAndTheNextRequestMovesNextTick) {
    Describe("Lost", {"nowhere"});
    Single("next");
    const int lost = facade().LoadResourceAsync("Lost", res::ResourcePriority_Def);
    Expect(lost);
    facade().LoadResourceAsync("next", res::ResourcePriority_Def);
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre(Err("Failed to LoadBundleAsync: nowhere"), Err("资源加载失败2 ！！nowhere "),
                                       Err("4Load Resource Failed!! resPath = Lost")));
    EXPECT_EQ(loader().InFlightCount(), 0u);
    // The failed request used up this tick's move, so next is still waiting even though nothing is
    // in flight.
    EXPECT_EQ(loader().WaitingCount(0), 1u);
    EXPECT_EQ(loader().KeyBundleData("Lost"), nullptr);
    Frame();
    // The access object notes a name before it looks for the file, which is why nowhere appears
    // here although no load was created for it.
    EXPECT_THAT(access->asyncLoads, ElementsAre("nowhere", "next"));
    EXPECT_THAT(reported, IsEmpty());
}

TEST_F(LoaderQueueTest, OneTickInTenSecondsDoesNoQueueWork) {
    Single("a");
    Frame();
    facade().LoadResourceAsync("a", res::ResourcePriority_Def);
    Frame(9.5);  // now - (-1) >= 10: this tick only samples the time
    EXPECT_TRUE(access->asyncLoads.empty());
    // The skipped tick did not lose the request; the next ordinary tick starts it.
    Frame();
    EXPECT_THAT(access->asyncLoads, ElementsAre("a"));
}

TEST_F(LoaderQueueTest, LoadingQueueReplaceMovesARequestWithinItsPipe) {
    Single("first");
    Single("second");
    const int first = facade().LoadResourceAsync("first", res::ResourcePriority_Def);
    const int second = facade().LoadResourceAsync("second", res::ResourcePriority_Def);
    EXPECT_EQ(loader().SequenceKeyOf(first), 1u);
    EXPECT_EQ(loader().SequenceKeyOf(second), 2u);
    // No request holds key 9, so nothing is moved and the answer is false.
    EXPECT_FALSE(facade().LoadingQueueReplace(res::ResourcePriority_Def, 9, 10));
    // The first request goes from key 1 to key 5 and so falls behind the second at key 2, which is
    // now the lowest key and starts first.
    EXPECT_TRUE(facade().LoadingQueueReplace(res::ResourcePriority_Def, 1, 5));
    Frame();
    EXPECT_THAT(access->asyncLoads, ElementsAre("second"));
    // A new request skips keys already used in the pipe.
    Single("third");
    const int third = facade().LoadResourceAsync("third", res::ResourcePriority_Def);
    // The vacated key 1 is not given out again, and the move to 5 does not push the numbering
    // beyond 5.
    EXPECT_EQ(loader().SequenceKeyOf(third), 3u);
}

TEST_F(LoaderQueueTest, ExhaustedRequestCounterRefusesRequestsWithAnErrorLine) {
    Single("a");
    // The counter is static and outlives the test, so its value is saved here and put back before
    // the log is checked.
    const int32_t saved = res::ResourceUtils::m_nIndexCounter;
    // The counter holds the last index given out. One more request reaches 2147483647, the largest
    // 32-bit signed value, and after that each request gets -1 and an error line instead of a
    // wrapped index.
    res::ResourceUtils::m_nIndexCounter = 2147483646;
    EXPECT_EQ(facade().LoadResourceAsync("a", 0), 2147483647);
    EXPECT_EQ(facade().LoadResourceAsync("a", 0), -1);
    EXPECT_EQ(facade().LoadResourceAsync("a", 0), -1);
    res::ResourceUtils::m_nIndexCounter = saved;
    EXPECT_THAT(TakeLog(), ElementsAre(Err("GetCounter Resource Totals > 2147483647  ??????????????????"),
                                       Err("GetCounter Resource Totals > 2147483647  ??????????????????")));
}

}  // namespace
}  // namespace res_test
