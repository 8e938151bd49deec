/*
 * Starts the engine from the command line and runs it until a limit, a signal or the application
 * itself ends it. RunHost merges the options with the settings file, checks platform, reachability
 * and paths, and returns a usage error at the first problem. RunEngine then builds the engine,
 * registers components, applies the settings, picks the first scene and adds a lasting host object
 * for the command line's own components. The signal handler and InterruptWatcher share one flag,
 * which is how Ctrl-C reaches the frame loop.
 */
#include "tools/RunCommand.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/AppStartup.h"
#include "app/bootstrap/AppMainManager.h"
#include "app/update/HotUpdateSettings.h"
#include "app/update/NetSettingsReader.h"
#include "app/update/UpdateManagrHelper.h"
#include "platform/config/HostSettings.h"
#include "platform/crypto/WarmUp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "services/ServicesConfig.h"
#include "tools/BuiltinScene.h"
#include "tools/Cli.h"
#include "tools/HeadlessConsent.h"
#include "tools/SourceRun.h"
#include "tools/StartupWatch.h"
#include "tools/StdinCommands.h"

namespace corvane::tools {

namespace {

// Written by the signal handler and read by the frame loop. A lock-free atomic is one of the few
// things a handler may touch.
std::atomic<bool> g_interrupted{false};

// Does no more than set the flag, since a handler that called into the engine could interrupt it
// halfway through an allocation or while it holds a lock.
void OnSignal(int) { g_interrupted = true; }

// Turns Ctrl-C into an ordinary application quit, so components see OnApplicationQuit.
class InterruptWatcher : public engine::Component {
public:
    void Update() override {
        if (g_interrupted) engine::Engine::Current().Quit();
    }
};

// On an unknown word, out keeps its value and the caller reports the error.
bool ParseReachability(const std::string& text, engine::NetworkReachability& out) {
    if (text == "none")
        out = engine::NetworkReachability::NotReachable;
    else if (text == "carrier")
        out = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (text == "wifi" || text == "local")
        out = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    else
        return false;
    return true;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. The last fallback is a relative path,
    // which RunHost makes absolute.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/corvane";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/corvane";
    return "corvane-data";
}

void PrintLog(const std::string& text, const std::string& stack, engine::LogType type) {
    std::ostream& out = std::cout;
    out << '[' << engine::LogTypeName(type) << "] " << text << '\n';
    // Adds a line break only when the stack text lacks one. Flushing after each entry keeps the
    // log current when the output goes to a pipe or a file.
    if (!stack.empty()) out << stack << (stack.back() == '\n' ? "" : "\n");
    out.flush();
}

// CLI11's own range check prints the largest double in full; this one says what it wants.
const CLI::Validator kNotNegative(
    [](std::string& text) {
        try {
            // An empty string tells CLI11 that the value is fine. Text that is no number makes
            // stod throw and ends up at the message below, as does -1.
            if (std::stod(text) >= 0) return std::string();
        } catch (const std::exception&) {
        }
        return "\"" + text + "\" is not a number of 0 or more";
    },
    "NUMBER >= 0");

// Every layer has read its section by now: what nobody asked for is a typo or a stale key.
void WarnUnknownKeys(const config::HostSettings& settings) {
    for (const auto& u : settings.UnknownKeys()) {
        std::cerr << "corvane run: warning: host settings (" << settings.source() << "): unknown key \"" << u.key
                  << "\"";
        if (!u.nearest.empty()) std::cerr << "; did you mean \"" << u.nearest << "\"?";
        std::cerr << " (it is ignored; docs/settings.md lists the keys)\n";
    }
}

}  // namespace

void AddRunCommand(CLI::App& app, RunOptions& o) {
    auto* run = app.add_subcommand("run", "Run the host: the first scene, frame by frame");
    run->add_option("--package", o.package, "The installed package (a zip on Android, a folder elsewhere)");
    run->add_option("--data-dir", o.dataDir, "The persistent data directory (default: ~/.local/share/corvane)");
    // The each callback runs only when the option is given, so a typed "--platform android" can be
    // told from the default and still beats the settings file.
    run->add_option("--platform", o.platform, "android (default), iphone, windows, windows-editor, linux, editor")
        ->each([&o](const std::string&) { o.platformGiven = true; });
    run->add_option("--settings", o.settingsFile, "The host settings, a JSON file (see docs/settings.md)");
    run->add_option("--frames", o.frames, "Stop after N frames")->check(kNotNegative);
    run->add_option("--seconds", o.seconds, "Stop after S seconds of run time")->check(kNotNegative);
    run->add_flag("--fast", o.fast, "Manual clock: 1/60 s per frame, no sleeping");
    run->add_option("--consent", o.consent, "Answer the privacy consent panel: accept or decline")
        ->check(CLI::IsMember({"accept", "decline"}));
    run->add_option("--mobile-data", o.mobileData,
                    "Answer the hot update's question about downloading over a mobile network: allow or deny")
        ->check(CLI::IsMember({"allow", "deny"}));
    AddSourceOptions(*run, o);
    AddScreenOptions(*run, o.screen);
}

int RunEngine(engine::EngineOptions options, const RunOptions& o, const config::HostSettings& settings);

int RunHost(const RunOptions& given) {
    // Watch mode takes over with the options as given; nothing below runs in this call.
    if (given.watch) return WatchSource(given);
    // The crypto library sets itself up on a helper while the settings are read and the engine
    // starts: the string ciphers' self-test runs in the first frame.
    engine::crypto::WarmUp cryptoWarmUp;
    RunOptions o = given;
    if (!o.source.empty())
        if (int code = ApplySourceDefaults(o); code != 0) return code;
    config::HostSettings settings;
    try {
        if (!o.settingsFile.empty()) settings = config::HostSettings::Load(o.settingsFile);
    } catch (const std::exception& e) {
        std::cerr << "corvane run: " << e.what() << "\n";
        return kUsageError;
    }

    engine::EngineOptions options;
    try {
        // The command line comes first, then the settings file, then the default in RunOptions.
        const std::string platform = o.platformGiven ? o.platform : settings.GetString("platform", o.platform);
        if (!engine::ParsePlatform(platform, options.profile.platform)) {
            std::cerr << "corvane run: unknown platform \"" << platform
                      << "\" (use android, iphone, windows, windows-editor, linux or editor)\n";
            return kUsageError;
        }
        const std::string reach = settings.GetString("reachability", "wifi");
        if (!ParseReachability(reach, options.profile.reachability)) {
            std::cerr << "corvane run: host settings: unknown reachability \"" << reach
                      << "\" (use none, carrier or wifi)\n";
            return kUsageError;
        }
        options.profile.version = settings.GetString("version", options.profile.version);
        // Every problem with the network and update settings is a usage error, found before
        // anything starts.
        ReadNetSettings(settings);
        HotUpdateSettings::Read(settings);
        services::LoadServicesConfig(settings);
    } catch (const std::exception& e) {
        std::cerr << "corvane run: " << e.what() << "\n";
        return kUsageError;
    }

    if (!o.source.empty()) options.profile.packagePath = std::filesystem::absolute(o.source).string();
    if (!o.package.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(o.package, ec)) {
            std::cerr << "corvane run: the package \"" << o.package << "\" does not exist\n";
            return kUsageError;
        }
        options.profile.packagePath = std::filesystem::absolute(o.package).string();
    }
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        // A directory that already exists is no error for create_directories, so a second run with
        // the same data passes.
        if (ec || !std::filesystem::is_directory(dataDir)) {
            std::cerr << "corvane run: cannot create the data directory \"" << dataDir << "\": " << ec.message()
                      << "\n";
            return kUsageError;
        }
        options.profile.persistentDataPath = std::filesystem::absolute(dataDir).string();
    }
    if (o.fast) options.clock = std::make_shared<engine::ManualClock>();

    try {
        // RunEngine destroys its engine before it returns or throws, so the statics are reset
        // after the engine is gone. The handler below repeats the two calls, because a failed run
        // would otherwise skip them.
        const int code = RunEngine(options, o, settings);
        AppMainManager::ResetStatics();
        EndSourceRun();
        return code;
    } catch (const std::exception& e) {
        AppMainManager::ResetStatics();
        EndSourceRun();
        std::cerr << "corvane run: " << e.what() << "\n";
        return kFailure;
    }
}

int RunEngine(engine::EngineOptions options, const RunOptions& o, const config::HostSettings& settings) {
    {
        // Declared before screen, which is built from it, so that screen is destroyed first.
        // PrintLog is attached at once so that messages from the later start-up steps are printed.
        engine::Engine eng(options);
        eng.log().messageReceived.AddListener(PrintLog);
        ScreenSession screen(eng, o.screen);

        RegisterBuiltinComponents();
        RegisterHostComponents();
        try {
            ApplyHostSettings(settings);
        } catch (const std::exception& e) {
            std::cerr << "corvane run: " << e.what() << "\n";  // a bad value in the settings file
            return kUsageError;
        }
        // Has to follow ApplyHostSettings: keys that are read there would otherwise be reported as
        // unknown.
        WarnUnknownKeys(settings);
        // Set after the settings file has been applied, so the command line has the last word. The
        // option's check lets only two words through, so anything but "allow" is "deny".
        if (!o.mobileData.empty())
            UpdateManagrHelper::settings().mobileData =
                o.mobileData == "allow" ? MobileDataAnswer::Allow : MobileDataAnswer::Deny;
        if (!o.source.empty()) {
            StartSourceRun(o, eng);
        } else if (o.package.empty()) {
            // No game: the built-in scene that shows the engine's life cycle.
            eng.scenes().AddScene(BuiltinFirstScene());
        } else {
            // A package that yields no first scene of its own gets the default one.
            auto packaged = PackageFirstScene(eng.application());
            eng.scenes().AddScene(packaged ? *packaged : DefaultFirstScene());
        }
        eng.LoadFirstScene();

        // Kept across scene changes; otherwise the signal watcher and the command reader could
        // vanish when another scene is loaded.
        auto host = engine::SceneObject::Create("__corvane_host");
        host->DontDestroyOnLoad();
        host->AddComponent<InterruptWatcher>();
        screen.AddOverlays(*host);
        StdinCommands::StartReader();
        host->AddComponent<StdinCommands>();
        // In a window the player answers the panel; headless, only --consent can.
        auto watch = host->AddComponent<StartupWatch>(!o.consent.empty() || o.screen.window);
        if (!o.consent.empty())
            host->AddComponent<HeadlessConsent>(o.consent == "accept" ? HeadlessConsent::Answer::Accept
                                                                      : HeadlessConsent::Answer::Decline);
        // Cleared before the handlers go in, so a signal from an earlier run does not end this one
        // and a new signal is not wiped out.
        g_interrupted = false;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);

        eng.Run(ScreenFrameLimit(o.screen, o.frames, o.seconds), o.seconds);
        screen.Finish();
        // The frame loop is over and nothing reads the flag now, so the default action returns and
        // Ctrl-C ends the process again.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        // Read inside this block, while the engine that runs the component still exists. A script
        // failure thus gives a failing exit code even though the loop itself ended normally.
        if (!watch->failure().empty()) {
            std::cerr << "corvane run: the scripts did not start: " << watch->failure() << "\n";
            return kFailure;
        }
    }
    return 0;
}

}  // namespace corvane::tools
