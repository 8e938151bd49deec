// The demo's main screen drawn by `corvane run --screenshot` with the real binary, read back by
// pixel probes: the radar chart's fill, the greyed-out skills button, CJK text drawn.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

const fs::path kDemo = fs::path(CORVANE_SOURCE_DIR) / "examples" / "demo";

struct Picture {
    int w = 0, h = 0;
    unsigned char* pixels = nullptr;
    ~Picture() { stbi_image_free(pixels); }
    // Image coordinates: x from the left, y from the top.
    const unsigned char* At(int x, int y) const { return pixels + (y * w + x) * 4; }
    // Pixels brighter than `level` (sum of R, G, B) in a rectangle.
    int Bright(int x0, int y0, int x1, int y1, int level) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y)[0] + At(x, y)[1] + At(x, y)[2] > level;
        return n;
    }
};

class MainScreenShot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testing_support::TempDir();
        const std::string pack = Binary() + " pack " + kDemo.string() + " -o " + *dir / "out" + " --settings " +
                                 (kDemo / "settings.json").string() + " -q > " + *dir / "pack.log" + " 2>&1";
        ASSERT_EQ(std::system(pack.c_str()), 0) << dir->Read("pack.log");
        const std::string run = Binary() + " run --fast --frames 90 --size 1280x720 --package " +
                                *dir / "out/game.apk" + " --data-dir " + *dir / "data" + " --settings " +
                                (kDemo / "settings.json").string() + " --consent accept --screenshot " +
                                *dir / "main.png" + " > " + *dir / "run.log" + " 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0) << dir->Read("run.log");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(dir->Read("run.log").find("demo: main screen: 仙途 · 主界面"), std::string::npos)
            << dir->Read("run.log");
        int n = 0;
        shot.pixels = stbi_load((*dir / "main.png").c_str(), &shot.w, &shot.h, &n, 4);
        ASSERT_TRUE(shot.pixels);
        ASSERT_EQ(shot.w, 1280);
        ASSERT_EQ(shot.h, 720);
    }
    static inline testing_support::TempDir* dir = nullptr;
    Picture shot;
};

TEST_F(MainScreenShot, TheRadarChartIsFilledWithItsDataColourAroundItsCentre) {
    // The chart's centre is 150 pixels from the left and from the top; straight down from it lies
    // the fill between two spokes (one spoke points straight up). Its data colour (0.1, 0.45, 1)
    // at alpha 0.9 to 1 over the black background.
    for (auto [x, y] : {std::pair{150, 158}, std::pair{150, 163}, std::pair{152, 160}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        const unsigned char* p = shot.At(x, y);
        EXPECT_NEAR(p[0], 25, 12);
        EXPECT_NEAR(p[1], 110, 15);
        EXPECT_GE(p[2], 225);
    }
    // Beside the chart (beyond its radius of 100) the background stays black.
    EXPECT_LT(shot.At(265, 150)[2], 20);
}

TEST_F(MainScreenShot, TheGreyedOutButtonHasEqualRedGreenAndBlueWhileItsNeighboursKeepTheirColour) {
    // The skills button (green, 110 x 44, centred 70 pixels from the right and 370 from the top)
    // is greyed out by the screen; the equipment button under it is blue.
    const unsigned char* grey = shot.At(1160, 362);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_NEAR(grey[0], 114, 6);  // the luminance of (0.2, 0.6, 0.3)
    const unsigned char* blue = shot.At(1160, 414);
    EXPECT_GT(blue[2], blue[0] + 40);
}

TEST_F(MainScreenShot, CjkLabelsAreDrawn) {
    // The title (only CJK characters and a dot) at the top centre and the 元宝 label in the coins
    // bar have lit pixels where their glyphs are; the space between them is dark.
    EXPECT_GT(shot.Bright(560, 15, 720, 50, 400), 150);
    EXPECT_GT(shot.Bright(885, 15, 935, 45, 300), 40);
    EXPECT_EQ(shot.Bright(300, 15, 480, 50, 300), 0);
}

TEST(ResourcesFlag, DrawsTheResourceDebuggerFromTheFirstFrame) {
    testing_support::TempDir dir;
    auto lit = [&](const std::string& flags) {
        const std::string png = dir / "shot.png";
        const std::string cmd = Binary() + " run --fast --size 400x300 --data-dir " + dir / "data" + " --screenshot " +
                                png + " " + flags + " > " + dir / "run.log" + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << dir.Read("run.log");
        Picture p;
        int n = 0;
        p.pixels = stbi_load(png.c_str(), &p.w, &p.h, &n, 4);
        EXPECT_TRUE(p.pixels) << dir.Read("run.log");
        return p.pixels ? p.Bright(0, 0, p.w, p.h, 120) : -1;
    };
    EXPECT_EQ(lit(""), 0);                // the built-in scene draws nothing
    EXPECT_GT(lit("--resources"), 2000);  // the debugger's window with its buttons and counts
}

}  // namespace
