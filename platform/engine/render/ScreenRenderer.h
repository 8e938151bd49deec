#pragma once
// Draws the engine's frames into a software surface: the UI elements of the active scenes, then
// the GUI pass on top, through the immediate-mode GUI library's draw lists and its SDL renderer
// backend (SDL's software renderer). Screenshots read this surface; a window, when attached,
// shows the same surface every frame and feeds its input back to the engine, so the window and
// a headless screenshot show exactly the same picture.
//
// Usage:
//     auto renderer = std::make_shared<render::ScreenRenderer>(engine, 1280, 720);
//     engine.SetRenderer(renderer);
//     engine.CaptureScreenshot("frame.png");
//     engine.Step();  // draws the frame and writes frame.png
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/FrameRenderer.h"

struct ImGuiContext;
struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace engine::render {

class FontAtlas;
class GuiPainter;
class TextureCache;
class UiPainter;
class Window;

class ScreenRenderer final : public FrameRenderer {
public:
    static constexpr int kMaxSide = 8192;

    // Sets the GUI's screen size to the surface's, so the UI is laid out for it. Throws
    // std::runtime_error naming the fault (a size out of range, SDL, the font file).
    ScreenRenderer(Engine& engine, int width, int height);
    ~ScreenRenderer() override;
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // Shows every frame in this window and hands the window's input to the engine.
    void AttachWindow(std::unique_ptr<Window> window);
    Window* window() const { return window_.get(); }

    void RenderFrame() override;
    std::string SavePng(const std::string& path) override;

    int width() const { return width_; }
    int height() const { return height_; }
    int64_t framesDrawn() const { return frames_; }
    // The last frame's pixel at (x, y) from the top-left, as 0xRRGGBBAA; 0 outside.
    uint32_t PixelAt(int x, int y) const;

private:
    Engine& engine_;
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<GuiPainter> gui_;
    std::unique_ptr<Window> window_;
    int64_t frames_ = 0;
};

}  // namespace engine::render
