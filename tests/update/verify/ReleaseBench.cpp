/*
 * Drives the real binary as child processes to make keys, pack generated content and update
 * devices, with generated sources, keys, settings and logs in one temporary directory. WriteSource
 * fills src/, Pack turns whatever src/ holds at that moment into a release, Update applies a
 * served release to a data directory, and DeviceHolds compares the outcome with the release's
 * server folder. Commands go through Run, whose logs PrivateKeyMaterialInLogs searches afterwards.
 */
#include "tests/update/verify/ReleaseBench.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "platform/io/File.h"
#include "tests/update/integration/CorvaneProcess.h"
#include "update/karvo/ContentList.h"

namespace testing_support {

namespace fs = std::filesystem;

ReleaseBench::ReleaseBench() { fs::create_directories(dir_.path() / "logs"); }

void ReleaseBench::WriteSource(const std::string& version, int changed) {
    // Clears the previous version's tree first, so src/ holds this version alone.
    fs::remove_all(dir_.path() / "src");
    std::string bundles;
    for (int i = 0; i < kBundles; ++i) {
        const bool own = i < changed;
        // An unchanged file is seeded with its index alone, so its bytes are the same in every
        // version. A changed one mixes in the version's hash: after WriteSource("1.0.1", 5), files
        // 0 to 4 differ from the baseline and file 5 onwards is identical.
        std::mt19937 rng(static_cast<unsigned>(own ? i * 7919 + std::hash<std::string>{}(version) : i));
        // Files 0, 8, 16 and 24 have 150000 bytes, the others 1000 + 97 * i, so file 1 has 1097.
        // Changed even files grow by 10 (file 2 goes from 1194 to 1204), while changed odd ones
        // keep their size and differ in content alone.
        size_t size = (i % 8 == 0 ? 150000 : 1000 + 97 * i) + (own && i % 2 == 0 ? 10 : 0);
        std::string text(size, ' ');
        for (char& c : text) c = static_cast<char>('a' + rng() % 26);
        const std::string asset = "Assets/Data/f" + std::to_string(i) + ".txt";
        dir_.Write("src/" + asset, text);
        bundles += ",\n    {\"name\": \"b" + std::to_string(i) + "\", \"assets\": [\"" + asset + "\"]}";
    }
    // This file lies under Assets/AppRes, the asset of the "common" bundle, so that bundle's
    // source differs between versions even when `changed` is 0.
    dir_.Write("src/Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
               "{ \"appVer\": \"1.0.0\", \"resVer\": \"" + version + "\" }");
    dir_.Write("src/pack.json",
               "{\n  \"buildConfig\": \"Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt\",\n  \"bundles\": [\n"
               "    {\"name\": \"common\", \"assets\": [\"Assets/AppRes\"]}" +
                   bundles + "\n  ]\n}\n");
}

CommandResult ReleaseBench::Run(const std::string& logName, std::vector<std::string> args) {
    // The running number keeps logs of the same command apart, as in 3-pack.log and 4-pack.log.
    const std::string log = dir_ / ("logs/" + std::to_string(++runs_) + "-" + logName + ".log");
    CorvaneProcess child(args, log + ".err");
    CommandResult r;
    r.exit = child.Wait(std::chrono::seconds(120));
    // Stderr is read back from its own file once the wait is over. It is appended after stdout, so
    // the output does not show how the two streams interleaved.
    r.output = child.out() + engine::io::File::ReadAllText(log + ".err");
    std::ofstream(log) << r.output;
    return r;
}

std::string ReleaseBench::Keygen(const std::string& name) {
    CommandResult r = Run("keygen", {"keygen", "-o", dir_ / ("keys/" + name)});
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_EQ(r.exit, 0) << r.output;
    // Trailing newlines are stripped because Settings puts the line inside a JSON string, where a
    // raw newline is invalid.
    std::string line = dir_.Read("keys/" + name + ".pub");
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// The fatal assertion returns from Pack alone; the calling test continues unless it checks for the
// failure itself.
void ReleaseBench::Pack(const std::string& out, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"pack", dir_ / "src", "-o", dir_ / out};
    args.insert(args.end(), extra.begin(), extra.end());
    CommandResult r = Run("pack", args);
    ASSERT_EQ(r.exit, 0) << r.output;
}

std::string ReleaseBench::Settings(const std::string& name, const std::vector<std::string>& publicKeys) {
    std::string keys;
    for (const auto& k : publicKeys) keys += std::string(keys.empty() ? "" : ", ") + "\"" + k + "\"";
    // Without keys the whole "update" section is left out, not written with an empty array. Keys
    // are inserted unescaped, so they must hold no quotes or backslashes.
    const std::string update = publicKeys.empty() ? "" : ", \"update\": {\"publicKey\": [" + keys + "]}";
    return dir_.Write("settings/" + name + ".json",
                      "{\"net\": {\"retryDelaySeconds\": 0.001, \"retryDelayMaxSeconds\": 0.001}" + update + "}");
}

CommandResult ReleaseBench::Update(const std::string& url, const std::string& dataDir, const std::string& package,
                                   const std::string& settings, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"update", "--url", url, "--data-dir", dataDir, "--give-up", "1"};
    // An empty package or settings path means the option is not passed at all.
    if (!package.empty()) args.insert(args.end(), {"--package", package});
    if (!settings.empty()) args.insert(args.end(), {"--settings", settings});
    args.insert(args.end(), extra.begin(), extra.end());
    return Run("update", args);
}

std::map<std::string, std::string> ReleaseBench::Snapshot(const fs::path& root) {
    std::map<std::string, std::string> tree;
    // A missing root gives an empty map, so callers can compare a folder that was never created.
    if (!fs::exists(root)) return tree;
    for (auto& f : fs::recursive_directory_iterator(root))
        tree[f.path().lexically_relative(root).generic_string()] =
            f.is_regular_file() ? engine::io::File::ReadAllText(f.path().string()) : "<folder>";
    return tree;
}

::testing::AssertionResult ReleaseBench::DeviceHolds(const fs::path& dataDir, const fs::path& packageServer,
                                                     const fs::path& releaseServer) {
    using engine::io::File;
    const auto list = Karvo::ContentList::Parse(File::ReadAllText((releaseServer / "_list").string()));
    // "_list" may be in the overlay although it does not list itself; its content is not compared.
    std::set<std::string> names = {"_list"};
    for (const auto& item : list) {
        names.insert(item.name);
        const fs::path overlay = dataDir / "download" / item.name;
        // The overlay copy wins even when the package has the same name, so a stale overlay file
        // is reported and not hidden by a good package copy.
        const fs::path copy = fs::exists(overlay) ? overlay : packageServer / item.name;
        if (!fs::exists(copy))
            return ::testing::AssertionFailure() << item.name << " is on neither the overlay nor the package";
        const std::string have = File::ReadAllText(copy.string());
        const std::string want = File::ReadAllText((releaseServer / item.name).string());
        if (have != want)
            return ::testing::AssertionFailure() << item.name << " differs (" << have.size() << " bytes instead of "
                                                 << want.size() << ", from " << copy.string() << ")";
    }
    if (fs::exists(dataDir / "download"))
        for (auto& f : fs::directory_iterator(dataDir / "download"))
            if (!names.contains(f.path().filename().string()))
                return ::testing::AssertionFailure() << "the overlay also holds " << f.path().filename().string();
    return ::testing::AssertionSuccess();
}

std::vector<std::string> ReleaseBench::PrivateKeyMaterialInLogs() const {
    // The lines of every private key's PEM body: any of them in a log is a leak.
    std::vector<std::string> secrets = {"PRIVATE KEY"};
    if (fs::exists(dir_.path() / "keys"))
        for (auto& f : fs::directory_iterator(dir_.path() / "keys")) {
            // Public keys may appear in logs, so they are not collected.
            if (f.path().extension() == ".pub") continue;
            std::istringstream pem(engine::io::File::ReadAllText(f.path().string()));
            for (std::string line; std::getline(pem, line);)
                if (line.rfind("-----", 0) != 0 && !line.empty()) secrets.push_back(line);
        }
    std::vector<std::string> found;
    for (auto& f : fs::recursive_directory_iterator(dir_.path())) {
        const std::string ext = f.path().extension().string();
        // Only text-like outputs are searched; packed bundles and other file types are passed
        // over.
        if (!f.is_regular_file() || (ext != ".log" && ext != ".txt" && ext != ".out" && ext != ".err")) continue;
        // The keys folder holds the secrets themselves and src/ is generated input, so neither
        // counts as a leak.
        if (f.path().parent_path().filename() == "keys" || f.path().string().find("/src/") != std::string::npos)
            continue;
        const std::string text = engine::io::File::ReadAllText(f.path().string());
        for (const auto& s : secrets)
            if (text.find(s) != std::string::npos) found.push_back(f.path().string() + ": " + s);
    }
    return found;
}

}  // namespace testing_support
