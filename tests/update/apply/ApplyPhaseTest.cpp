// The apply phase over plans made by a real download phase against a scripted server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/update/download/UpdateFixture.h"

namespace testing_support {
namespace {

using KarvoSDK::EventId;
using KarvoSDK::VerifyMode;
using ::testing::ElementsAre;

// Each test first lets Stage run a whole download, which leaves a plan and staged copies on disk,
// then may damage or interrupt something, and lets the apply phase work from what it finds there.
// Results are judged by the order of events, the frames they came in and the files left in the
// overlay and staging folders. File sizes are given in multiples of this block so that a test can
// choose how many copy steps a file takes.
constexpr int64_t kBlock = 65536;

// Corrupt has to be public because the damage functions further down call it through an
// ApplyPhaseTest reference, which protected access would refuse inside a test's derived class.
class ApplyPhaseTest : public UpdateTest {
public:
    // Downloads `files` into staging, leaving the plan for the apply phase.
    void Stage(const std::vector<Content>& files) {
        Serve(files);
        manager->StartDownloadUpdate(kBase);
        ASSERT_TRUE(RunToEnd());
        ASSERT_EQ(events.back(), "DownloadFinished");
        // The download's events are dropped so that a test's list starts at ApplyCheck and
        // eventFrames keeps the same indexes as events.
        events.clear();
        eventFrames.clear();
    }
    void Apply(VerifyMode mode) {
        manager->SetVerifyMode(mode);
        manager->StartApplyUpdate();
        ASSERT_TRUE(RunToEnd());
    }
    void Corrupt(const std::string& path) {
        // One flipped bit in the middle keeps the length, so only a hash can tell the file has
        // changed. The file must hold at least one byte.
        std::string bytes = Read(path);
        bytes[bytes.size() / 2] ^= 0x01;
        dir.Write(std::filesystem::relative(path, dir.path()).string(), bytes);
    }
};

TEST_F(ApplyPhaseTest, ARemovalOnlyPlanDeletesTheFilesAndRewritesTheList) {
    Package({{"a", "alpha"}});
    Overlay({{"old", "stale"}, {"a", "alpha"}});
    Stage({{"a", "alpha"}});
    Apply(VerifyMode::Relaxed);
    EXPECT_THAT(events, ElementsAre("ApplyCheck", "ApplyReady", "PatchBegin", "PatchEnd", "ApplyFinished"));
    // "a" is kept from the package: its stale overlay copy goes, and the overlay's list is empty.
    EXPECT_EQ(OverlayFiles(), (std::map<std::string, std::string>{{"_list", ""}}));
    // The plan itself is gone too, not only the staged files.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data/update"));
}

TEST_F(ApplyPhaseTest, TheOverlayReachesTheDiskWithItsListWhileTheApplyFlagStillMarksIt) {
    const std::vector<Content> server = {{"a", Bytes(kBlock + 1)}, {"b", "bee"}};
    Stage(server);
    Apply(VerifyMode::Relaxed);
    ASSERT_EQ(events.back(), "ApplyFinished");
    // The file system notes the flag and the list at the moment of the flush. The flag must go
    // last: removed earlier, a power cut could leave a half-written overlay that nothing marks as
    // unfinished.
    ASSERT_EQ(fs->overlayFlushes.size(), 1u);
    EXPECT_TRUE(fs->overlayFlushes[0].flagPresent);
    EXPECT_EQ(fs->overlayFlushes[0].list, Karvo::ContentList::Format(ListOf(server)));
    EXPECT_FALSE(manager->HasApplyFlag());
}

TEST_F(ApplyPhaseTest, WithoutAPlanTheApplyFailsWithBadUpdateInfo) {
    Apply(VerifyMode::Relaxed);
    EXPECT_THAT(events, ElementsAre("ApplyCheck", "ApplyFailed"));
    EXPECT_EQ(manager->errorMessage(), "bad update info");
    // A flag left behind here would make the next start look like an interrupted apply.
    EXPECT_FALSE(manager->HasApplyFlag());
}

TEST_F(ApplyPhaseTest, TheOverlayEndsWithTheServerFilesAndAListWithoutPackageFiles) {
    Package({{"p", "from the package"}});
    Overlay({{"kept", "kept bytes"}, {"gone", "x"}});
    // "p" equals the package's copy and so stays out of the overlay, "kept" is already there,
    // "new" has to be copied, and "gone" is not named by the server and is deleted.
    const std::vector<Content> server = {{"p", "from the package"}, {"kept", "kept bytes"}, {"new", Bytes(3 * kBlock)}};
    Stage(server);
    Apply(VerifyMode::Strict);
    EXPECT_THAT(events, ElementsAre("ApplyCheck", "VerifyLocalFilesBegin", "VerifyLocalFilesEnd", "ApplyReady",
                                    "PatchBegin", "PatchEnd", "ApplyFinished"));
    auto expected = Expected({{"kept", "kept bytes"}, {"new", Bytes(3 * kBlock)}});
    EXPECT_EQ(OverlayFiles(), expected);
    EXPECT_FALSE(manager->HasApplyFlag());
    EXPECT_FALSE(Exists(StagingPath("info")));
    EXPECT_FALSE(Exists(StagingPath("info.sign")));
}

TEST_F(ApplyPhaseTest, AnInterruptedApplyIsFinishedStrictlyFromWhereItStopped) {
    std::vector<Content> files;
    for (char c = 'a'; c <= 'd'; ++c) files.push_back({std::string(1, c), Bytes(kBlock + 5, c)});
    Stage(files);
    // Started directly, not through Apply, because Apply would run the phase to its end.
    manager->StartApplyUpdate();
    // Kill once the second file is copied and its staged copy deleted.
    while (Exists(StagingPath("b.update"))) Frame();
    Kill();
    ASSERT_TRUE(Exists(OverlayPath(".apply")));
    // A second copy would write the same bytes, so only the write time can show whether "a" was
    // copied again.
    const auto copiedBefore = std::filesystem::last_write_time(OverlayPath("a"));

    // The new manager shares nothing with the killed one but the files on disk, and learns of the
    // unfinished apply from the flag.
    MakeManager();
    ASSERT_TRUE(manager->HasApplyFlag());
    Apply(VerifyMode::Strict);
    EXPECT_EQ(events.back(), "ApplyFinished");
    EXPECT_EQ(OverlayFiles(), Expected(files));
    // The first entries were recognised by their hash, not copied again.
    EXPECT_EQ(std::filesystem::last_write_time(OverlayPath("a")), copiedBefore);
    EXPECT_FALSE(manager->HasApplyFlag());
}

TEST_F(ApplyPhaseTest, AChangedStagedByteIsCorruptionWhenStrictAndCopiedWhenRelaxed) {
    struct Case {
        VerifyMode mode;
        const char* last;
        const char* message;
        bool copied;
    };
    // The same damage goes through both modes: Strict hashes the staged file and stops before
    // anything is copied, while Relaxed copies the changed byte as it is.
    for (const Case c : {Case{VerifyMode::Strict, "ApplyFailed", "file corrupted", false},
                         Case{VerifyMode::Relaxed, "ApplyFinished", "", true}}) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove_all(dir / "data");
        MakeManager();
        const std::vector<Content> files = {{"a", Bytes(2 * kBlock)}};
        Stage(files);
        Corrupt(StagingPath("a.update"));
        // Read after the damage, so the Relaxed case is compared with the damaged bytes.
        const std::string staged = Read(StagingPath("a.update"));
        Apply(c.mode);
        EXPECT_EQ(events.back(), c.last);
        EXPECT_EQ(manager->errorMessage(), c.message);
        EXPECT_EQ(Exists(OverlayPath("a")), c.copied);
        if (c.copied) {
            EXPECT_EQ(Read(OverlayPath("a")), staged);
        }
    }
}

TEST_F(ApplyPhaseTest, MissingAndDamagedFilesEndTheApply) {
    struct Case {
        const char* what;
        std::function<void(ApplyPhaseTest&)> damage;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"planned file neither staged nor in the overlay",
         [](ApplyPhaseTest& t) { std::filesystem::remove(t.StagingPath("new.update")); }, "file missing"},
        {"planned file in the overlay with other bytes",
         [](ApplyPhaseTest& t) {
             // An overlay file that differs from the plan counts as missing when no staged copy is
             // there to replace it, since it may simply be the old file.
             std::filesystem::remove(t.StagingPath("new.update"));
             t.dir.Write("data/download/new", std::string(100, 'z'));
         },
         "file missing"},
        {"kept file gone", [](ApplyPhaseTest& t) { std::filesystem::remove(t.OverlayPath("kept")); }, "file missing"},
        {"kept file changed", [](ApplyPhaseTest& t) { t.Corrupt(t.OverlayPath("kept")); }, "file corrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "data");
        MakeManager();
        // "kept" is in the overlay and on the server alike, so the plan retains it and only "new"
        // is staged.
        Overlay({{"kept", Bytes(1000, 'k')}});
        Stage({{"kept", Bytes(1000, 'k')}, {"new", Bytes(100)}});
        c.damage(*this);
        Apply(VerifyMode::Strict);
        EXPECT_EQ(events.back(), "ApplyFailed");
        EXPECT_EQ(manager->errorMessage(), c.message);
    }
}

TEST_F(ApplyPhaseTest, CopiesTenBlocksAFrame) {
    struct Case {
        int64_t size;
        int64_t framesFromPatchBeginToPatchEnd;
    };
    // Copy batches, one frame each (the batch that reads the end closes the file), then a frame
    // after the staged copy is deleted.
    for (const Case c : {Case{1, 2}, Case{10 * kBlock, 3}, Case{10 * kBlock + 1, 3}, Case{20 * kBlock + 1, 4}}) {
        SCOPED_TRACE(c.size);
        std::filesystem::remove_all(dir / "data");
        MakeManager();
        Stage({{"f", Bytes(c.size)}});
        manager->StartApplyUpdate();
        // No frame has run yet: the start call itself goes as far as the first batch, so a file of
        // ten blocks and a byte already has 655360 bytes here.
        EXPECT_EQ(std::filesystem::file_size(OverlayPath("f")), static_cast<uintmax_t>(std::min(c.size, 10 * kBlock)));
        ASSERT_TRUE(RunToEnd());
        ASSERT_THAT(events, ElementsAre("ApplyCheck", "ApplyReady", "PatchBegin", "PatchEnd", "ApplyFinished"));
        EXPECT_EQ(eventFrames[3] - eventFrames[2], c.framesFromPatchBeginToPatchEnd);
        EXPECT_EQ(Read(OverlayPath("f")), Bytes(c.size));
    }
}

TEST_F(ApplyPhaseTest, QuitLeavesTheFlagAndThePlanForTheNextStart) {
    // Thirty blocks need several batches, so the quit asked for at PatchBegin comes while most of
    // the file is still to be copied.
    Stage({{"a", Bytes(30 * kBlock)}});
    onEvent = [this](EventId id) {
        if (id == EventId::PatchBegin) manager->SetControlFlag(KarvoSDK::ControlFlag::Quit);
    };
    Apply(VerifyMode::Relaxed);
    EXPECT_THAT(events, ElementsAre("ApplyCheck", "ApplyReady", "PatchBegin", "Quit"));
    EXPECT_TRUE(manager->HasApplyFlag());
    EXPECT_TRUE(Exists(StagingPath("info")));
    EXPECT_TRUE(Exists(StagingPath("a.update")));
}

}  // namespace
}  // namespace testing_support
