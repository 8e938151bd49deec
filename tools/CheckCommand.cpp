/*
 * Checks a content source and counts what it finds. RunCheck makes one Checker for the folder and
 * turns its error count into the exit code. Run loads the pack description, then walks the
 * bundles, the build configuration, the first scene and the scripts. Each problem goes through
 * Error, which prints and counts it, so that one run can report many. The bundles must come first:
 * they fill owner_, which the build configuration check looks up.
 */
#include "tools/CheckCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/SceneDescription.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/AssetPath.h"
#include "platform/io/File.h"
#include "tools/Cli.h"
#include "tools/LuaBytecodeCompiler.h"
#include "tools/pack/PackDescription.h"

namespace corvane::tools {

namespace fs = std::filesystem;

namespace {

// Good for one Run: the counters and owner_ only grow, so a second Run would see every asset as
// already owned.
class Checker {
public:
    explicit Checker(fs::path root) : root_(std::move(root)) {}

    void Run() {
        pack::PackDescription desc;
        try {
            desc = pack::PackDescription::Load(root_.string());
        } catch (const std::exception& e) {
            // Without a readable description there are no bundles, scene or script folder to look
            // at, so this error ends the run.
            Error(e.what());
            return;
        }
        const std::string descFile = (root_ / pack::PackDescription::kFileName).string();
        for (auto& bundle : desc.bundles)
            for (auto& entry : bundle.assets) CheckEntry(bundle.name, entry, descFile);
        CheckBuildConfig(desc, descFile);
        // The first scene and the scripts are optional, and an empty name skips them. The build
        // configuration above is checked in every case.
        if (!desc.firstScene.empty()) CheckFirstScene((root_ / desc.firstScene).string());
        if (!desc.lua.empty()) CheckScripts(root_ / desc.lua, descFile);
    }

    // A file counts as an asset once, when it is first claimed, even if it then fails to decode.
    // Scripts are counted before compiling, so broken ones are included.
    size_t errors = 0, assets = 0, scripts = 0;

private:
    void Error(const std::string& text) {
        ++errors;
        std::cerr << text << "\n";
    }

    // Turns one bundle entry, a file or a whole folder, into a list of files for CheckAsset.
    void CheckEntry(const std::string& bundle, const std::string& entry, const std::string& descFile) {
        const fs::path p = root_ / entry;
        std::error_code ec;
        // This has to precede any use of p: joining an absolute path with operator/ drops root_
        // and yields the absolute path alone.
        if (entry.empty() || fs::path(entry).is_absolute() || entry.find("..") != std::string::npos)
            return Error(descFile + ": bundle \"" + bundle + "\" names \"" + entry +
                         "\", which is not a path inside the source folder");
        std::vector<fs::path> files;
        if (fs::is_regular_file(p, ec)) {
            files.push_back(p);
        } else if (fs::is_directory(p, ec)) {
            for (auto& f : fs::recursive_directory_iterator(p, ec))
                if (f.is_regular_file()) files.push_back(f.path());
            // Directory iteration has no fixed order; sorting makes the errors come out in the
            // same order on each run.
            std::sort(files.begin(), files.end());
        } else {
            return Error(p.string() + ": not found (named by bundle \"" + bundle + "\" in " + descFile + ")");
        }
        for (auto& file : files) CheckAsset(bundle, file);
    }

    void CheckAsset(const std::string& bundle, const fs::path& file) {
        // The asset path is relative to the source folder with forward slashes: content/ui/a.png
        // under the root content becomes ui/a.png.
        const std::string path = file.lexically_relative(root_).generic_string();
        // emplace leaves an existing element alone, so the first bundle keeps the asset and
        // it->second can name it in the message.
        auto [it, fresh] = owner_.emplace(engine::AssetPath::Key(path), bundle);
        if (!fresh)
            return Error(file.string() + ": in two bundles (\"" + it->second + "\" and \"" + bundle +
                         "\"); an asset belongs to one bundle");
        ++assets;
        try {
            std::string text = engine::io::File::ReadAllText(file.string());
            engine::BundleEntry entry;
            entry.path = path;
            entry.kind = engine::AssetKindForPath(path);
            // The decoded asset is dropped; only an exception from reading or decoding matters
            // here.
            engine::AssetDecoder::Decode(entry, std::vector<uint8_t>(text.begin(), text.end()));
        } catch (const std::exception& e) {
            Error(file.string() + ": " + e.what());
        }
    }

    void CheckBuildConfig(const pack::PackDescription& desc, const std::string& descFile) {
        const std::string file = (root_ / desc.buildConfig).string();
        if (!owner_.count(engine::AssetPath::Key(desc.buildConfig)))
            return Error(file + ": the build configuration file is in no bundle (or missing); list it in " + descFile);
        try {
            auto j = nlohmann::json::parse(engine::io::File::ReadAllText(file));
            // Each missing key gets its own error, so a file holding [] reports two. The contains
            // test runs before j[key] because operator[] on a non-const object would insert the
            // absent key.
            for (const char* key : {"appVer", "resVer"})
                if (!j.is_object() || !j.contains(key) || !j[key].is_string())
                    Error(file + ": the build configuration needs the text member \"" + key + "\"");
        } catch (const std::exception& e) {
            Error(file + ": the build configuration is not valid JSON: " + e.what());
        }
    }

    void CheckFirstScene(const std::string& file) {
        try {
            engine::SceneDescription::Parse(engine::io::File::ReadAllText(file));
        } catch (const std::exception& e) {
            Error(file + ": the first scene cannot be read: " + e.what());
        }
    }

    void CheckScripts(const fs::path& folder, const std::string& descFile) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            return Error(folder.string() + ": the scripts folder named by \"lua\" in " + descFile + " is missing");
        // No return here: the remaining scripts are still compiled when Main.lua is missing.
        if (!fs::is_regular_file(folder / "Main.lua", ec))
            Error((folder / "Main.lua").string() + ": missing; the host starts the scripts with it");
        std::vector<fs::path> files;
        for (auto& f : fs::recursive_directory_iterator(folder, ec))
            if (f.is_regular_file() && f.path().extension() == ".lua") files.push_back(f.path());
        std::sort(files.begin(), files.end());
        LuaBytecodeCompiler compiler;
        for (auto& file : files) {
            ++scripts;
            // The try sits inside the loop so that one script that fails does not keep the later
            // ones from being compiled.
            try {
                compiler.Compile(file.string(), engine::io::File::ReadAllText(file.string()));
            } catch (const std::exception& e) {
                Error(e.what());  // the compiler names file and line
            }
        }
    }

    fs::path root_;
    std::map<std::string, std::string> owner_;  // asset path key -> bundle
};

}  // namespace

// The option writes straight into o, so o must still exist when the command line is parsed.
void AddCheckCommand(CLI::App& app, CheckOptions& o) {
    auto* cmd = app.add_subcommand("check", "Validate a content source: pack.json, its assets, every script");
    cmd->add_option("source", o.source, "content source folder (holds pack.json)")->required();
}

int RunCheck(const CheckOptions& o) {
    std::error_code ec;
    // A missing folder is a wrong argument, not a content error, so it gets the usage code and no
    // summary line.
    if (!fs::is_directory(o.source, ec)) {
        std::cerr << "corvane check: the content source folder \"" << o.source << "\" does not exist\n";
        return kUsageError;
    }
    Checker checker(o.source);
    checker.Run();
    // The summary goes to standard output and the errors to standard error, so they can be
    // redirected apart.
    std::cout << "checked " << o.source << ": " << checker.assets << " assets, " << checker.scripts << " scripts, "
              << checker.errors << (checker.errors == 1 ? " error" : " errors") << std::endl;
    return checker.errors == 0 ? 0 : kFailure;
}

}  // namespace corvane::tools
