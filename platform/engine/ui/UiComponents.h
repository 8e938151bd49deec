#pragma once
// Registers the UI element components by name, so scene data can use them:
// RectTransform, Canvas, CanvasGroup, Graphic, Text, Image, Selectable, Button, Toggle,
// ToggleGroup, Slider, ScrollRect, RawImage, Raycaster, InputField, plus Camera, Animator and AudioSource.
// Calling it again changes nothing.
namespace engine::ui {

void RegisterComponents();

}  // namespace engine::ui
