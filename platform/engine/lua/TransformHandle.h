#pragma once
// The placement of a scene object as scripts hold it: a handle that keeps its scene object
// and reads and writes the object's own Transform (which is not an object of its own).
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine::lua {

struct TransformHandle {
    std::shared_ptr<SceneObject> object;
    Transform& get() const { return object->transform(); }
    bool operator==(const TransformHandle& o) const { return object == o.object; }
};

}  // namespace engine::lua
