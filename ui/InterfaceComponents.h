#pragma once
// The built-in interface's components, known by name to scene data: the widgets and the main
// screen's panels.
namespace corvane::ui {

void RegisterInterfaceComponents();

}  // namespace corvane::ui
