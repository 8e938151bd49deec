#pragma once
// The immediate-mode GUI that OnGUI code calls.
namespace engine::gui {

class Gui {
public:
    // Called by the frame loop around the GUI pass.
    void BeginPass() {}
    void EndPass() {}
};

} // namespace engine::gui
