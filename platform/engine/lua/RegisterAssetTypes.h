#pragma once
// Registers the asset and audio types the scripts receive and hand back: text assets, audio
// clips and audio sources.
namespace engine::lua {
class ClassRegistry;

void RegisterAssetTypes(ClassRegistry& classes);

}  // namespace engine::lua
