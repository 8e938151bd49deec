/*
 * Owns the loaded scenes and builds object trees from their descriptions. A load by name looks
 * among the known scenes, then asks the scene source, and ends in the Load that takes a
 * description. That one checks component types, unloads the other scenes in Single mode, builds
 * the objects and raises sceneLoaded. The persistent scene is created first, is left out of
 * loadedScenes and is refused by Unload. Scene references become invalid once their scene is
 * unloaded.
 */
#include "platform/engine/SceneManager.h"

#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneLoadOperation.h"

namespace engine {

namespace {

// Pairs a new component with its field data for the later reading pass. The pointer leads into the
// source JSON, which must stay unchanged until BuildObjects has read the fields.
struct Built {
    std::shared_ptr<Component> component;
    const nlohmann::json* fields;
};

// Indexes without checks, so a present key must hold three numbers, as CheckObject ensures for
// parsed descriptions.
Vec3 ReadVec(const nlohmann::json& o, const char* key, Vec3 fallback) {
    if (!o.contains(key)) return fallback;
    auto& a = o[key];
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

std::shared_ptr<SceneObject> BuildObject(const nlohmann::json& o, SceneObject* parent, Scene& scene,
                                         std::vector<Built>& built) {
    auto obj = std::make_shared<SceneObject>(o["name"].get<std::string>());
    obj->transform().localPosition = ReadVec(o, "position", {});
    obj->transform().localEulerAngles = ReadVec(o, "rotation", {});
    obj->transform().localScale = ReadVec(o, "scale", {1, 1, 1});
    // Set while the object has no components, children or parent, so the change has nothing to
    // notify yet.
    obj->SetActive(o.value("active", true));
    if (parent)
        obj->SetParent(parent);
    else
        scene.AddRoot(obj);
    if (o.contains("components"))
        for (auto& c : o["components"]) {
            auto comp = ComponentRegistry::Instance().Create(c["type"].get<std::string>());
            comp->SetEnabled(c.value("enabled", true));
            obj->AddComponentObject(comp);
            // The component gets its own shared copy of the fields, independent of how long the
            // description lives.
            if (c.contains("fields")) comp->SetSourceFields(std::make_shared<const nlohmann::json>(c["fields"]));
            built.push_back({comp, c.contains("fields") ? &c["fields"] : nullptr});
        }
    // Children follow their parent's components, which gives the built list its tree order.
    if (o.contains("children"))
        for (auto& ch : o["children"]) BuildObject(ch, obj.get(), scene, built);
    return obj;
}

}  // namespace

SceneManager::SceneManager() {
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistent_ = scenes_.back().get();
    // An empty scene is active from the start, so objects created before a load have a scene to
    // join.
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> v;
    for (auto& s : scenes_)
        if (s.get() != persistent_) v.push_back(s.get());
    return v;
}

void SceneManager::AddScene(SceneDescription description) {
    if (first_.empty()) first_ = description.name;
    // Copied first because the description is moved from on the next line. Adding a name again
    // replaces the earlier description but leaves first_ as it was.
    std::string name = description.name;
    known_[name] = std::move(description);
}

const SceneDescription* SceneManager::FindScene(const std::string& name) const {
    auto it = known_.find(name);
    return it == known_.end() ? nullptr : &it->second;
}

Scene& SceneManager::Load(const std::string& name, LoadSceneMode mode) {
    if (const SceneDescription* d = FindScene(name)) return Load(*d, mode);
    SceneReader read = source_ ? source_(name) : SceneReader();
    if (!read) throw std::runtime_error("scene \"" + name + "\" is not known");
    return Load(read(), mode);
}

SceneManager::SceneReader SceneManager::FindSceneReader(const std::string& name) const {
    // The reader captures a copy, so it stays usable if the known entry is later replaced.
    if (const SceneDescription* d = FindScene(name)) return [copy = *d] { return copy; };
    return source_ ? source_(name) : SceneReader();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name, LoadSceneMode mode) {
    return SceneLoadOperation::Start(*this, name, FindSceneReader(name), mode);
}

void SceneManager::CheckObjectTypes(const nlohmann::json& objects, const std::string& where) {
    for (auto& o : objects) {
        if (o.contains("components"))
            for (auto& c : o["components"]) {
                const std::string type = c["type"].get<std::string>();
                if (!ComponentRegistry::Instance().Has(type))
                    throw std::runtime_error(where + ": object \"" + o["name"].get<std::string>() +
                                             "\" uses the unknown component type \"" + type + "\"");
            }
        if (o.contains("children")) CheckObjectTypes(o["children"], where);
    }
}

std::vector<std::shared_ptr<SceneObject>> SceneManager::BuildObjects(const nlohmann::json& objects, Scene& scene,
                                                                     SceneObject* parent) {
    // Build the whole tree first, then read fields (references resolve against the
    // complete scene), then wake components in tree order.
    Engine& engine = Engine::Current();
    std::vector<Built> built;
    std::vector<std::shared_ptr<SceneObject>> made;
    // The former value is put back rather than false, so a build nested in another does not end
    // the outer one's building state.
    const bool wasBuilding = engine.buildingScene;
    engine.buildingScene = true;
    for (auto& o : objects) made.push_back(BuildObject(o, parent, scene, built));
    for (auto& b : built)
        if (b.fields) b.component->ReadFields(ComponentFields(*b.fields, scene));
    engine.buildingScene = wasBuilding;
    // Runs after the flag is restored and the fields are read, so components are refreshed with
    // their data in place.
    for (auto& b : built) b.component->Refresh();
    return made;
}

Scene& SceneManager::Load(const SceneDescription& description, LoadSceneMode mode) {
    // Checked before anything is unloaded, so an unknown component type leaves the current scenes
    // as they were.
    CheckObjectTypes(description.objects, "scene " + description.name);
    SceneDescription desc = description;  // the caller's copy may live in the scenes being unloaded
    // Taken before the new scene is added, which keeps it out of the unload loop below.
    std::vector<Scene*> others = loadedScenes();
    scenes_.push_back(std::make_unique<Scene>(desc.name));
    Scene& scene = *scenes_.back();
    if (mode == LoadSceneMode::Single) {
        // Made active before the unloads, so Unload has no need to choose a successor or create an
        // "Untitled" scene. An additive load leaves the active scene unchanged.
        active_ = &scene;
        for (Scene* s : others) Unload(*s);
    }

    BuildObjects(desc.objects, scene);
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

void SceneManager::Unload(Scene& scene) {
    if (&scene == persistent_) return;
    // Raised while the scene's objects still exist, so listeners can look at them.
    sceneUnloaded.Invoke(scene);
    scene.DestroyAll();
    scene.loaded_ = false;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->get() == &scene) {
            bool wasActive = active_ == &scene;
            scenes_.erase(it);
            if (wasActive) {
                active_ = nullptr;
                // No break, so the last match wins: with A and B left in that order, B becomes
                // active.
                for (auto& s : scenes_)
                    if (s.get() != persistent_) active_ = s.get();
                if (!active_) {
                    scenes_.push_back(std::make_unique<Scene>("Untitled"));
                    active_ = scenes_.back().get();
                }
            }
            // The erase invalidated the iterator and freed the scene, so the loop must not go on.
            return;
        }
}

void SceneManager::UnloadAll() {
    // Works from a copy of the pointers, because Unload edits scenes_ and may add a fresh
    // "Untitled" scene.
    std::vector<Scene*> all = loadedScenes();
    for (Scene* s : all) Unload(*s);
    persistent_->DestroyAll();
}

std::shared_ptr<SceneObject> SceneManager::Find(const std::string& path) const {
    // The persistent scene is first in the list, so its objects win over equal paths in other
    // scenes.
    for (auto& s : scenes_)
        if (auto f = s->Find(path)) return f;
    return nullptr;
}

}  // namespace engine
