/*
 * Binds component names to C++ types in the one shared registry, so that a name found in scene
 * data or a script can be turned into a component. It has to run before such a name is looked up.
 */
#include "platform/engine/ui/UiComponents.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Raycaster.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/ShaderLibrary.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace engine::ui {

void RegisterComponents() {
    auto& r = ComponentRegistry::Instance();
    // The string is the key, separate from the class name: renaming a class needs no change to
    // data, while changing a string breaks data that uses it.
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    // Graphic is registered itself although Text derives from it, so a plain one can be added by
    // name; the same goes for Selectable and Toggle.
    r.Register<Graphic>("Graphic");
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<RawImage>("RawImage");
    r.Register<Selectable>("Selectable");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<ToggleGroup>("ToggleGroup");
    r.Register<Slider>("Slider");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<Raycaster>("Raycaster");
    r.Register<InputField>("InputField");
    r.Register<ShaderLibrary>("ShaderLibrary");
    // Scene components that scene data and scripts add by name beside the interface's.
    r.Register<Camera>("Camera");
    r.Register<Animator>("Animator");
    r.Register<AudioSource>("AudioSource");
}

}  // namespace engine::ui
