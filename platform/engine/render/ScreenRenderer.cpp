/*
 * Owns the chain from the engine's UI state to a finished picture: ImGui draw lists, an SDL
 * software renderer and the surface it draws into. Each RenderFrame gathers the texts, updates the
 * font atlas, paints both layers, renders them and then serves the window if there is one. PixelAt
 * and SavePng read the same surface afterwards, so they show the last frame drawn. The renderer
 * has an ImGui context of its own, made current only while it works.
 */
#include "platform/engine/render/ScreenRenderer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>
#include <stb/stb_image_write.h>

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/gui/RecordingBackend.h"
#include "platform/engine/render/FontAtlas.h"
#include "platform/engine/render/GuiPainter.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/render/UiPainter.h"
#include "platform/engine/render/Window.h"

namespace engine::render {

namespace {

// Makes `context` current for the scope and puts the previous one back.
class ContextScope {
public:
    // Remembers the context that was current, which may be null, so that the destructor can
    // restore it on every way out of the scope, exceptions included.
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }

private:
    ImGuiContext* previous_;
};

}  // namespace

ScreenRenderer::ScreenRenderer(Engine& engine, int width, int height)
    : engine_(engine), width_(width), height_(height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw std::runtime_error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is out of range (1 to " + std::to_string(kMaxSide) + " pixels a side)");
    // Reading the font can throw; at this point no raw SDL handle exists yet that would have to be
    // freed.
    font_ = std::make_unique<FontAtlas>();
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, which
    // PixelAt and SavePng rely on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("cannot make the drawing surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when the constructor throws, so the surface is freed here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    textures_ = std::make_unique<TextureCache>(renderer_);
    ui_ = std::make_unique<UiPainter>();
    gui_ = std::make_unique<GuiPainter>();

    context_ = ImGui::CreateContext();
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the GUI library's own is saved
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    ImGui_ImplSDLRenderer_Init(renderer_);
    engine_.gui().SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

ScreenRenderer::~ScreenRenderer() {
    {
        // The backend's shutdown works on the current context; the inner block restores the
        // previous one before this context is destroyed.
        ContextScope scope(context_);
        ImGui_ImplSDLRenderer_Shutdown();
    }
    ImGui::DestroyContext(context_);
    // Textures belong to the renderer and the renderer draws into the surface, so they go in that
    // order.
    textures_.reset();
    window_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void ScreenRenderer::AttachWindow(std::unique_ptr<Window> window) { window_ = std::move(window); }

void ScreenRenderer::RenderFrame() {
    ContextScope scope(context_);
    // Both painters collect before the atlas is updated, so characters new in this frame are
    // already baked when it is painted.
    ui_->Collect(*font_);
    if (auto* recording = dynamic_cast<gui::RecordingBackend*>(&engine_.gui().backend()))
        gui_->Collect(recording->elements(), *font_);
    if (font_->Update()) ImGui_ImplSDLRenderer_DestroyFontsTexture();  // the next frame makes the new one

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DeltaTime = 1.0f / 60;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    // ImGui draws the background list first and the foreground list last, which puts the GUI above
    // the UI elements.
    ui_->Paint(*ImGui::GetBackgroundDrawList(), *font_, *textures_, static_cast<float>(height_));
    gui_->Paint(*ImGui::GetForegroundDrawList(), *font_);
    ImGui::Render();

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(renderer_);  // runs the queued drawing into the surface
    textures_->Sweep();
    ++frames_;
    // Events are pumped after the picture is finished, so their effect shows in a later frame at
    // the earliest.
    if (window_) {
        window_->Present(surface_);
        window_->PumpEvents(engine_);
    }
}

uint32_t ScreenRenderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are pitch bytes apart, which may be more than width * 4.
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::string ScreenRenderer::SavePng(const std::string& path) {
    if (frames_ == 0) return "no frame has been drawn yet";
    if (!stbi_write_png(path.c_str(), width_, height_, 4, surface_->pixels, surface_->pitch))
        return "cannot write the file (check that its folder exists and is writable)";
    return "";
}

}  // namespace engine::render
