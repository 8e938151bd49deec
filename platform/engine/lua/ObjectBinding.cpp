/*
 * Binds the root members that derived classes reach through Base: name, identity and lifetime. The
 * instance id is handed over as a double, and Destroy is called on the class with the object as
 * its argument.
 */
#include "platform/engine/Object.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindObject(ClassRegistry& classes) {
    classes.Class<Object>("Object")
        .Property(
            "name", [](const Object& o) { return o.Name(); }, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", [](const Object& o) { return static_cast<double>(o.InstanceId()); })
        .Method("IsAlive", [](const Object& o) { return o.IsAlive(); })
        .Function("Destroy", [](const std::shared_ptr<Object>& o) { Object::Destroy(o); });
}

}  // namespace engine::lua
