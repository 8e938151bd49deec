/*
 * Owns an SDL window and its hold on the video subsystem, copies finished pictures to it and
 * drains SDL's event queue into HandleWindowEvent. The input state lives here because a press and
 * its release can arrive in different PumpEvents calls.
 */
#include "platform/engine/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/render/WindowInput.h"

namespace engine::render {

Window::Window(const std::string& title, int width, int height) : height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window: no display (") + SDL_GetError() +
                                 "); set DISPLAY, or run under xvfb-run");
    // Without a display SDL falls back to drawing nowhere; a window nobody can see is refused
    // unless that driver was asked for by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(chosen && *chosen)) {
        // The destructor doesn't run when a constructor throws, so each failure path after the
        // init gives the subsystem back itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(
            "cannot open a window: there is no display (set DISPLAY, run under xvfb-run, "
            "or use --screenshot to draw without one)");
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!window_) {
        // Copied before the quit, because later SDL calls may overwrite the message.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window of " + std::to_string(width) + "x" + std::to_string(height) +
                                 ": " + error);
    }
    SDL_StartTextInput();
}

Window::~Window() {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::id() const { return SDL_GetWindowID(window_); }

void Window::Present(SDL_Surface* picture) {
    // Fetched for each frame, since SDL invalidates the surface when the window changes size. The
    // blit copies pixel for pixel without scaling.
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    SDL_BlitSurface(picture, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(window_);
}

void Window::PumpEvents(Engine& engine) {
    SDL_Event e;
    // The queue is emptied even after a close event, and closed_ stays set from then on.
    while (SDL_PollEvent(&e))
        if (HandleWindowEvent(e, engine, static_cast<float>(height_), input_)) closed_ = true;
}

}  // namespace engine::render
