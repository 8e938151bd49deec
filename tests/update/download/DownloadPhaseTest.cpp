// The download phase against a scripted server: event order, requests, staged bytes, plans.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "tests/update/download/UpdateFixture.h"
#include "update/download/UpdateInfo.h"
#include "update/sdk/Utility.h"

namespace testing_support {
namespace {

using KarvoSDK::ControlFlag;
using KarvoSDK::EventId;
using KarvoSDK::VerifyMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test puts files into the package, the overlay or the scripted server, starts the download
// phase and runs frames until it ends. The fixture records events and HTTP calls, so tests can
// compare the order of steps, the ranges asked for and the bytes staged on disk. A script may
// answer a call itself, to fail or spoil it, or return nullopt to let the server answer from its
// files. Kill followed by MakeManager stands for a restart, where only what is on disk carries
// over. This constant is the largest range one request asks for.
constexpr int64_t kPiece = 65536;

// Reads the plan back from disk, so the tests check what a later apply would load and not the
// manager's memory.
std::optional<KarvoSDK::UpdateInfo> StoredPlan(KarvoSDK::FileSystem& fs) {
    return KarvoSDK::Utility::LoadObjectFromFile<KarvoSDK::UpdateInfo>(fs, KarvoSDK::UpdateManager::infoFileLocator_);
}

class DownloadPhaseTest : public UpdateTest {};

TEST_F(DownloadPhaseTest, ServerListEqualToThePackageIsUpToDateWithoutAPlan) {
    const std::vector<Content> files = {{"a", "alpha"}, {"b", "beta"}};
    Package(files);
    Serve(files);
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_THAT(events, ElementsAre("DownloadCheck", "GenerateListsBegin", "GenerateListsEnd", "DownloadUptodate"));
    // The list alone is asked for: a file whose entry matches the package costs no request.
    EXPECT_EQ(http->calls, (std::vector<HttpCall>{{std::string(kBase) + "/_list"}}));
    EXPECT_FALSE(Exists(StagingPath("info")));
    EXPECT_EQ(manager->errorMessage(), "");
}

TEST_F(DownloadPhaseTest, AnOverlayFileTheServerNoLongerNamesMakesARemovalOnlyPlan) {
    const std::vector<Content> files = {{"a", "alpha"}};
    Package(files);
    Overlay({{"old", "stale"}});
    Serve(files);
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_THAT(events, ElementsAre("DownloadCheck", "GenerateListsBegin", "GenerateListsEnd", "DownloadReady",
                                    "DownloadFinished"));
    auto plan = StoredPlan(*fs);
    ASSERT_TRUE(plan);
    // With nothing to fetch the plan is still stored, because the apply phase needs it to delete
    // "old". The transfer events are absent for the same reason: there is nothing to transfer.
    EXPECT_THAT(plan->GetDownloadList(), IsEmpty());
    EXPECT_THAT(plan->GetRemovedList(), ElementsAre("old"));
    // The retained entry points at the package's own copy, so "a" is neither staged nor put into
    // the overlay.
    EXPECT_THAT(plan->GetRetainedList(), ElementsAre(KarvoSDK::FileLocator(KarvoSDK::Location::Initial, "a")));
}

TEST_F(DownloadPhaseTest, ATrailingSlashAsksForTheListAtTheSameAddress) {
    Serve({{"a", "alpha"}});
    // The slash must not be doubled, in the list's address or in those of the files.
    manager->StartDownloadUpdate(std::string(kBase) + "/");
    ASSERT_TRUE(RunToEnd());
    ASSERT_FALSE(http->calls.empty());
    EXPECT_EQ(http->calls[0].url, std::string(kBase) + "/_list");
    EXPECT_EQ(http->calls[1].url, std::string(kBase) + "/a");
    EXPECT_EQ(events.back(), "DownloadFinished");
}

TEST_F(DownloadPhaseTest, FilesAreFetchedInPiecesAndStagedByteForByte) {
    // 131073 bytes split into two full pieces and a last one of a single byte at offset 131072.
    // "empty" needs no request at all, yet its staged file must exist for the apply to find.
    const std::string big = Bytes(2 * kPiece + 1);
    Serve({{"big", big}, {"empty", ""}, {"small", "xyz"}});
    manager->SetConcurrent(2);
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_THAT(events, ElementsAre("DownloadCheck", "GenerateListsBegin", "GenerateListsEnd", "DownloadReady",
                                    "TransferBegin", "TransferEnd", "DownloadFinished"));
    const std::string url = std::string(kBase) + "/big";
    EXPECT_EQ(http->RangedCalls(), (std::vector<HttpCall>{{url, true, 0, kPiece},
                                                          {url, true, kPiece, kPiece},
                                                          {url, true, 2 * kPiece, 1},
                                                          {std::string(kBase) + "/small", true, 0, 3}}));
    EXPECT_EQ(Read(StagingPath("big.update")), big);
    EXPECT_TRUE(Exists(StagingPath("empty.update")));
    EXPECT_EQ(Read(StagingPath("empty.update")), "");
    EXPECT_EQ(Read(StagingPath("small.update")), "xyz");
    // 131073 bytes of "big" and 3 of "small": the list itself is not counted in the download size.
    EXPECT_EQ(manager->downloadSize(), 2 * kPiece + 1 + 3);
    EXPECT_EQ(manager->bytesDownloaded(), manager->downloadSize());
    EXPECT_EQ(manager->bytesTransferred(), manager->downloadSize());
    EXPECT_EQ(manager->numberOfSuccessfulRequests(), 5);  // the list and four pieces
    EXPECT_EQ(manager->progress(), 1.0f);
}

TEST_F(DownloadPhaseTest, EachFrameKeepsConcurrentRequestsInFlight) {
    Serve({{"big", Bytes(8 * kPiece)}});
    manager->SetConcurrent(4);
    manager->StartDownloadUpdate(kBase);
    std::vector<size_t> inFlightPerFrame;
    size_t before = 0;
    while (manager->isRunning()) {
        Frame();
        // Counts the requests newly made in this frame, as the difference from the total before
        // it.
        inFlightPerFrame.push_back(http->RangedCalls().size() - before);
        before = http->RangedCalls().size();
    }
    // The list answers at frame 1; then four pieces a frame until the eight are asked for.
    EXPECT_THAT(inFlightPerFrame, ::testing::Contains(4).Times(2));
    EXPECT_EQ(http->RangedCalls().size(), 8u);
}

TEST_F(DownloadPhaseTest, AOnePieceFileIsStagedInTheFrameItsAnswerIsCollected) {
    // Files go in turn, so small files pace the transfer: a piece answered at the next frame
    // is written, its file verified and the next file asked for, all in that frame's pass.
    Serve({{"a", "1"}, {"b", "22"}, {"c", "333"}, {"d", "4444"}});
    manager->SetConcurrent(4);
    manager->StartDownloadUpdate(kBase);
    std::vector<int> askedAt;
    // The limit of 100 frames turns a stalled transfer into a failed check below instead of an
    // endless loop.
    for (int frame = 0; manager->isRunning() && frame < 100; ++frame) {
        Frame();
        while (askedAt.size() < http->RangedCalls().size()) askedAt.push_back(frame);
    }
    ASSERT_EQ(askedAt.size(), 4u);
    // A gap of 1 means the next file was asked for in the frame that collected the answer before
    // it. Checking the file in a later frame would make the gap 2 or more.
    for (size_t i = 1; i < askedAt.size(); ++i) EXPECT_EQ(askedAt[i] - askedAt[i - 1], 1) << "file " << i;
    EXPECT_EQ(Read(StagingPath("d.update")), "4444");
}

TEST_F(DownloadPhaseTest, WaitOnDownloadReadyHoldsEveryRequestUntilContinue) {
    Serve({{"a", Bytes(100)}});
    // The flag is set inside the event handler, so the phase meets it before it makes its first
    // ranged request.
    onEvent = [this](EventId id) {
        if (id == EventId::DownloadReady) manager->SetControlFlag(ControlFlag::Wait);
    };
    manager->StartDownloadUpdate(kBase);
    // Without the wait a file of one piece would be finished well within these frames, so an empty
    // call list shows that the phase is held.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_THAT(http->RangedCalls(), IsEmpty());
    EXPECT_TRUE(manager->isRunning());
    manager->SetControlFlag(ControlFlag::Continue);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    EXPECT_EQ(http->RangedCalls().size(), 1u);
}

TEST_F(DownloadPhaseTest, QuitOnDownloadReadyEndsThePhaseWithoutARequest) {
    Serve({{"a", Bytes(100)}});
    // Quit ends the phase with its own event, neither DownloadFailed nor DownloadFinished. The
    // list has been fetched by then, so only ranged calls are expected to be absent.
    onEvent = [this](EventId id) {
        if (id == EventId::DownloadReady) manager->SetControlFlag(ControlFlag::Quit);
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_THAT(events,
                ElementsAre("DownloadCheck", "GenerateListsBegin", "GenerateListsEnd", "DownloadReady", "Quit"));
    EXPECT_THAT(http->RangedCalls(), IsEmpty());
}

TEST_F(DownloadPhaseTest, FailedRequestsIsFiredAfterEvery101Failures) {
    Serve({{"a", Bytes(3 * kPiece)}});
    // Only the pieces fail: the list is let through, or the phase would never reach the transfer.
    http->script = [](const HttpCall& call, size_t) -> std::optional<HttpAnswer> {
        if (call.ranged) return HttpAnswer{true, "503 Service Unavailable", {}};
        return std::nullopt;
    };
    std::vector<size_t> failuresAtEvent;
    onEvent = [&](EventId id) {
        if (id != EventId::FailedRequests) return;
        failuresAtEvent.push_back(http->RangedCalls().size());
        // The counter is back at 0 when the event is fired, which is why the second event takes
        // another 101 failures and comes at 202.
        EXPECT_EQ(manager->numberOfFailedRequests(), 0);
        // Failed pieces are asked for again without end, so the test has to stop the phase itself.
        if (failuresAtEvent.size() == 2) manager->SetControlFlag(ControlFlag::Quit);
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(failuresAtEvent.size(), 2u);
    // At the event the 101st (202nd) answer has been counted; a few more may be in flight.
    EXPECT_GE(failuresAtEvent[0], 101u);
    EXPECT_LE(failuresAtEvent[0], 101u + 2 * 2);
    EXPECT_GE(failuresAtEvent[1], 202u);
    EXPECT_EQ(events.back(), "Quit");
    // The one success is the list, and the reset of the failure count leaves it alone.
    EXPECT_EQ(manager->numberOfSuccessfulRequests(), 1);
}

TEST_F(DownloadPhaseTest, APieceOfTheWrongLengthIsAFailedRequestAndIsAskedForAgain) {
    struct Case {
        const char* what;
        int delta;
    };
    for (const Case c : {Case{"short", -1}, Case{"long", +1}}) {
        SCOPED_TRACE(c.what);
        http->calls.clear();
        events.clear();
        // The content is filled from the first letter of the case's name, so the second round has
        // a different hash. With the same bytes it would find the file staged by the first round
        // and ask for nothing.
        const std::string content = Bytes(2 * kPiece, c.what[0]);
        Serve({{"a", content}});
        bool spoiled = false;
        http->script = [&](const HttpCall& call, size_t) -> std::optional<HttpAnswer> {
            // Only the first request for the second piece is spoiled, so its repeat gets the right
            // answer.
            if (!call.ranged || call.offset != kPiece || spoiled) return std::nullopt;
            spoiled = true;
            HttpAnswer answer = http->Serve(call);
            // The body becomes 65535 or 65537 bytes long while the answer still reports success,
            // so the length alone gives it away.
            answer.body.resize(static_cast<size_t>(call.length + c.delta), 'X');
            return answer;
        };
        manager->StartDownloadUpdate(kBase);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(events.back(), "DownloadFinished");
        EXPECT_EQ(Read(StagingPath("a.update")), content);
        // One failure in both rounds shows that the count starts afresh with each phase.
        EXPECT_EQ(manager->numberOfFailedRequests(), 1);
        EXPECT_EQ(http->RangedCalls().size(), 3u);
        // The bytes of the refused answer are left out of the transferred total.
        EXPECT_EQ(manager->bytesTransferred(), 2 * kPiece);
    }
}

TEST_F(DownloadPhaseTest, StrictMeasuresTheOverlayWhileRelaxedBelievesItsList) {
    const Content served{"a", "the new bytes"};
    struct Case {
        VerifyMode mode;
        const char* last;
        size_t ranged;
    };
    for (const Case c :
         {Case{VerifyMode::Relaxed, "DownloadUptodate", 0}, Case{VerifyMode::Strict, "DownloadFinished", 1}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        http->calls.clear();
        events.clear();
        // The files on disk hold the old bytes while the list beside them describes the new ones.
        // Both texts have 13 bytes, so comparing sizes would not reveal the difference; only
        // hashing does.
        Overlay({{"a", "the old bytes"}}, std::vector<Content>{served});
        Serve({served});
        manager->SetVerifyMode(c.mode);
        manager->StartDownloadUpdate(kBase);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(events.back(), c.last);
        EXPECT_EQ(http->RangedCalls().size(), c.ranged);
    }
}

TEST_F(DownloadPhaseTest, ARestartResumesAfterTheFilesStagedCompletely) {
    std::vector<Content> files;
    // Each file has 131082 bytes, which makes two full pieces and one of 10 bytes.
    for (char c = 'a'; c <= 'e'; ++c) files.push_back({std::string(1, c), Bytes(2 * kPiece + 10, c)});
    Serve(files);
    // One request at a time keeps the files strictly in turn, so it is known which are complete
    // when the run is killed.
    manager->SetConcurrent(1);
    manager->StartDownloadUpdate(kBase);
    // Run until the third file is being fetched (the first two are staged whole), then kill.
    while (http->RangedCalls().empty() || http->RangedCalls().back().url != std::string(kBase) + "/c" ||
           http->RangedCalls().back().offset == 0)
        Frame();
    Kill();

    MakeManager();
    manager->SetConcurrent(1);
    int64_t downloadedAtReady = -1;
    // The value is taken at DownloadReady, before the transfer adds to it, so it shows only what
    // was resumed.
    onEvent = [&](EventId id) {
        if (id == EventId::DownloadReady) downloadedAtReady = manager->bytesDownloaded();
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_THAT(events, ElementsAre("DownloadCheck", "GenerateListsBegin", "GenerateListsEnd",
                                    "VerifyDownloadedDataBegin", "VerifyDownloadedDataEnd", "DownloadReady",
                                    "TransferBegin", "TransferEnd", "DownloadFinished"));
    // Exactly "a" and "b", 262164 bytes. The part of "c" already received does not count.
    EXPECT_EQ(downloadedAtReady, 2 * (2 * kPiece + 10));
    const auto ranged = http->RangedCalls();
    ASSERT_FALSE(ranged.empty());
    // "c" starts again at offset 0 although its first piece had arrived before the kill: resuming
    // goes by whole files, not by pieces.
    EXPECT_EQ(ranged.front(), (HttpCall{std::string(kBase) + "/c", true, 0, kPiece}));
    EXPECT_EQ(ranged.size(), 9u);  // three files of three pieces
    for (const Content& f : files) EXPECT_EQ(Read(StagingPath(f.name + ".update")), f.bytes) << f.name;
}

TEST_F(DownloadPhaseTest, AChangedServerListReplacesThePlanAndResumesNothing) {
    Serve({{"a", Bytes(100, 'a')}});
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    // Name and length stay the same and only the hash changes, so the plan must be compared by
    // more than names and sizes.
    Serve({{"a", Bytes(100, 'b')}});
    http->calls.clear();
    events.clear();
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    // The events for verifying downloaded data are missing: the old staged file is not even
    // considered for the new plan.
    EXPECT_THAT(events, ElementsAre("DownloadCheck", "GenerateListsBegin", "GenerateListsEnd", "DownloadReady",
                                    "TransferBegin", "TransferEnd", "DownloadFinished"));
    auto plan = StoredPlan(*fs);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->GetDownloadList().at(0).hash, Md5Hex(Bytes(100, 'b')));
}

TEST_F(DownloadPhaseTest, UnusableListsEndThePhaseWithDownloadFailedAndTouchNothing) {
    struct Case {
        const char* what;
        std::string remoteList;
        std::string overlayList;  // empty: none
        const char* message;
    };
    const std::string ok = Karvo::ContentList::Format({{"a", 5, Md5Hex("alpha")}});
    // The first two lists do not parse. The others are well formed but name something the phase
    // must not write: a path outside the folder or below it, the overlay's own list or apply flag,
    // or the same file twice. The last has a good server list and a broken one in the overlay.
    const std::vector<Case> cases = {
        {"unparsable size", "a/five/" + Md5Hex("alpha") + "\r\n", "", "bad remote list"},
        {"too few fields", "a/5\r\n", "", "bad remote list"},
        {"path outside", Karvo::ContentList::Format({{"../evil", 5, Md5Hex("alpha")}}), "", "bad remote list"},
        {"sub folder", Karvo::ContentList::Format({{"sub/evil", 5, Md5Hex("alpha")}}), "", "bad remote list"},
        {"own list", Karvo::ContentList::Format({{"_list", 5, Md5Hex("alpha")}}), "", "bad remote list"},
        {"apply flag", Karvo::ContentList::Format({{".apply", 5, Md5Hex("alpha")}}), "", "bad remote list"},
        {"twice", Karvo::ContentList::Format({{"a", 5, Md5Hex("alpha")}, {"a", 5, Md5Hex("alpha")}}), "",
         "bad remote list"},
        {"bad overlay list", ok, "a/5\r\n", "bad local list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http->calls.clear();
        events.clear();
        // Removes the overlay list an earlier case may have written, so each case fails for its
        // own reason.
        std::filesystem::remove(OverlayPath("_list"));
        if (!c.overlayList.empty()) dir.Write("data/download/_list", c.overlayList);
        http->files[std::string(kBase) + "/_list"] = c.remoteList;
        // The file can be fetched, so a failure can come only from the lists and not from a
        // missing answer.
        http->files[std::string(kBase) + "/a"] = "alpha";
        manager->StartDownloadUpdate(kBase);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(events.back(), "DownloadFailed");
        EXPECT_EQ(manager->errorMessage(), c.message);
        EXPECT_THAT(http->RangedCalls(), IsEmpty());
        EXPECT_FALSE(Exists(StagingPath("info")));
        // This is where "../evil" would land if the path were followed from the staging or the
        // overlay folder.
        EXPECT_FALSE(Exists(dir / "data/evil"));
        EXPECT_FALSE(Exists(dir / "data/download/sub"));
    }
}

TEST_F(DownloadPhaseTest, StorageFailuresEndThePhaseWithWriteError) {
    struct Case {
        const char* what;
        const char* blocker;  // a folder where the phase must create a file
        const char* lastBeforeFailure;
    };
    // A folder with the name of the file makes its creation fail. With "info" blocked the plan
    // cannot be stored, so DownloadReady is never reached; with "b.update" blocked the transfer
    // has begun and "a" comes first.
    for (const Case c : {Case{"plan", "info", "GenerateListsEnd"}, Case{"staged file", "b.update", "TransferBegin"}}) {
        SCOPED_TRACE(c.what);
        // Clears the blocking folder and the staged files of the previous case.
        std::filesystem::remove_all(dir / "data/update");
        std::filesystem::create_directories(StagingPath(c.blocker));
        http->calls.clear();
        events.clear();
        Serve({{"a", "alpha"}, {"b", "beta"}});
        manager->StartDownloadUpdate(kBase);
        ASSERT_TRUE(RunToEnd());
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.back(), "DownloadFailed");
        EXPECT_EQ(events[events.size() - 2], c.lastBeforeFailure);
        EXPECT_EQ(manager->errorMessage(), "write error");
    }
}

TEST_F(DownloadPhaseTest, StartingAPhaseWhileOneRunsIsRefusedAndLeavesItRunning) {
    Serve({{"a", Bytes(3 * kPiece)}});
    manager->StartDownloadUpdate(kBase);
    Frame();
    manager->SetControlFlag(ControlFlag::Continue);
    // Both starts are refused with an error of their own, also the one for the same kind of phase.
    manager->StartApplyUpdate();
    manager->StartDownloadUpdate(kBase);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("StartApplyUpdate refused: the download phase is still running"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_THAT(events, ElementsAre("DownloadCheck", "GenerateListsBegin", "GenerateListsEnd", "DownloadReady",
                                    "TransferBegin", "TransferEnd", "DownloadFinished"));
    // The list and three pieces: the refused start did not ask for the list again.
    EXPECT_EQ(http->calls.size(), 4u);
}

TEST_F(DownloadPhaseTest, UpToDateClearsWhatAFinishedUpdateLeftInStaging) {
    const std::vector<Content> files = {{"a", "alpha"}};
    Overlay(files);
    Serve(files);
    // Neither file holds a usable plan, so the clean-up cannot depend on being able to read what
    // it deletes.
    dir.Write("data/update/info", "left over");
    dir.Write("data/update/info.sign", "0123456789abcdef");
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadUptodate");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data/update"));
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// Every staged file is hashed against its list entry before the phase may end: bytes that
// differ are discarded and asked for again, each time a failed request.
TEST_F(DownloadPhaseTest, AStagedFileThatDoesNotMatchItsListIsDownloadedAgain) {
    const std::string good = Bytes(2 * kPiece + 5);
    Serve({{"a", good}});
    int damaged = 0;
    http->script = [&](const HttpCall& call, size_t) -> std::optional<HttpAnswer> {
        // The second piece comes with wrong bytes the first two times it is asked for.
        if (!call.ranged || call.offset != kPiece || damaged >= 2) return std::nullopt;
        ++damaged;
        // The damaged piece has the full length and reports success, so it passes as a request and
        // is caught only when the whole file is hashed.
        return HttpAnswer{false, "", std::string(kPiece, 'X')};
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    EXPECT_EQ(Read(StagingPath("a.update")), good);
    // Each refused copy counts as one failed request, however many pieces it was made of.
    EXPECT_EQ(manager->numberOfFailedRequests(), 2);
    EXPECT_TRUE(manager->lastContentMismatch().contentMismatch);
    EXPECT_THAT(manager->lastContentMismatch().reason, ::testing::HasSubstr("a does not match its list entry"));
    // The bytes of refused copies are taken back from the counter. Otherwise it would end at three
    // times the size of the file.
    EXPECT_EQ(manager->bytesDownloaded(), manager->downloadSize());
    // Three pieces, the whole file twice more.
    EXPECT_EQ(http->RangedCalls().size(), 9u);
}

// A file is checked once the file after it is transferred: a damaged file found then is asked
// for again, and so is the file transferred after it, in list order, and the counters end as
// if each had come whole the first time.
TEST_F(DownloadPhaseTest, ADamagedFileFoundAfterTheNextFileIsTransferredFetchesBothAgainInOrder) {
    const std::string a = Bytes(2 * kPiece + 5, 'a');
    const std::string b = Bytes(kPiece + 7, 'b');
    Serve({{"a", a}, {"b", b}});
    bool damaged = false;
    http->script = [&](const HttpCall& call, size_t) -> std::optional<HttpAnswer> {
        // Only the first answer for the first piece of "a" is spoiled. Its other two pieces and
        // both pieces of "b" arrive right.
        if (!call.ranged || call.url != std::string(kBase) + "/a" || call.offset != 0 || damaged) return std::nullopt;
        damaged = true;
        return HttpAnswer{false, "", std::string(kPiece, 'X')};
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    EXPECT_EQ(Read(StagingPath("a.update")), a);
    EXPECT_EQ(Read(StagingPath("b.update")), b);
    // Only "a" is counted as failed: "b" is fetched again because of its place after "a", not for
    // a fault of its own.
    EXPECT_EQ(manager->numberOfFailedRequests(), 1);
    EXPECT_THAT(manager->lastContentMismatch().reason, ::testing::HasSubstr("a does not match its list entry"));
    EXPECT_EQ(manager->bytesDownloaded(), manager->downloadSize());
    EXPECT_EQ(manager->filesDownloaded(), 2);
    std::vector<std::string> order;
    // Runs of calls for the same address are folded into one entry, so the order of files can be
    // compared without counting pieces.
    for (const HttpCall& call : http->RangedCalls())
        if (order.empty() || order.back() != call.url) order.push_back(call.url);
    const std::string at = std::string(kBase) + "/";
    EXPECT_THAT(order, ElementsAre(at + "a", at + "b", at + "a", at + "b"));
}

// The staged file's MD5 is taken from the pieces as they are written. Two pieces that keep
// failing while the others arrive leave more pieces ahead of them than are kept in memory (and
// the later one kept when the first gap closes): the rest of the file is read back, and the file
// still checks out at its first whole copy.
TEST_F(DownloadPhaseTest, PiecesFarAheadOfFailingOnesAreHashedFromTheStagedFile) {
    // 41 pieces, the last one of 7 bytes.
    const std::string content = Bytes(40 * kPiece + 7);
    Serve({{"a", content}, {"b", "bee"}});
    manager->SetConcurrent(4);
    // First and longest delay are equal, so the repeats keep an even pace and do not back off.
    manager->SetRetryDelays(0.05, 0.05);
    std::map<int64_t, int> failures;  // piece offset -> failures so far
    // The first piece fails 5 times and the piece at index 30 fails 12 times, so the second gap is
    // still open when the first one closes.
    const std::map<int64_t, int> failing = {{0, 5}, {30 * kPiece, 12}};
    http->script = [&](const HttpCall& call, size_t) -> std::optional<HttpAnswer> {
        if (!call.ranged || call.url != std::string(kBase) + "/a" || !failing.contains(call.offset) ||
            failures[call.offset] >= failing.at(call.offset))
            return std::nullopt;
        ++failures[call.offset];
        return HttpAnswer{true, "503 Service Unavailable", {}};
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    EXPECT_EQ(Read(StagingPath("a.update")), content);
    EXPECT_EQ(Read(StagingPath("b.update")), "bee");
    // Only the scripted failures: no hash mismatch, no second copy of the file.
    EXPECT_EQ(manager->numberOfFailedRequests(), 5 + 12);
    // 41 pieces of "a", 17 repeats and the single piece of "b" make 59 calls. A second copy of "a"
    // would add another 41.
    EXPECT_EQ(http->RangedCalls().size(), 41u + 5u + 12u + 1u);
    EXPECT_EQ(manager->lastContentMismatch().what, "");
}

// A second check joins through the verifier list; it sees every file, fresh or resumed.
class RefuseFirstLook final : public KarvoSDK::StagedFileVerifier {
public:
    // One entry for each look, as name and byte count, so a repeated look is visible too.
    std::vector<std::string> seen;
    // The item and the locator are taken by value because the routine is suspended while it reads
    // and may outlive the caller's own copies. Leaving the problem text empty accepts the file.
    engine::Routine Verify(KarvoSDK::FileSystem& fs, Karvo::FileItem item, KarvoSDK::FileLocator staged,
                           std::shared_ptr<KarvoSDK::OutPara<std::string>> problem) override {
        auto ok = std::make_shared<KarvoSDK::OutPara<bool>>();
        size_t bytes = 0;
        // The file is read block by block over several steps. The lambda may refer to the local
        // counter because that lives as long as the routine does.
        co_await ReadInBlocks(
            fs, staged, [&](std::span<const uint8_t> b) { bytes += b.size(); }, ok);
        seen.push_back(item.name + ":" + std::to_string(bytes));
        // A file that could not be read is refused as well, not only the first one looked at.
        if (!ok->para || seen.size() == 1) problem->para = "the sum of " + item.name + " is not the signed one";
    }
};

TEST_F(DownloadPhaseTest, AnAddedVerifierRefusesAStagedFileLikeAHashMismatch) {
    Serve({{"a", Bytes(kPiece + 1)}, {"b", "bee"}});
    auto verifier = std::make_shared<RefuseFirstLook>();
    manager->AddStagedFileVerifier(verifier);
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    // "a" is 65537 bytes long, one full piece and one byte. It is seen again after its second
    // download, and "b" is looked at only once "a" has been accepted.
    EXPECT_THAT(verifier->seen, ElementsAre("a:65537", "a:65537", "b:3"));
    EXPECT_EQ(manager->numberOfFailedRequests(), 1);
    EXPECT_THAT(manager->lastFailedRequest().reason, ::testing::HasSubstr("is not the signed one"));
}

// A verifier that checks a file from its bytes is fed them in file order as they are written
// (also when pieces come far out of order and the rest is read back); it is asked to Verify only
// files an interrupted run left staged.
class StreamingCheck final : public KarvoSDK::StagedFileVerifier {
public:
    // Kept in the verifier and not in the check, because a check ends with its file while the test
    // reads the bytes after the phase.
    std::map<std::string, std::string> fed;  // name -> every byte its last check was fed
    std::vector<std::string> verified;       // names Verify was asked about
    int refusals = 1;                        // the first check that finishes refuses its file
    class Check final : public FileCheck {
    public:
        // Emptying the entry makes a second download replace the first one's bytes. Appending to
        // them would make a file that was fetched twice look twice as long.
        Check(StreamingCheck& owner, std::string name) : owner_(owner), name_(std::move(name)) {
            owner_.fed[name_].clear();
        }
        void Add(std::span<const uint8_t> bytes) override { owner_.fed[name_].append(bytes.begin(), bytes.end()); }
        // An empty text accepts the file. With one refusal to give, the first file to finish is
        // turned down and every later one passes.
        std::string Finish() override {
            if (owner_.refusals == 0) return "";
            --owner_.refusals;
            return "the sum of " + name_ + " is not the signed one";
        }

    private:
        // The check refers back to its verifier, which therefore has to outlive it; the test holds
        // a shared pointer to the verifier for that.
        StreamingCheck& owner_;
        std::string name_;
    };
    // A new check is made for each copy of a file, so a file refused once starts again from
    // nothing.
    std::unique_ptr<FileCheck> BeginFile(const Karvo::FileItem& item) override {
        return std::make_unique<Check>(*this, item.name);
    }
    engine::Routine Verify(KarvoSDK::FileSystem&, Karvo::FileItem item, KarvoSDK::FileLocator,
                           std::shared_ptr<KarvoSDK::OutPara<std::string>>) override {
        verified.push_back(item.name);
        // This makes the function a coroutine, as its return type requires. The problem text is
        // left alone, so every file asked about is accepted.
        co_return;
    }
};

TEST_F(DownloadPhaseTest, AVerifierCheckIsFedEachFileInOrderWhileItIsWritten) {
    // 41 pieces, the last of 3 bytes: long enough for many to arrive while the first one keeps
    // failing.
    const std::string big = Bytes(40 * kPiece + 3, 'q');
    Serve({{"a", Bytes(kPiece + 1, 'a')}, {"big", big}, {"c", "sea"}});
    auto verifier = std::make_shared<StreamingCheck>();
    manager->AddStagedFileVerifier(verifier);
    manager->SetConcurrent(4);
    manager->SetRetryDelays(0.05, 0.05);
    // The first piece of "big" fails long enough for the others to pass the kept ones.
    int failures = 0;
    http->script = [&](const HttpCall& call, size_t) -> std::optional<HttpAnswer> {
        if (!call.ranged || call.url != std::string(kBase) + "/big" || call.offset != 0 || failures >= 8)
            return std::nullopt;
        ++failures;
        return HttpAnswer{true, "503 Service Unavailable", {}};
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    EXPECT_EQ(verifier->fed["a"], Bytes(kPiece + 1, 'a'));  // fed twice: refused, then fetched again
    // Equal bytes show that nothing was skipped, repeated or swapped at the point where feeding
    // changes from pieces in memory to the file read back.
    EXPECT_EQ(verifier->fed["big"], big);
    EXPECT_EQ(verifier->fed["c"], "sea");
    EXPECT_THAT(verifier->verified, IsEmpty());
    // Eight failed answers for the first piece of "big", and one refusal of "a" by the verifier.
    EXPECT_EQ(manager->numberOfFailedRequests(), 8 + 1);
    EXPECT_THAT(manager->lastContentMismatch().reason, ::testing::HasSubstr("the sum of a is not the signed one"));

    // A restart of the same plan finds every file staged: each goes through Verify, none is fed.
    Kill();
    MakeManager();
    // A new verifier has empty records, so whatever it holds at the end comes from the restart
    // alone. Its pending refusal is never used, because no check is begun.
    auto again = std::make_shared<StreamingCheck>();
    manager->AddStagedFileVerifier(again);
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    EXPECT_THAT(again->verified, ElementsAre("a", "big", "c"));
    EXPECT_THAT(again->fed, IsEmpty());
}

// The n-th repeat of a failing request waits first * 2^(n-1) seconds, at most max.
TEST_F(DownloadPhaseTest, RepeatsOfAFailingRequestBackOffOnTheEngineClock) {
    Serve({{"a", "alpha"}});
    // The wait doubles from 0.05 to 0.1 and 0.2. The next would be 0.4 and is held at the limit of
    // 0.2.
    manager->SetRetryDelays(0.05, 0.2);
    std::vector<double> listAt, pieceAt;
    http->script = [&](const HttpCall& call, size_t) -> std::optional<HttpAnswer> {
        // The list and the piece are timed apart, since each request has a back-off of its own
        // that starts from the first delay.
        auto& times = call.ranged ? pieceAt : listAt;
        times.push_back(eng->time().realtimeSinceStartup());
        // The time is stored before the test of the count, so calls 1 to 5 fail and the sixth is
        // answered.
        if (times.size() <= 5) return HttpAnswer{true, "503 Service Unavailable", {}};
        return std::nullopt;
    };
    manager->StartDownloadUpdate(kBase);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events.back(), "DownloadFinished");
    const double waits[] = {0.05, 0.1, 0.2, 0.2, 0.2};
    for (const auto* times : {&listAt, &pieceAt}) {
        ASSERT_EQ(times->size(), 6u);
        for (size_t n = 1; n < times->size(); ++n) {
            SCOPED_TRACE(n);
            const double gap = (*times)[n] - (*times)[n - 1];
            // The small allowance covers rounding in the difference of two clock values.
            EXPECT_GE(gap, waits[n - 1] - 1e-9);
            EXPECT_LT(gap, waits[n - 1] + 0.1);  // and not much later: a few frames
        }
    }
    // Five failures for the list and five for the piece: failed list requests enter the same
    // count.
    EXPECT_EQ(manager->numberOfFailedRequests(), 10);
}

// An apply killed after its copies and before the list: a Strict check finds every file right
// and writes the list that describes them, under the apply flag.
TEST_F(DownloadPhaseTest, AStrictCheckThatFindsTheOverlayRightRewritesAListThatIsWrong) {
    const std::vector<Content> files = {{"a", "alpha"}, {"b", "beta"}};
    Serve(files);
    // The empty text stands for no list file at all. The second list leaves out "b", and the third
    // cannot be parsed, which under Strict does not end the phase with DownloadFailed.
    for (const char* list : {"", "a/5/00000000000000000000000000000000\r\n", "garbage"}) {
        SCOPED_TRACE(list);
        // Puts the files and the fixture's own list in place for each round, so the list has to be
        // replaced or removed after this call.
        Overlay(files);
        if (*list) {
            dir.Write("data/download/_list", list);
        } else {
            std::filesystem::remove(OverlayPath("_list"));
        }
        events.clear();
        manager->SetVerifyMode(VerifyMode::Strict);
        manager->StartDownloadUpdate(kBase);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(events.back(), "DownloadUptodate");
        // The comparison covers the list as well as the files, so it fails if the wrong list was
        // left as it was.
        EXPECT_EQ(OverlayFiles(), Expected(files));
        // The flag covers only the writing of the list. Left behind, it would announce an
        // unfinished apply to the next start.
        EXPECT_FALSE(Exists(OverlayPath(".apply")));
    }
}

}  // namespace
}  // namespace testing_support
