#pragma once
// The engine's kinds as the scripts see them: one Bind<Class> per bound class or kind, each in
// its own file beside this header. The host calls them in its one registration list
// (app/lua/ScriptInterface.cpp); a class must be bound after the base it names.
namespace engine::lua {
class ClassRegistry;

void BindObject(ClassRegistry& classes);
void BindComponent(ClassRegistry& classes);
void BindSceneObject(ClassRegistry& classes);
void BindTextAsset(ClassRegistry& classes);
void BindAudioClip(ClassRegistry& classes);
void BindAudioSource(ClassRegistry& classes);

}  // namespace engine::lua
