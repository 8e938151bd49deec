#pragma once
// An asset source for tests: assets put in by hand under their paths, with a record of every
// look-up and every asset let go of.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetPath.h"
#include "res/editor/IEditorAssetSource.h"

namespace res_test {

class MemoryAssetSource final : public com::tolva::plugin::res::IEditorAssetSource {
public:
    using ObjectPtr = com::tolva::plugin::res::ObjectPtr;

    void Put(const std::shared_ptr<engine::Asset>& asset) { assets_[engine::AssetPath::Key(asset->path())] = asset; }

    ObjectPtr Load(const std::string& path, com::tolva::plugin::res::LoadAssetType type) override {
        loads.push_back(path);
        auto it = assets_.find(engine::AssetPath::Key(path));
        if (it == assets_.end() || (type && *type != it->second->kind())) return nullptr;
        return it->second;
    }
    bool Exists(const std::string& path) override { return assets_.count(engine::AssetPath::Key(path)) != 0; }
    void UnloadAsset(const ObjectPtr& asset) override { unloaded.push_back(asset ? asset->Name() : "null"); }

    std::vector<std::string> loads;
    std::vector<std::string> unloaded;

private:
    std::map<std::string, std::shared_ptr<engine::Asset>> assets_;
};

}  // namespace res_test
