// The task runner: scheduling, sorting and cancelling, with tasks a test ends by hand, and the
// ranged request task against a scripted transport.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "tests/update/download/ScriptedHttp.h"
#include "update/tasks/HttpRequestTask.h"
#include "update/tasks/TaskManager.h"

namespace testing_support {
namespace {

using KarvoSDK::Task;
using KarvoSDK::TaskManager;
using KarvoSDK::TaskStatus;

// Runs until the test ends its operation with an outcome; counts its runs.
class HandTask final : public Task {
public:
    explicit HandTask(int id) : id(id) {}
    // The coroutine is static and takes the task as a shared pointer, which is kept in its frame,
    // so the task stays alive while the routine waits. This needs a task that is owned by a
    // shared_ptr.
    engine::Routine Run() override { return Body(std::static_pointer_cast<HandTask>(shared_from_this())); }
    // Valid only once a run has started, since op is null until then. The outcome is set before
    // the operation completes because the routine reads it when it resumes. Tests step a frame
    // after this before they expect the new status.
    void End(TaskStatus outcome) {
        this->outcome = outcome;
        op->Complete();
    }

    int id;
    int runs = 0;
    TaskStatus outcome = TaskStatus::Finished;
    std::shared_ptr<engine::AsyncOperation> op;

private:
    static engine::Routine Body(std::shared_ptr<HandTask> self) {
        // Overwrites the status left by an earlier run, so a failed task that is added again does
        // not look ended while it runs.
        self->status = TaskStatus::Start;
        ++self->runs;
        // A new operation for each run, as the one from the last run is already complete and would
        // not hold the routine back.
        self->op = std::make_shared<engine::AsyncOperation>();
        co_await self->op;
        self->status = self->outcome;
    }
};

class TaskManagerTest : public ::testing::Test {
public:
    TaskManagerTest() {
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        owner = engine::SceneObject::Create("Owner")->AddComponent<engine::Component>();
    }
    // Ids are 0 to n - 1 in the order of adding. The test keeps its own pointers, so it can still
    // look at a task after the manager has given it away.
    std::vector<std::shared_ptr<HandTask>> AddTasks(TaskManager& tm, int n) {
        std::vector<std::shared_ptr<HandTask>> tasks;
        for (int i = 0; i < n; ++i) {
            tasks.push_back(std::make_shared<HandTask>(i));
            tm.Add(tasks.back());
        }
        return tasks;
    }
    // One frame at 60 per second, in which waiting routines go on. It does not call the manager's
    // Update, so each test decides when ended tasks are sorted.
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    // The cast holds only while every task in the list is a HandTask.
    static std::vector<int> Ids(const TaskManager::TaskList& list) {
        std::vector<int> ids;
        for (const auto& t : list) ids.push_back(static_cast<HandTask&>(*t).id);
        return ids;
    }

    // Set by its initialiser before the constructor body passes it to the engine. The members are
    // destroyed in reverse order, so the owner is let go before the engine.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::Component> owner;
};

TEST_F(TaskManagerTest, OneUpdateStartsUpToTheLimitAndKeepsTheRestPendingInOrder) {
    TaskManager tm(*owner, 2);
    auto tasks = AddTasks(tm, 5);
    EXPECT_EQ(tm.pendingCount(), 5);
    EXPECT_EQ(tasks[0]->runs, 0);  // nothing starts before Update
    tm.Update();
    EXPECT_EQ(tm.runningCount(), 2);
    EXPECT_EQ(tm.pendingCount(), 3);
    // Running and pending together: 2 + 3.
    EXPECT_EQ(tm.count(), 5);
    EXPECT_EQ(tasks[0]->runs, 1);
    EXPECT_EQ(tasks[1]->runs, 1);
    EXPECT_EQ(tasks[2]->runs, 0);
    tasks[1]->End(TaskStatus::Finished);
    Frame();
    // One Update does both jobs: it sorts out the ended task 1 and starts task 2 in its place.
    // Task 0 still runs, so the limit of 2 is reached again and task 3 waits.
    tm.Update();
    EXPECT_EQ(Ids(tm.FetchFinishedTasks()), std::vector<int>{1});
    EXPECT_EQ(tasks[2]->runs, 1);  // the next pending one took the free place
    EXPECT_EQ(tasks[3]->runs, 0);
}

TEST_F(TaskManagerTest, EndedTasksAreSortedInRunningOrderAndFetchedOnce) {
    TaskManager tm(*owner, 3);
    auto tasks = AddTasks(tm, 3);
    tm.Update();
    // Ended in the order 2, 1, 0, so the fetched order 0, 2 can only come from the running list
    // and not from the time of ending.
    tasks[2]->End(TaskStatus::Finished);
    tasks[1]->End(TaskStatus::Failed);
    tasks[0]->End(TaskStatus::Finished);
    Frame();
    tm.Update();
    EXPECT_EQ(Ids(tm.FetchFinishedTasks()), (std::vector<int>{0, 2}));
    EXPECT_EQ(Ids(tm.FetchFailedTasks()), std::vector<int>{1});
    // Fetching empties the list, so a caller handles each ended task once.
    EXPECT_TRUE(tm.FetchFinishedTasks().empty());
    EXPECT_TRUE(tm.FetchFailedTasks().empty());
    EXPECT_EQ(tm.count(), 0);
}

TEST_F(TaskManagerTest, CancellingMovesPendingTasksAndLetsRunningOnesEnd) {
    TaskManager tm(*owner, 2);
    auto tasks = AddTasks(tm, 5);
    tm.Update();
    tm.SetCancel(true);
    // The pending tasks are looked for after an Update with the cancel flag set: 5 - 2 = 3 of
    // them, none ever run. The two running tasks only get their own flag and must end by
    // themselves.
    tm.Update();
    EXPECT_EQ(Ids(tm.FetchCancelledTasks()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(tasks[2]->runs, 0);
    EXPECT_TRUE(tasks[0]->cancel);
    EXPECT_TRUE(tasks[1]->cancel);
    EXPECT_EQ(tm.count(), 2);
    tasks[0]->End(TaskStatus::Finished);
    tasks[1]->End(TaskStatus::Failed);
    Frame();
    tm.Update();
    EXPECT_EQ(tm.count(), 0);
    // HandTask pays no heed to its cancel flag, and the manager sorts it by the status it ended
    // with, not as cancelled.
    EXPECT_EQ(Ids(tm.FetchFinishedTasks()), std::vector<int>{0});
    EXPECT_EQ(Ids(tm.FetchFailedTasks()), std::vector<int>{1});
}

TEST_F(TaskManagerTest, AFailedTaskAddedAgainRunsAfreshAndCanFinish) {
    TaskManager tm(*owner, 1);
    auto tasks = AddTasks(tm, 1);
    tm.Update();
    tasks[0]->End(TaskStatus::Failed);
    Frame();
    tm.Update();
    auto failed = tm.FetchFailedTasks();
    ASSERT_EQ(failed.size(), 1u);
    // The same object goes back in with its status still Failed; the manager must start it and not
    // sort it as failed again.
    tm.Add(failed[0]);
    tm.Update();
    // The count is already 2 without a Frame, because the first stretch of a routine runs inside
    // Update.
    EXPECT_EQ(tasks[0]->runs, 2);
    EXPECT_EQ(tasks[0]->status, TaskStatus::Start);  // reset by the new run's first step
    tasks[0]->End(TaskStatus::Finished);
    Frame();
    tm.Update();
    EXPECT_EQ(Ids(tm.FetchFinishedTasks()), std::vector<int>{0});
}

TEST_F(TaskManagerTest, WithALimitOfZeroNothingStarts) {
    TaskManager tm(*owner, 0);
    auto tasks = AddTasks(tm, 2);
    // Several rounds with frames between them, so that a start delayed by a frame or two would
    // show as well.
    for (int i = 0; i < 3; ++i) {
        tm.Update();
        Frame();
    }
    EXPECT_EQ(tm.pendingCount(), 2);
    EXPECT_EQ(tasks[0]->runs, 0);
}

TEST_F(TaskManagerTest, ARangedRequestTaskFinishesOnlyWithExactlyTheBytesAskedFor) {
    auto http = std::make_shared<ScriptedHttp>();
    http->files["http://s/f"] = "0123456789";
    // An answer of nullopt leaves the transport to serve from its files, so offset 2 and length 4
    // give "2345". A given answer replaces that.
    struct Case {
        const char* what;
        int64_t offset;
        int32_t length;
        std::optional<HttpAnswer> answer;
        TaskStatus status;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"exact", 2, 4, std::nullopt, TaskStatus::Finished, ""},
        {"error", 0, 4, HttpAnswer{true, "503 busy", {}}, TaskStatus::Failed, "503 busy"},
        {"short", 0, 4, HttpAnswer{false, {}, "012"}, TaskStatus::Failed,
         "The answer for bytes 0-3 of http://s/f held 3 bytes instead of 4"},
        {"long", 0, 4, HttpAnswer{false, {}, "01234"}, TaskStatus::Failed,
         "The answer for bytes 0-3 of http://s/f held 5 bytes instead of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script refers to the case of this turn of the loop, so it has to be set again for
        // each one.
        http->script = [&](const HttpCall&, size_t) { return c.answer; };
        auto task = std::make_shared<KarvoSDK::HttpRequestTask>(http, "http://s/f", c.offset, c.length);
        // Run directly on the owner without a manager. The routine goes as far as its request and
        // waits, hence the Start status, and the frame below brings the answer.
        owner->StartRoutine(task->Run());
        EXPECT_EQ(task->status, TaskStatus::Start);
        Frame();
        EXPECT_EQ(task->status, c.status);
        EXPECT_EQ(task->errorMessage, c.error);
        // The request can be had only after success, so a caller cannot take bytes from an answer
        // of the wrong length.
        EXPECT_EQ(task->request() != nullptr, c.status == TaskStatus::Finished);
        EXPECT_EQ(http->calls.back(), (HttpCall{"http://s/f", true, c.offset, c.length}));
    }
    // One call per case: the task does not try again by itself after a failure.
    EXPECT_EQ(http->calls.size(), cases.size());
}

}  // namespace
}  // namespace testing_support
