#pragma once
// The content pipeline behind `corvane pack SRC -o OUT` (docs/content-pipeline.md). From a
// content source folder it writes
//   OUT/server/   the flat content folder a content server publishes: every bundle, the pack
//                 files, the manifest "_build", the script archive "_wyp.zip" and the content
//                 list "_list" (name/size/MD5 of every other file there)
//                 (OUT/server/<content version>/ with `versioned`); signed, also "_sums" and
//                 "_sums.sig" (update/verify/ContentSums.h)
//   OUT/game.apk  the package zip: those files under "assets/bundles/", stored uncompressed,
//                 and the scripts under "assets/lua/"
// Every asset is decoded on the way (images, sounds, templates, scenes, the build
// configuration), so a bad file is refused with a message naming it before anything ships.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack/PackDescription.h"
#include "tools/pack/ScriptCompiler.h"

namespace corvane::pack {

// Where the package keeps its first scene (a scene description, JSON).
inline constexpr const char* kFirstSceneEntry = "assets/first_scene.json";

struct PackOptions {
    std::string source;
    std::string output;
    // The script archive's password; required when the source has scripts.
    std::optional<std::string> archivePassword;
    // Compiles every Lua script, so one that does not compile is refused; null checks nothing.
    ScriptCompiler* compiler = nullptr;
    // Ships the compiled bytecode instead of the script text (needs `compiler`).
    bool bytecode = false;
    // Signs the release: "_sums" and "_sums.sig" next to "_list", signed with this Ed25519
    // private key (PEM text; `signingKeyName` names it in messages). None: an unsigned pack.
    std::optional<std::string> signingKeyPem;
    std::string signingKeyName;
    // Writes the server folder as OUT/server/<content version>/ instead of OUT/server/.
    bool versioned = false;
    // Called after each step: steps done, steps in all, what was just done.
    std::function<void(size_t, size_t, const std::string&)> progress;
};

struct PackResult {
    std::string appVer;
    std::string resVer;
    std::vector<std::string> bundles;  // in description order
    size_t assetCount = 0;
    size_t scriptCount = 0;
    std::string packagePath;
    std::string serverDir;
};

class ContentPacker {
public:
    // Builds in a temporary folder beside OUT and moves the result into place only when every
    // step succeeded, so on failure OUT is exactly as it was. Throws std::runtime_error naming
    // the file that is wrong and what to do.
    static PackResult Pack(const PackOptions& options);

    // The manifest text for these bundles and their assets (pack placements in `packLines`,
    // bundle name -> "@pack/offset/size").
    struct BundleAssets {
        const BundleSpec* spec;
        std::vector<std::string> assets;
        std::string packLine;
    };
    static std::string FormatBuild(const std::vector<BundleAssets>& bundles);
};

}  // namespace corvane::pack
