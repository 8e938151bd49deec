/*
 * Copies an object tree by turning it into the JSON form scenes are built from and building that
 * again. CloneObject has Describe write the tree out, with Remap redirecting paths inside the
 * original to the copy, then hands the result to SceneManager for checking and building. A last
 * walk over both trees carries across live values the source fields may no longer match.
 */
#include "platform/engine/ObjectClone.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace engine {

namespace {

struct PathMap {
    std::string from, to;  // the original root's path and the copy's
};

// Rewrites any string that is the original root's path or lies below it, whichever field holds it.
// With from "Panel/Row", "Panel/Row/Icon" changes but "Panel/Row2" stays, because the character
// after the prefix must be '/'.
void Remap(nlohmann::json& v, const PathMap& map) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == map.from ||
            (s.size() > map.from.size() && s.compare(0, map.from.size(), map.from) == 0 && s[map.from.size()] == '/'))
            v = map.to + s.substr(map.from.size());
    } else if (v.is_structured()) {
        for (auto& item : v) Remap(item, map);
    }
}

nlohmann::json Vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The name is passed in so the root can carry its temporary name while children keep their own.
// Dead components and children are left out, which CopyLiveStates relies on when pairing by
// position.
nlohmann::json Describe(const SceneObject& o, const std::string& name, const PathMap& map) {
    nlohmann::json j = {{"name", name},
                        {"active", o.activeSelf()},
                        {"position", Vec(o.transform().localPosition)},
                        {"rotation", Vec(o.transform().localEulerAngles)},
                        {"scale", Vec(o.transform().localScale)}};
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : o.components()) {
        if (!c->IsAlive()) continue;
        nlohmann::json cj = {{"type", c->TypeName()}, {"enabled", c->enabled()}};
        if (c->sourceFields()) {
            // Remap edits in place, so it works on a copy and the original keeps its own paths.
            nlohmann::json fields = *c->sourceFields();
            Remap(fields, map);
            cj["fields"] = std::move(fields);
        }
        components.push_back(std::move(cj));
    }
    j["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (auto& ch : o.children())
        if (ch->IsAlive()) children.push_back(Describe(*ch, ch->Name(), map));
    j["children"] = std::move(children);
    return j;
}

// Live state that code may have changed since the scene data was read.
void CopyLiveState(const Component& from, Component& to) {
    // The static_casts here hold only because the caller has checked that both components have the
    // same dynamic type.
    if (auto* a = dynamic_cast<const ui::RectTransform*>(&from)) {
        auto& b = static_cast<ui::RectTransform&>(to);
        b.anchorMin = a->anchorMin;
        b.anchorMax = a->anchorMax;
        b.pivot = a->pivot;
        b.anchoredPosition = a->anchoredPosition;
        b.sizeDelta = a->sizeDelta;
    }
    if (auto* a = dynamic_cast<const ui::Graphic*>(&from)) {
        auto& b = static_cast<ui::Graphic&>(to);
        b.SetColor(a->color());
        b.SetMaterial(a->material());
    }
    if (auto* a = dynamic_cast<const ui::Text*>(&from)) static_cast<ui::Text&>(to).SetText(a->text());
}

// Walks the original and the copy together: same children and components in the same order.
void CopyLiveStates(const SceneObject& from, SceneObject& to) {
    // Only the original's list is filtered for dead entries: the copy was built without them, so
    // equal indexes mean counterparts.
    std::vector<Component*> a, b;
    for (auto& c : from.components())
        if (c->IsAlive()) a.push_back(c.get());
    for (auto& c : to.components()) b.push_back(c.get());
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (typeid(*a[i]) == typeid(*b[i])) CopyLiveState(*a[i], *b[i]);
    std::vector<SceneObject*> ca;
    for (auto& ch : from.children())
        if (ch->IsAlive()) ca.push_back(ch.get());
    for (size_t i = 0; i < ca.size() && i < to.children().size(); ++i) CopyLiveStates(*ca[i], *to.children()[i]);
}

}  // namespace

std::shared_ptr<SceneObject> CloneObject(const SceneObject& original, SceneObject* parent) {
    static uint64_t counter = 0;
    SceneManager& scenes = Engine::Current().scenes();
    Scene* scene = parent ? parent->scene() : original.scene();
    if (!scene) scene = &scenes.activeScene();
    // Built under a name no other object has, so the copy's own references find the copy and
    // not an earlier copy beside it; renamed once every reference is resolved.
    const std::string building = original.Name() + "(Clone)#" + std::to_string(++counter);
    // For example, copying "Panel/Row" under "Panel/List" as the first clone maps "Panel/Row/Icon"
    // to "Panel/List/Row(Clone)#1/Icon". Without a parent the copy is a root, so its path is just
    // the building name.
    const PathMap map{original.Path(), parent ? parent->Path() + "/" + building : building};
    const nlohmann::json objects = nlohmann::json::array({Describe(original, building, map)});
    // Checked before building, so an unknown component type throws before any object of the copy
    // exists.
    SceneManager::CheckObjectTypes(objects, "copy of " + original.Path());
    auto copy = scenes.BuildObjects(objects, *scene, parent).front();
    copy->SetName(original.Name() + "(Clone)");
    CopyLiveStates(original, *copy);
    return copy;
}

}  // namespace engine
