// The bundle side of the bundle loader: getting bundles for a request, finishing the batch in
// flight (or forcing it), and taking the batch's assets out of their bundles.
#include "res/facade/ResLog.h"
#include "res/facade/ResourceManager.h"
#include "res/loader/BundleResourceLoader.h"
#include "res/records/BundlePool.h"
#include "res/records/ResourceUtils.h"

namespace com::tolva::plugin::res {

// Goes through the facade's bundle access object; when none is set it returns null, which the
// private overload below treats as a load that could not be started.
std::shared_ptr<engine::AssetBundleCreateRequest> BundleResourceLoader::LoadBundleAsync(const std::string& bundleName) {
    auto& access = ResourceManager::m_AssetBundleLoader;
    return access ? access->LoadBundleAsync(bundleName) : nullptr;
}

// A linear search by name over the batch in flight. A name is found here only until its bundle has
// arrived or been given up, because both erase the entry.
BundleDataPtr BundleResourceLoader::FindLoading(const std::string& bundleName) const {
    for (const BundleDataPtr& bundle : m_vBundleAsyncDataDic)
        if (bundle->BundleName() == bundleName) return bundle;
    return nullptr;
}

// Finds or makes the record of the asset path and requests its bundles. `record` is written only
// on success, so on false the caller's pointer is unchanged.
bool BundleResourceLoader::Internal_LoadResourceAsync(const std::shared_ptr<IResConfig>& config,
                                                      ObjectBundleDataPtr& record) {
    const std::string& path = config->AssetPath;
    auto it = m_vKeyBundleDataDic.find(path);
    const bool isNew = it == m_vKeyBundleDataDic.end();
    ObjectBundleDataPtr candidate = isNew ? ResourceUtils::NewObjectBundleData() : it->second;
    if (isNew) candidate->SetKey(path);
    // The cast gives null for a config of another type, and the callee fails on null just as it
    // does on an empty bundle list.
    if (!LoadBundlesForObjectAsync(dynamic_cast<const BundleResConfig*>(config.get()), candidate)) {
        GiveUpPath(path, std::move(candidate));
        return false;
    }
    // A new record enters the dictionary only after all its bundles were obtained or requested, so
    // a path that fails here leaves no half-filled entry behind.
    if (isNew) m_vKeyBundleDataDic.emplace(path, candidate);
    record = std::move(candidate);
    return true;
}

// Index 0 of the name array is the main bundle and the rest are its dependencies, requested first.
// With {m, a, b} the order is a, b, m. Success means only that each bundle is loaded or has a
// request; the bundles themselves may arrive ticks later. After a failure, requests already
// started stay in the batch list.
BundleDataPtr BundleResourceLoader::LoadBundlesForObjectAsync(const BundleResConfig* config,
                                                              const ObjectBundleDataPtr& record) {
    // The record may be reused from an earlier request for the same path, so its dependency list
    // is emptied before it is filled again.
    record->ClearDepBundleData();
    if (!config || config->BundleNameArray.empty()) return nullptr;
    const auto& names = config->BundleNameArray;
    for (size_t i = 1; i < names.size(); ++i) {
        BundleDataPtr dep = LoadBundleAsync(*config, i);
        if (!dep) {
            ResLog::Error("资源加载失败1 ！！{0} ", names[i]);
            return nullptr;
        }
        record->AddDepBundleData(names[i], std::move(dep));
    }
    BundleDataPtr main = LoadBundleAsync(*config, 0);
    if (!main) {
        ResLog::Error("资源加载失败2 ！！{0} ", names[0]);
        return nullptr;
    }
    record->SetMainBundle(main);
    return main;
}

// Looks for the bundle in order of cost: in the batch, in the pool with its bundle, in the pool
// with a request running, and only then through a new request. Null means that no request could be
// started.
BundleDataPtr BundleResourceLoader::LoadBundleAsync(const BundleResConfig& config, size_t i) {
    const std::string& name = config.BundleNameArray[i];
    // Requests of one batch that share a bundle share its record, so the bundle is requested and
    // listed once.
    if (BundleDataPtr loading = FindLoading(name)) return loading;
    BundleDataPtr bundle = BundlePool::GetBundleData(name);
    if (bundle && bundle->Bundle()) {
        bundle->SetBundleRequest(nullptr);
        return bundle;
    }
    if (bundle && bundle->BundleRequest()) return bundle;  // being loaded by someone else (a scene)
    auto request = LoadBundleAsync(name);
    if (!request) {
        ResLog::Error("Failed to LoadBundleAsync: {0}", name);
        return nullptr;
    }
    // A pooled record with neither bundle nor request, such as one that was given up earlier, is
    // reused and requested afresh; only an unknown name gets a new record.
    if (!bundle) {
        bundle = ResourceUtils::InstantiateBundleData();
        BundlePool::AddBundleData(name, bundle);
    }
    bundle->SetBundleName(name);
    bundle->SetBundleRequest(std::move(request));
    // The retry count belongs to this request, so a reused record again gets its full number of
    // reloads.
    bundle->ReloadCount = 0;
    m_vBundleAsyncDataDic.push_back(bundle);
    return bundle;
}

// The synchronous counterpart, with the same order of dependencies first and main last. Here each
// bundle must really be present, so the record alone is not enough: LoadBundle returns one even
// when its load gave nothing.
BundleDataPtr BundleResourceLoader::LoadBundlesForObject(const BundleResConfig* config,
                                                         const ObjectBundleDataPtr& record) {
    record->ClearDepBundleData();
    if (!config || config->BundleNameArray.empty()) return nullptr;
    const auto& names = config->BundleNameArray;
    for (size_t i = 1; i < names.size(); ++i) {
        BundleDataPtr dep = LoadBundle(*config, i);
        if (!dep || !dep->Bundle()) {
            // The text ends in a lone brace, which a composite format refuses: it is built here
            // and logged as it is.
            ResLog::Error("资源加载失败1 ！！" + names[i] + " }");
            return nullptr;
        }
        record->AddDepBundleData(names[i], std::move(dep));
    }
    BundleDataPtr main = LoadBundle(*config, 0);
    if (!main || !main->Bundle()) {
        ResLog::Error("资源加载失败2 ！！{0} ", names[0]);
        return nullptr;
    }
    record->SetMainBundle(main);
    return main;
}

BundleDataPtr BundleResourceLoader::LoadBundle(const BundleResConfig& config, size_t i) {
    const std::string& name = config.BundleNameArray[i];
    if (FindLoading(name)) ForceAsyncEnd();  // the whole batch in flight finishes first
    // The pool is read only after the forced finish, because that is what registers the batch's
    // bundles there; a bundle that was in flight is then found and not loaded a second time.
    BundleDataPtr bundle = BundlePool::GetBundleData(name);
    if (bundle && bundle->Bundle()) return bundle;
    auto& access = ResourceManager::m_AssetBundleLoader;
    auto loaded = access ? access->LoadBundle(name) : nullptr;
    if (!loaded) ResLog::Error("Failed to AssetBundleLoader.LoadBundle: {0}", name);
    // The record is pooled even when the load gave nothing. Callers therefore test Bundle(), and a
    // later call for the same name tries the load again.
    if (!bundle) {
        bundle = ResourceUtils::InstantiateBundleData();
        BundlePool::AddBundleData(name, bundle);
    }
    bundle->SetBundle(std::move(loaded));
    bundle->SetBundleName(name);
    return bundle;
}

// ReloadCount starts at 0 with the first request and the limit is 3, so counts 0, 1 and 2 each
// lead to another request and count 3 gives up. On false the bundle is already in the pool, and
// the caller must erase it from the batch list.
bool BundleResourceLoader::RequestAgain(const BundleDataPtr& bundle) {
    if (bundle->ReloadCount >= kMaxBundleReloads) {
        ResLog::Error("Bundle {0} gave nothing after {1} more requests; it is registered without a bundle",
                      bundle->BundleName(), bundle->ReloadCount);
        bundle->SetBundleRequest(nullptr);
        BundlePool::AddBundleData(bundle->BundleName(), bundle);
        return false;
    }
    ++bundle->ReloadCount;
    bundle->ReloadAsync();
    return true;
}

// Returns true once the batch is complete and its assets have been taken out. An empty list
// completes at once, which is the case when every bundle was already loaded when the requests
// moved into flight.
bool BundleResourceLoader::FinishBatchInFlight() {
    if (!m_vBundleAsyncDataDic.empty()) {
        bool allDone = true;
        // The first pass only checks for arrival and takes no bundle out. An entry with neither
        // request nor bundle is asked for again, or erased once given up, in which case it no
        // longer holds up the batch.
        for (auto it = m_vBundleAsyncDataDic.begin(); it != m_vBundleAsyncDataDic.end();) {
            const BundleData& bundle = **it;
            if (!bundle.BundleRequest() && !bundle.Bundle()) {
                if (!RequestAgain(*it)) {
                    it = m_vBundleAsyncDataDic.erase(it);
                    continue;
                }
                allDone = false;
            } else if (!bundle.Bundle() && !bundle.BundleRequest()->isDone()) {
                allDone = false;
            }
            ++it;
        }
        if (!allDone) return false;

        bool stillLoading = false;
        for (auto it = m_vBundleAsyncDataDic.begin(); it != m_vBundleAsyncDataDic.end();) {
            // A copy of the pointer, because erasing the list entry would otherwise end the
            // reference still in use.
            const BundleDataPtr bundle = *it;
            // The second pass runs only when every request is done. A request can be done and
            // still give null, so the bundle is tested again below.
            if (!bundle->Bundle() && bundle->BundleRequest()) bundle->SetBundle(bundle->BundleRequest()->assetBundle());
            if (!bundle->Bundle()) {
                ResLog::Error("Error!!6!! key{0}", bundle->BundleName());
                if (RequestAgain(bundle)) {
                    stillLoading = true;
                    ++it;
                } else {
                    it = m_vBundleAsyncDataDic.erase(it);
                }
                continue;
            }
            BundlePool::AddBundleData(bundle->BundleName(), bundle);
            it = m_vBundleAsyncDataDic.erase(it);
        }
        // Bundles that arrived are already pooled and off the list; only those asked for again
        // remain, and the assets wait for them.
        if (stillLoading) return false;
    }
    CompleteBatch();
    return true;
}

// Finishes the batch within this call. Unlike FinishBatchInFlight it asks for nothing again: a
// bundle that gives nothing is registered empty, and the requests needing it fail in
// CompleteBatch.
void BundleResourceLoader::ForceAsyncEnd() {
    ResLog::Warn("ForceAsyncEnd,m_vBundleAsyncDataDic.Count = {0}", m_vBundleAsyncDataDic.size());
    if (m_vBundleAsyncDataDic.empty()) return;
    for (const BundleDataPtr& bundle : m_vBundleAsyncDataDic) {
        if (bundle->BundleRequest() && !bundle->Bundle())
            bundle->SetBundle(bundle->BundleRequest()->assetBundle());  // the engine finishes the load now
        if (!bundle->Bundle())
            ResLog::Error("ForceAsyncEnd, but rBData.Bundle = null ,BundleName:{0}", bundle->BundleName());
        BundlePool::AddBundleData(bundle->BundleName(), bundle);
    }
    m_vBundleAsyncDataDic.clear();
    CompleteBatch();
}

// The count for an asset lives in the one record registered for it. If two paths yield the same
// asset, the first path's record gets both references and the second record gets none, so a
// release that looks up by asset finds the whole count.
void BundleResourceLoader::CountReference(const ObjectPtr& asset, const ObjectBundleDataPtr& record) {
    if (ObjectBundleDataPtr registered = BundlePool::GetObjectBundleDataByAsset(asset)) {
        registered->IncrRef();
        return;
    }
    record->IncrRef();
    BundlePool::AddObjectBundleDataByAsset(asset, record);
}

// Needs the batch's bundles to be settled, loaded or given up, since assets are taken out
// synchronously. Each request ends up dropped, waiting for instantiation, or queued for its
// callback.
void BundleResourceLoader::CompleteBatch() {
    for (size_t r = 0; r < m_AsyncResourceDataList.size(); ++r) {
        const ResourceDataPtr rd = m_AsyncResourceDataList[r];
        rd->DecrRef();  // the flight reference
        bool failed = false;
        if (!rd->isSet) {
            ObjectPtr asset = rd->obData->Load(rd->config->AssetPath, rd->config->LoadType);
            if (asset) {
                CountReference(asset, rd->obData);
                rd->asset = std::move(asset);
            } else {
                // Path and record are copied before Drop receives the request, so GiveUpPath does
                // not depend on what is left in it.
                const std::string path = rd->config->AssetPath;
                ObjectBundleDataPtr record = rd->obData;
                Drop(rd);
                GiveUpPath(path, std::move(record));
                failed = true;
            }
        } else {
            for (size_t k = 0; k < rd->configArray.size(); ++k) {
                const BundleResConfig& config = *rd->configArray[k];
                ObjectPtr asset = rd->obDataArray[k]->Load(config.AssetPath, config.LoadType);
                if (asset) {
                    CountReference(asset, rd->obDataArray[k]);
                    rd->assetArray[k] = std::move(asset);
                    continue;
                }
                // Never reported: the assets counted before this one are given back.
                for (size_t j = 0; j < k; ++j) DestroyResource(rd->assetArray[j]);
                const std::string path = config.AssetPath;
                ObjectBundleDataPtr record = rd->obDataArray[k];
                Drop(rd);
                GiveUpPath(path, std::move(record));
                failed = true;
                break;
            }
        }
        if (failed) continue;
        if (rd->isInstantiate) {
            m_InstantiateSceneAsyncResourceList.push_back(rd);
        } else {
            // A plain load hands out the assets themselves as its result objects, so it skips the
            // instantiation list.
            rd->sceneObject = rd->asset;
            rd->sceneObjectArray = rd->assetArray;
            m_LoadedResourceDataList.push_back(rd);
        }
    }
    m_AsyncResourceDataList.clear();
}

}  // namespace com::tolva::plugin::res
