/*
 * Exposes the resource manager to scripts as a component class and adapts script arguments to its
 * C++ signatures. Most entries forward directly to a manager method or field; the LoadAsset forms
 * first translate a script class descriptor into an asset kind, and the callback form also wraps
 * the script function. No state is kept here, so everything acts on the manager instance the
 * script calls.
 */
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "res/lua/ResBindings.h"
#include "res/script/ResourceManager.h"

namespace corvane {

namespace {

using engine::lua::ClassInfo;
using Pevrin::ResourceManager;

// A type descriptor from the scripts (a class table, or nil for "any asset") as an asset kind.
ResourceManager::LoadAssetType AssetTypeOf(const ClassInfo* type) {
    // An empty optional means no restriction on the kind. Names are compared exactly and in full,
    // so any class not listed here, even one derived from a listed class, ends in the exception
    // below.
    if (!type || type->fullName == "Object") return std::nullopt;
    if (type->fullName == "TextAsset") return engine::AssetKind::Text;
    if (type->fullName == "AudioClip") return engine::AssetKind::Audio;
    if (type->fullName == "Texture2D") return engine::AssetKind::Texture;
    if (type->fullName == "ObjectTemplate") return engine::AssetKind::Template;
    if (type->fullName == "SceneAsset") return engine::AssetKind::Scene;
    throw std::invalid_argument("Pevrin.ResourceManager.LoadAsset: " + type->fullName + " is not an asset type");
}

}  // namespace

void BindResourceManager(engine::lua::ClassRegistry& classes) {
    using Objects = std::vector<ResourceManager::ObjectPtr>;
    // LoadAsset is registered three times with different parameters: a path with a callback and
    // priority, an id with one path, and an id with a list of paths. Only the callback form
    // returns a value to the script.
    classes.Class<ResourceManager>("Pevrin.ResourceManager")
        .Base<engine::Component>()
        .Method("Initialize", [](ResourceManager& m, std::function<void()> initOK) { m.Initialize(std::move(initOK)); })
        .Method("LoadAsset",
                [](ResourceManager& m, const std::string& abName, std::function<void(Objects)> func,
                   const ClassInfo* loadType, int priority) {
                    // The type is translated while the arguments are evaluated, so an unsupported
                    // type throws before the manager is called and no load starts.
                    return m.LoadAsset(
                        abName,
                        [func](const Objects& objs) {
                            // The script may pass no function, and calling an empty std::function
                            // would throw. The wrapper holds its own copy of the function, so it
                            // stays valid after this call returns, and the function receives its
                            // own copy of the object list.
                            if (func) func(objs);
                        },
                        AssetTypeOf(loadType), priority);
                })
        .Method("LoadAsset", [](ResourceManager& m, int idIndex, const std::string& abName,
                                const ClassInfo* loadType) { m.LoadAsset(idIndex, abName, AssetTypeOf(loadType)); })
        .Method("LoadAsset", [](ResourceManager& m, int idIndex, const std::vector<std::string>& abName,
                                const ClassInfo* loadType) { m.LoadAsset(idIndex, abName, AssetTypeOf(loadType)); })
        .Method("LoadSceneAsync", [](ResourceManager& m, const std::string& resPath, int idIndex,
                                     engine::LoadSceneMode mode) { m.LoadSceneAsync(resPath, idIndex, mode); })
        .Method("Exists", &ResourceManager::Exists)
        .Method("MemClean", &ResourceManager::MemClean)
        .Method("ForceMemClean", &ResourceManager::ForceMemClean)
        .Method("ForceAsyncEnd", &ResourceManager::ForceAsyncEnd)
        .Method("MemCleanUp", &ResourceManager::MemCleanUp)
        .Field("LoadResourceAsyncCallBack", &ResourceManager::LoadResourceAsyncCallBack)
        .Field("isInitialed", &ResourceManager::isInitialed)
        // Always true; an assignment is accepted and changes nothing.
        .StaticProperty(
            "useBundle", [] { return ResourceManager::useBundle(); }, [](bool) {});
}

}  // namespace corvane
