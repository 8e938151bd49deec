#pragma once
// Registers the engine's core object types into the scripts: objects, components and scene
// objects, the bases every host component class names.
namespace engine::lua {
class ClassRegistry;

void RegisterEngineTypes(ClassRegistry& classes);

}  // namespace engine::lua
