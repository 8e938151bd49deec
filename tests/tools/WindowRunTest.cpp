// `corvane run --window` on the packed demo under a virtual X display (Debian's Xvfb): the
// demo's button clicked through the display, seen in the log; closing the window ends the run
// with the application quit, and the screenshot saved then shows the window's picture. Skipped, with a message, when no
// virtual display can be started.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Child = testing_support::ChildProcess;

std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

const fs::path kDemo = fs::path(CORVANE_SOURCE_DIR) / "examples" / "demo";

// Pokes the window titled "corvane" on the display; the helper's exit status.
int Poke(const std::string& display, const std::string& action) {
    const std::string cmd = "DISPLAY=" + display + " " + CORVANE_X11_POKE + " " + action + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

}  // namespace

TEST(WindowRun, AClickOnTheDemosButtonReachesTheScriptsAndClosingTheWindowQuits) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no virtual display: Xvfb is not installed (apt-get install xvfb)";
    // Xvfb picks a free display number and writes it on the descriptor given (its own notes
    // come on the same pipe: the number is the line of digits alone).
    Child xvfb({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    std::string number;
    while (number.empty() && xvfb.ReadUntil("\n", 10)) {
        std::string line = xvfb.transcript.substr(xvfb.transcript.rfind('\n', xvfb.transcript.size() - 2) + 1);
        line.erase(line.find_last_not_of("\r\n") + 1);
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) number = line;
    }
    if (number.empty()) GTEST_SKIP() << "no virtual display: Xvfb did not start: " << xvfb.transcript;
    const std::string display = ":" + number;

    testing_support::TempDir dir;
    const std::string pack = Binary() + " pack " + kDemo.string() + " -o " + dir / "out" + " --settings " +
                             (kDemo / "settings.json").string() + " -q > " + dir / "pack.log" + " 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << dir.Read("pack.log");

    Child run({"/usr/bin/env", "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
               // Under the address sanitizer: the display stack's libraries (D-Bus, the X client
               // libraries SDL opens) keep small allocations until exit that are not the host's.
               "LSAN_OPTIONS=detect_leaks=0", Binary(), "run", "--window", "--size", "640x360", "--package",
               dir / "out/game.apk", "--data-dir", dir / "data", "--settings", (kDemo / "settings.json").string(),
               "--consent", "accept", "--seconds", "60", "--screenshot", dir / "window.png"});
    ASSERT_TRUE(run.ReadUntil("demo: scene loaded: Town", 30)) << run.transcript;
    // The button is at (40, 40) from the bottom-left, 200 x 80: its middle is (140, 280) in the window.
    ASSERT_EQ(Poke(display, "click corvane 140 280"), 0);
    EXPECT_TRUE(run.ReadUntil("demo: clicked: Play", 10)) << run.transcript;
    // A click beside the button reaches nothing.
    ASSERT_EQ(Poke(display, "click corvane 400 100"), 0);
    // The picture checked below is the demo's last one: its list and tweens have come to rest.
    ASSERT_TRUE(run.ReadUntil("demo: tween: sign pulsed back and forth", 30)) << run.transcript;
    ASSERT_EQ(Poke(display, "close corvane"), 0);
    EXPECT_TRUE(run.ReadUntil("demo: quit", 10)) << run.transcript;
    run.ReadToEnd();
    EXPECT_EQ(run.Wait(), 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("demo: clicked: Play"), run.transcript.rfind("demo: clicked: Play"));

    // The screenshot shows what the window showed: the icon sprite from the "ui" bundle at the
    // top-right corner and the green button at the bottom-left.
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load((dir / "window.png").c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(png) << run.transcript;
    auto at = [&](int x, int y) { return png + (y * w + x) * 4; };
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_GT(at(560, 24)[2], 150);  // the icon's top-left texel is blue
    EXPECT_LT(at(560, 24)[0], 100);
    EXPECT_EQ(at(60, 300)[1], 115);                                     // the button's colour (0.2, 0.45, 0.3)
    EXPECT_EQ(at(400, 300)[0] + at(400, 300)[1] + at(400, 300)[2], 0);  // nothing is drawn there
    stbi_image_free(png);
    xvfb.Kill();
    xvfb.Wait();
}

TEST(WindowRun, WithoutADisplayTheWindowIsRefusedSayingWhatToDo) {
    testing_support::TempDir dir;
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Binary() +
                            " run --window --fast --frames 3 --data-dir " + dir / "data" + " > " + dir / "run.log" +
                            " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << dir.Read("run.log");
    EXPECT_NE(dir.Read("run.log").find("cannot open a window: there is no display"), std::string::npos)
        << dir.Read("run.log");
    EXPECT_EQ(dir.Read("run.log").find("Main: Awake"), std::string::npos);  // nothing ran
}
