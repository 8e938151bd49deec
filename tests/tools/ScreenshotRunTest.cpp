// `corvane run --screenshot` with the real binary: the file it writes, a bad size refused as a
// flag error, and a file that cannot be written failing the run.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace {

std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

int RunHost(const testing_support::TempDir& dir, const std::string& args) {
    const std::string cmd =
        Binary() + " run --fast --data-dir " + dir / "data" + " " + args + " > " + dir / "run.log" + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ScreenshotRun, TheLastFrameIsSavedAtTheSizeAskedForWithTheConsoleOnIt) {
    testing_support::TempDir dir;
    ASSERT_EQ(RunHost(dir, "--screenshot " + dir / "shot.png" + " --size 320x200 --console"), 0) << dir.Read("run.log");
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load((dir / "shot.png").c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels) << dir.Read("run.log");
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // The console's check boxes and tabs are in the top rows; the rest of the screen is empty.
    int top = 0, rest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + (y * w + x) * 4;
            if (p[0] + p[1] + p[2] > 200) ++(y < 100 ? top : rest);
        }
    stbi_image_free(pixels);
    EXPECT_GT(top, 200);
    EXPECT_EQ(rest, 0);
    // One frame when no limit is given.
    EXPECT_NE(dir.Read("run.log").find("OnApplicationQuit (frame 1,"), std::string::npos) << dir.Read("run.log");
}

TEST(ScreenshotRun, ABadSizeIsAFlagErrorAndAnUnwritableFileAFailureNamingIt) {
    testing_support::TempDir dir;
    for (const char* size : {"0x10", "100", "10x10x10", "9000x10"}) {
        const int status = RunHost(dir, "--screenshot " + dir / "a.png" + " --size " + size);
        EXPECT_NE(status, 0) << size;  // a flag error, before anything runs
        EXPECT_NE(status, 1) << size;
        EXPECT_NE(dir.Read("run.log").find("--size"), std::string::npos) << dir.Read("run.log");
    }
    EXPECT_EQ(RunHost(dir, "--screenshot " + dir / "no/such/folder/a.png"), 1);
    EXPECT_NE(dir.Read("run.log").find("screenshot \"" + dir / "no/such/folder/a.png" + "\": cannot write the file"),
              std::string::npos)
        << dir.Read("run.log");
}
