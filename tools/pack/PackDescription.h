#pragma once
// The content source's description, "pack.json" at the root of the source folder
// (docs/content-pipeline.md):
//   { "buildConfig": "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
//     "lua": "Lua",
//     "firstScene": "Boot.scene.json",
//     "bundles": [ { "name": "common", "assets": ["Assets/AppRes"] },
//                  { "name": "ui", "assets": ["Assets/Demo/UI", "Assets/Demo/Icon.png"], "dependencies": ["common"] }
//                  ],
//     "packs": [ { "name": "scenes.pack", "bundles": ["town"] } ] }
// Asset entries are files or folders (taken with everything below them) relative to the source.
#include <string>
#include <vector>

namespace corvane::pack {

struct BundleSpec {
    std::string name;
    std::vector<std::string> assets;        // as written: files or folders
    std::vector<std::string> dependencies;  // direct, in order
};

struct PackSpec {
    std::string name;
    std::vector<std::string> bundles;
};

struct PackDescription {
    static constexpr const char* kFileName = "pack.json";

    std::string buildConfig;
    std::string lua;  // empty: no scripts
    // A scene description (JSON) that becomes the package's first scene; empty: the host's
    // built-in first scene.
    std::string firstScene;
    std::vector<BundleSpec> bundles;
    std::vector<PackSpec> packs;

    // Reads SRC/pack.json; throws std::runtime_error naming the file and the fault.
    static PackDescription Load(const std::string& sourceDir);
    static PackDescription Parse(const std::string& text, const std::string& file);
};

}  // namespace corvane::pack
