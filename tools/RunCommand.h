#pragma once
// `corvane run`: starts the engine with the first scene (the package's, or the built-in one)
// and runs frames until the game quits or a frame/second limit is reached.
#include <string>

#include "tools/ScreenOptions.h"

namespace CLI {
class App;
}

namespace corvane::tools {

struct RunOptions {
    std::string package;
    std::string dataDir;
    std::string platform = "android";
    bool platformGiven = false;  // the flag wins over the settings file
    std::string settingsFile;
    long frames = 0;
    double seconds = 0;
    bool fast = false;
    std::string consent;     // "accept" or "decline": answers the consent panel in a headless run
    std::string mobileData;  // "allow" or "deny": answers the hot update's mobile-network question
    std::string source;      // a content source folder run as it stands (tools/SourceRun.h)
    bool watch = false;      // with `source`: start again on every change
    ScreenOptions screen;    // --window, --size, --screenshot, --console
};

void AddRunCommand(CLI::App& app, RunOptions& options);
int RunHost(const RunOptions& options);

}  // namespace corvane::tools
