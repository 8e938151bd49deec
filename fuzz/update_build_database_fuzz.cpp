// Fuzz target: the bundle manifest "_build" on arbitrary text, read through the storage
// contract and then asked every question the host asks. A damaged manifest is a format error
// the database reports, never a crash; dependency walks end (cycles included) and never name
// the bundle itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "update/manifest/BuildDatabase.h"

namespace {

// Only "_build" in the Initial location, from memory.
class OneFileSystem : public KarvoSDK::FileSystem {
public:
    std::string build;
    bool Exists(KarvoSDK::Location l, const std::string& n) override {
        return l == KarvoSDK::Location::Initial && n == "_build";
    }
    void Delete(KarvoSDK::Location, const std::string&) override {}
    int64_t GetLength(KarvoSDK::Location, const std::string&) override { return int64_t(build.size()); }
    void Copy(KarvoSDK::Location, const std::string&, KarvoSDK::Location, const std::string&) override {}
    std::vector<std::string> GetFiles(KarvoSDK::Location) override { return {}; }
    std::unique_ptr<engine::io::Stream> Open(KarvoSDK::Location l, const std::string& n, engine::io::FileMode,
                                             engine::io::FileAccess) override {
        if (!Exists(l, n)) throw engine::io::FileNotFoundException(n);
        return std::make_unique<engine::io::MemoryStream>(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(build.data()), build.size()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine engine;  // the database logs through the engine log
    OneFileSystem fs;
    fs.build.assign(reinterpret_cast<const char*>(data), size);
    KarvoSDK::BuildDatabase db(fs);
    db.EnsureLoaded();
    for (const std::string& bundle : db.GetAllBundleNames()) {
        for (const std::string& asset : db.GetAssetPaths(bundle))
            if (!db.GetBundleName(asset)) std::abort();  // every listed asset has a bundle
        for (bool recursive : {false, true}) {
            const auto deps = db.GetBundleDependencies(bundle, recursive);
            if (recursive && std::find(deps.begin(), deps.end(), bundle) != deps.end()) std::abort();
        }
        KarvoSDK::Location where;
        std::string file;
        int64_t offset = 0, length = 0;
        db.LocateBundle(bundle, where, file, offset, length);
    }
    db.GetBundleName(std::string(fs.build.substr(0, 64)));
    return 0;
}
