/*
 * Loads bundles from files or streams, lists them per engine and serves their assets by path. Each
 * load supplies a function that opens the source; the direct loads run it at once, read the index
 * and register the bundle under its name. Assets are decoded on first request and cached in slots
 * parallel to the index entries. Unloading either destroys them or moves them to the orphan list,
 * which ReleaseUnused sweeps along with the slots.
 */
#include "platform/engine/assets/AssetBundle.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineServices.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/AssetPath.h"
#include "platform/engine/assets/BundleSource.h"
#include "platform/io/FileStream.h"
#include "platform/io/Path.h"

namespace engine {

namespace {

// The current engine's loaded bundles, in load order, and the assets of bundles unloaded
// without their objects (kept until nothing else holds them).
struct LoadedBundles {
    std::vector<std::shared_ptr<AssetBundle>> loaded;
    std::vector<std::shared_ptr<Asset>> orphans;
};
std::vector<std::shared_ptr<AssetBundle>>& Loaded() { return EngineServices::OfCurrent().Get<LoadedBundles>().loaded; }
std::vector<std::shared_ptr<Asset>>& Orphans() { return EngineServices::OfCurrent().Get<LoadedBundles>().orphans; }

}  // namespace

void AssetBundle::LogError(const std::string& text) {
    // With no current engine there is no log, and the message is dropped.
    if (Engine* e = Engine::TryCurrent()) e->log().Error(text);
}

namespace {

std::shared_ptr<BundleSource> OpenFile(const std::string& path) {
    auto stream = std::make_shared<io::FileStream>(path, io::FileMode::Open, io::FileAccess::Read, io::FileShare::Read);
    return std::make_shared<BundleSource>(std::move(stream), 0, path);
}

std::shared_ptr<BundleSource> StreamSource(std::shared_ptr<io::Stream> stream, int64_t offset,
                                           const std::string& description) {
    // LoadNow calls this inside its try block, so there a null stream ends as a logged error and a
    // null bundle.
    if (!stream) throw std::invalid_argument("no stream was given");
    return std::make_shared<BundleSource>(std::move(stream), offset, description);
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadNow(const std::string& description,
                                                  const std::function<std::shared_ptr<BundleSource>()>& open) {
    std::shared_ptr<BundleSource> source;
    BundleIndex index;
    // Opening and reading the index share one handler, so a missing file and a bad index both give
    // a log line and null. Register runs after it, and its exceptions reach the caller.
    try {
        source = open();
        index = source->ReadIndex();
    } catch (const std::exception& e) {
        LogError("Failed to load asset bundle " + description + ": " + e.what());
        return nullptr;
    }
    return Register(std::move(index), std::move(source));
}

namespace {

std::string Stem(const std::string& path) { return io::Path::GetFileNameWithoutExtension(path); }

}  // namespace

// Slot i of loaded_ belongs to entry i. Its size is read from the member index_, because the
// parameter has been moved from; index_ must therefore be declared before loaded_.
AssetBundle::AssetBundle(BundleIndex index, std::shared_ptr<BundleSource> source)
    : index_(std::move(index)), source_(std::move(source)), loaded_(index_.entries.size()) {
    SetName(index_.name);
}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    return LoadNow(path, [path] { return OpenFile(path); });
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromStream(std::shared_ptr<io::Stream> stream, int64_t offset,
                                                         const std::string& description) {
    return LoadNow(description, [stream, offset, description] { return StreamSource(stream, offset, description); });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    // The path is captured by value, so the function stays usable after this call returns.
    return AssetBundleCreateRequest::Start(path, [path] { return OpenFile(path); });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromStreamAsync(std::shared_ptr<io::Stream> stream,
                                                                           int64_t offset,
                                                                           const std::string& description) {
    return AssetBundleCreateRequest::Start(
        description, [stream, offset, description] { return StreamSource(stream, offset, description); });
}

std::shared_ptr<AssetBundle> AssetBundle::Register(BundleIndex index, std::shared_ptr<BundleSource> source) {
    // The name inside the index identifies a bundle, not its file: a copy of a loaded bundle under
    // another file name is refused as well.
    if (auto other = FindLoaded(index.name)) {
        LogError("Failed to load asset bundle " + source->description() + ": a bundle named \"" + index.name +
                 "\" is already loaded (from " + other->source() + "); unload it first");
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>(std::move(index), std::move(source));
    auto home = EngineServices::OfCurrent().GetShared<LoadedBundles>();
    home->loaded.push_back(bundle);
    // The bundle remembers the list it joined, so that Unload can find it later. The link is weak
    // because the list already owns the bundle.
    bundle->home_ = home;
    if (Engine* e = Engine::TryCurrent()) e->scenes().SetSceneSource(&AssetBundle::FindScene);
    return bundle;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return Loaded(); }

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(const std::string& bundleName) {
    for (auto& b : Loaded())
        if (b->bundleName() == bundleName) return b;
    return nullptr;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // A copy, because each Unload erases from the live list and would invalidate the loop's
    // iterators.
    auto all = Loaded();
    for (auto& b : all) b->Unload(unloadAllObjects);
}

const std::string& AssetBundle::source() const { return source_->description(); }

const BundleEntry* AssetBundle::Find(const std::string& path) const {
    const size_t i = index_.IndexOf(path);
    return i == BundleIndex::npos ? nullptr : &index_.entries[i];
}

bool AssetBundle::Contains(const std::string& path) const { return Find(path) != nullptr; }

size_t AssetBundle::loadedAssetCount() const {
    return size_t(std::count_if(loaded_.begin(), loaded_.end(), [](const auto& asset) { return asset != nullptr; }));
}

std::optional<AssetKind> AssetBundle::KindOf(const std::string& path) const {
    const BundleEntry* e = Find(path);
    return e ? std::optional<AssetKind>(e->kind) : std::nullopt;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (auto& e : index_.entries) names.push_back(e.path);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    for (auto& e : index_.entries)
        if (e.kind == AssetKind::Scene) names.push_back(e.path);
    return names;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& path, std::optional<AssetKind> kind) {
    if (!IsAlive()) {
        LogError("Cannot load \"" + path + "\" from the asset bundle \"" + bundleName() + "\": it was unloaded");
        return nullptr;
    }
    const size_t i = index_.IndexOf(path);
    if (i == BundleIndex::npos) return nullptr;
    const BundleEntry& entry = index_.entries[i];
    // An unknown path and a kind mismatch give null without a log line; the kind is checked even
    // when the asset is already cached.
    if (kind && *kind != entry.kind) return nullptr;
    // Repeated requests share one object until ReleaseUnused empties the slot; the next request
    // then decodes it again.
    if (loaded_[i]) return loaded_[i];
    try {
        auto asset = AssetDecoder::Decode(entry, source_->ReadEntry(entry));
        // Filled only after decoding succeeds, so a failed load is tried afresh on the next
        // request.
        loaded_[i] = asset;
        return asset;
    } catch (const std::exception& e) {
        LogError("Failed to load \"" + path + "\" from the asset bundle \"" + bundleName() + "\": " + e.what());
        return nullptr;
    }
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!IsAlive()) return;
    // The list of the engine that loaded it, even when another engine is current now.
    auto home = std::static_pointer_cast<LoadedBundles>(home_.lock());
    // Keeps the bundle alive to the end of this method: the list may hold the last other
    // reference, and the next line erases it.
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    if (home) home->loaded.erase(std::remove(home->loaded.begin(), home->loaded.end(), self), home->loaded.end());
    for (auto& asset : loaded_) {
        if (!asset) continue;
        // Kept assets go to the orphan list so that ReleaseUnused can still find them. If the
        // engine's list is gone, the bundle just drops its reference.
        if (unloadAllLoadedObjects)
            Object::Destroy(asset.get());
        else if (home)
            home->orphans.push_back(asset);
    }
    // The index entries stay but their slots are gone, which is why LoadAsset must test IsAlive
    // before it touches loaded_[i].
    loaded_.clear();
    // An empty source replaces the old one instead of null, because source() still reads the
    // description through it. Scene readers handed out earlier hold the old source and keep
    // working.
    source_ = std::make_shared<BundleSource>(nullptr, 0, source_->description());  // lets the stream go
    Object::Destroy(this);
}

std::function<SceneDescription()> AssetBundle::FindScene(const std::string& name) {
    const std::string key = AssetPath::Key(name);
    for (auto& b : Loaded())
        for (auto& e : b->index_.entries) {
            if (e.kind != AssetKind::Scene) continue;
            const std::string path = AssetPath::Key(e.path);
            // "Assets/Demo/Intro.scene" can be asked for by its full path, without the extension,
            // or as "Intro". Bundles are searched in load order and the first match wins, so a
            // short name shared by two scenes gives the earlier one.
            const bool match = path == key || path == key + ".scene" || AssetPath::Key(Stem(e.path)) == key;
            if (!match) continue;
            // The reader may run on a worker: it holds the source and a copy of the entry.
            return [source = b->source_, entry = e] {
                const AssetBytes bytes = source->ReadEntry(entry);
                // Only parse errors gain the asset's path here; a failure in ReadEntry passes
                // through unchanged.
                try {
                    return SceneDescription::Parse(bytes.chars());
                } catch (const std::runtime_error& err) {
                    throw std::runtime_error("scene asset " + entry.path + ": " + err.what());
                }
            };
        }
    // An empty function tells the caller that no loaded bundle has the scene.
    return {};
}

size_t AssetBundle::ReleaseUnused() {
    size_t released = 0;
    // A count of 1 means that only the slot or orphan entry holds the asset. The loops must go by
    // reference, since a copied pointer would raise the count to 2 and nothing would be released.
    auto unused = [](const std::shared_ptr<Asset>& a) { return a.use_count() == 1; };
    for (auto& b : Loaded())
        for (auto& asset : b->loaded_) {
            if (!asset || !unused(asset)) continue;
            Object::Destroy(asset.get());
            // The slot is emptied but not removed, so the later slots still line up with their
            // entries.
            asset.reset();
            ++released;
        }
    auto& orphans = Orphans();
    for (auto it = orphans.begin(); it != orphans.end();) {
        // An orphan that was already destroyed is dropped and counted even while others still hold
        // it.
        if (unused(*it) || !(*it)->IsAlive()) {
            Object::Destroy(it->get());
            it = orphans.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

}  // namespace engine
