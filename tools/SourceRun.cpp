/*
 * Runs a content folder without packing, either in this process or, with --watch, as a child that
 * is restarted on changes. In the direct case ApplySourceDefaults completes the options,
 * StartSourceRun fills two static hooks (the asset source and the script folder) and adds the
 * first scene, and EndSourceRun empties those hooks. WatchSource leaves the hooks alone: it starts
 * this same program again without --watch and polls both the child and a SourceWatcher until a
 * signal arrives.
 */
#include "tools/SourceRun.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/AppStartup.h"
#include "app/host/LuaManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/io/File.h"
#include "res/editor/FolderAssetSource.h"
#include "res/facade/ResourceManager.h"
#include "tools/Cli.h"
#include "tools/RunCommand.h"
#include "tools/SourceWatcher.h"
#include "tools/pack/PackDescription.h"

extern char** environ;

namespace corvane::tools {

namespace fs = std::filesystem;
namespace res = com::tolva::plugin::res;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr auto kStopGrace = std::chrono::seconds(3);

std::atomic<bool> g_stopWatching{false};

void OnWatchSignal(int) { g_stopWatching = true; }

std::string Absolute(const std::string& path) { return fs::absolute(path).lexically_normal().string(); }

// This program's own command line, as it was started.
std::vector<std::string> OwnArguments() {
    // The kernel ends each argument with a NUL, so splitting on it keeps spaces and empty
    // arguments intact.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // argv only points into the strings of args, which must stay alive until posix_spawn returns;
    // the list ends with a null pointer.
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // /proc/self/exe names the running binary whatever argv[0] or PATH say.
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Asks the run to quit (it sees an ordinary application quit) and waits for it; a run that
// does not end in time is killed.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    // waitpid gives 0 while the child still runs; once it has been reaped the loop ends. After
    // SIGKILL the blocking waitpid collects the child, so no zombie is left.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

void AddSourceOptions(CLI::App& run, RunOptions& o) {
    auto* source = run.add_option("--source", o.source,
                                  "Run a content source folder (the folder `corvane pack` reads) as it stands, "
                                  "without packing");
    // The exclusion is made only if --package is already registered on run, so that option has to
    // be added first.
    if (auto* package = run.get_option_no_throw("--package")) source->excludes(package);
    run.add_flag("--watch", o.watch, "With --source: start the run again whenever a file under the folder changes")
        ->needs(source);
}

int ApplySourceDefaults(RunOptions& o) {
    std::error_code ec;
    if (!fs::is_directory(o.source, ec)) {
        std::cerr << "corvane run: the content source folder \"" << o.source << "\" does not exist\n";
        return kUsageError;
    }
    try {
        // The result is dropped: loading here turns a bad description into a usage error before
        // anything starts, and StartSourceRun loads it again.
        pack::PackDescription::Load(o.source);
    } catch (const std::exception& e) {
        std::cerr << "corvane run: " << e.what() << "\n";
        return kUsageError;
    }
    if (!o.platformGiven) {
        // Marking the platform as given is what keeps the settings file from replacing it.
        o.platform = "windows-editor";
        o.platformGiven = true;
    }
    if (o.dataDir.empty()) o.dataDir = (fs::path(o.source) / ".corvane" / "data").string();
    const fs::path settings = fs::path(o.source) / "settings.json";
    if (o.settingsFile.empty() && fs::is_regular_file(settings, ec)) o.settingsFile = settings.string();
    if (o.consent.empty()) o.consent = "accept";
    return 0;
}

void StartSourceRun(const RunOptions& o, engine::Engine& eng) {
    const std::string root = Absolute(o.source);
    const pack::PackDescription desc = pack::PackDescription::Load(root);
    std::vector<std::string> entries;
    for (auto& bundle : desc.bundles) entries.insert(entries.end(), bundle.assets.begin(), bundle.assets.end());
    res::ResourceManager::m_EditorAssetSource = std::make_shared<res::FolderAssetSource>(root, entries);
    LuaManager::sourceScriptFolder = desc.lua.empty() ? std::string() : Absolute(root + "/" + desc.lua);

    if (desc.firstScene.empty()) {
        eng.scenes().AddScene(DefaultFirstScene());
    } else {
        const std::string file = root + "/" + desc.firstScene;
        // Adds the file's name to whatever went wrong. Both hooks are already set by then, so
        // EndSourceRun is needed even after a throw.
        try {
            eng.scenes().AddScene(engine::SceneDescription::Parse(engine::io::File::ReadAllText(file)));
        } catch (const std::exception& e) {
            throw std::runtime_error(file + ": the first scene cannot be read: " + e.what());
        }
    }
    std::cout << "running the content source " << root << " as it stands (scripts from "
              << (LuaManager::sourceScriptFolder.empty() ? "nowhere" : LuaManager::sourceScriptFolder) << ")"
              << std::endl;
}

void EndSourceRun() {
    res::ResourceManager::m_EditorAssetSource.reset();
    LuaManager::sourceScriptFolder.clear();
}

int WatchSource(const RunOptions& o) {
    std::vector<std::string> args;
    for (auto& a : OwnArguments())
        if (a != "--watch") args.push_back(a);
    // Works on a copy, since o is const: this side needs the result only to check the source and
    // to learn which data directory to ignore.
    RunOptions defaults = o;
    if (int code = ApplySourceDefaults(defaults); code != 0) return code;

    // The first look is taken before the child starts, so edits made during its start-up count as
    // changes.
    SourceWatcher watcher(o.source, {defaults.dataDir});
    g_stopWatching = false;
    std::signal(SIGINT, OnWatchSignal);
    std::signal(SIGTERM, OnWatchSignal);
    while (!g_stopWatching) {
        pid_t child = Spawn(args);
        if (child < 0) {
            std::cerr << "corvane run: cannot start the run: " << std::strerror(errno) << "\n";
            return kFailure;
        }
        bool running = true;
        while (!g_stopWatching) {
            int status = 0;
            // A child that ended by itself is reaped here once; running then stays false, so its
            // pid is not waited for or signalled again, and the next start waits for a change. A
            // child killed by a signal is shown as exit -1.
            if (running && waitpid(child, &status, WNOHANG) == child) {
                running = false;
                std::cout << "watch: the run ended (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
                          << "); waiting for a change under " << o.source << std::endl;
            }
            if (auto what = watcher.Changed()) {
                std::cout << "watch: " << *what << " changed; starting again" << std::endl;
                // Changed() has already stored the new state, so edits made while the child is
                // stopping are seen at the next look.
                if (running) Stop(child);
                running = false;
                break;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        if (running) Stop(child);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return 0;
}

}  // namespace corvane::tools
