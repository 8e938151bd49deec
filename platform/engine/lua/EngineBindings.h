/*
 * Declares the functions that publish engine classes to Lua. A binder receives the registry by
 * reference, opens a class on it under a script name, then chains that class's fields, methods and
 * constants. Nothing is returned, so the registry is where the result lives.
 */
#pragma once
// The engine's kinds as the scripts see them: one Bind<Class> per bound class or kind, each in
// its own file beside this header (<Class>Binding.cpp). The host calls them in its one
// registration list (app/lua/ScriptInterface.cpp); a base may be bound before or after the
// classes that name it.
namespace engine::lua {
// A forward declaration is enough for reference parameters and spares users of this header the
// builder templates.
class ClassRegistry;

void BindAnimator(ClassRegistry& classes);
void BindAnimatorStateInfo(ClassRegistry& classes);
void BindApplication(ClassRegistry& classes);
// Create checks its limits before running a script callback, then pads or cuts the reader's result
// to frames * channels: 48000 frames of 2 channels need 96000 samples.
void BindAudioClip(ClassRegistry& classes);
void BindAudioSource(ClassRegistry& classes);
void BindAudioType(ClassRegistry& classes);
void BindCamera(ClassRegistry& classes);
void BindCanvas(ClassRegistry& classes);
void BindCanvasGroup(ClassRegistry& classes);
void BindColor(ClassRegistry& classes);
void BindComponent(ClassRegistry& classes);
void BindDeviceInfo(ClassRegistry& classes);
void BindDropdownOption(ClassRegistry& classes);
void BindEventData(ClassRegistry& classes);
void BindFile(ClassRegistry& classes);
void BindForceMode(ClassRegistry& classes);
void BindGraphic(ClassRegistry& classes);
// Both point conversions are the same flip, so each undoes the other: at a screen height of 600, y
// 100 becomes 500 and back.
void BindGuiUtility(ClassRegistry& classes);
void BindImage(ClassRegistry& classes);
void BindInput(ClassRegistry& classes);
void BindInputField(ClassRegistry& classes);
void BindInputSubmitEvent(ClassRegistry& classes);
void BindIntList(ClassRegistry& classes);
void BindKeyCode(ClassRegistry& classes);
void BindObject(ClassRegistry& classes);
void BindObjectTemplate(ClassRegistry& classes);
void BindOptionList(ClassRegistry& classes);
void BindPointerEventData(ClassRegistry& classes);
void BindQuaternion(ClassRegistry& classes);
void BindRawImage(ClassRegistry& classes);
void BindRaycaster(ClassRegistry& classes);
void BindRect(ClassRegistry& classes);
void BindRectTransform(ClassRegistry& classes);
// ScreenPointToLocalPoint subtracts the pivot, so (120, 80) with a pivot at (100, 50) gives (20,
// 30). ForEachRect also descends through children that have no RectTransform, and does nothing if
// the element is null or the callback is empty.
void BindRectUtility(ClassRegistry& classes);
void BindResources(ClassRegistry& classes);
void BindRuntimePlatform(ClassRegistry& classes);
void BindScene(ClassRegistry& classes);
void BindSceneObject(ClassRegistry& classes);
void BindSceneObjectList(ClassRegistry& classes);
void BindScreen(ClassRegistry& classes);
void BindScrollMovement(ClassRegistry& classes);
void BindSelectable(ClassRegistry& classes);
void BindSettingsStore(ClassRegistry& classes);
void BindSlider(ClassRegistry& classes);
void BindSliderEvent(ClassRegistry& classes);
void BindSprite(ClassRegistry& classes);
void BindSystemLanguage(ClassRegistry& classes);
void BindText(ClassRegistry& classes);
void BindTextAsset(ClassRegistry& classes);
void BindTextList(ClassRegistry& classes);
void BindTexture2D(ClassRegistry& classes);
void BindTime(ClassRegistry& classes);
void BindToggle(ClassRegistry& classes);
void BindToggleEvent(ClassRegistry& classes);
void BindTransform(ClassRegistry& classes);
void BindUiEvent(ClassRegistry& classes);
void BindUiEventBase(ClassRegistry& classes);
void BindUiEventReal(ClassRegistry& classes);
void BindUiEventText(ClassRegistry& classes);
void BindVector2(ClassRegistry& classes);
void BindVector3(ClassRegistry& classes);
void BindVector4(ClassRegistry& classes);
void BindWebForm(ClassRegistry& classes);

}  // namespace engine::lua
