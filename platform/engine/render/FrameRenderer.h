#pragma once
// What draws the engine's frames. The frame loop calls RenderFrame() once a frame, right after
// the GUI pass, when a renderer is set; a run without one draws nothing and pays nothing.
//
// The implementations (a software surface for screenshots and headless runs, an SDL2 window)
// live in the render library beside this header; the engine itself only knows this contract.
#include <string>

namespace engine::render {

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // Draws the frame the loop is finishing: the UI elements of the active scenes in canvas
    // order, then the elements of the GUI pass on top.
    virtual void RenderFrame() = 0;
    // Writes the picture of the last RenderFrame as a PNG file. Returns "" on success, else
    // the reason the file was not written.
    virtual std::string SavePng(const std::string& path) = 0;
};

}  // namespace engine::render
