#pragma once
// A copy of a live scene object tree, such as a row or cell template kept inside a panel:
//
//   auto row = CloneObject(*rowTemplate, list.get());   // "Row(Clone)" under list, same activity
//   row->SetActive(true);
//
// Every object is copied with its name, activity and local placement, every component with its
// type, enabled state and the scene-data fields it was built from; a reference field that names
// an object inside the original tree names the copy's counterpart instead. UI elements also
// take their live state: a RectTransform's placement, a graphic's colour and material, a text's
// words. Components wake as they do in a loaded scene. The copy's root is named after the
// original with "(Clone)" added.
//
// Throws std::runtime_error naming the object when a component's type is not known by name
// (ComponentRegistry), as a copy is built from the same data as a scene.
#include <memory>

namespace engine {

class SceneObject;

// The copy goes under `parent`, or beside the original's root in its scene when null.
std::shared_ptr<SceneObject> CloneObject(const SceneObject& original, SceneObject* parent = nullptr);

}  // namespace engine
