#pragma once
// The desktop window of `corvane run --window`: shows each frame the screen renderer drew and
// hands the window's input to the engine (see WindowInput.h). Closing it asks the engine to
// quit, which ends the run with the application quit.
#include <string>

#include "platform/engine/render/WindowInput.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {
class Engine;
}

namespace engine::render {

class Window {
public:
    // Opens a window of that size. Throws std::runtime_error naming the reason when there is no
    // display to open it on (SDL's offscreen and dummy drivers count only when SDL_VIDEODRIVER
    // names them).
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Present(SDL_Surface* picture);
    // Hands the input that arrived since the last call to the engine.
    void PumpEvents(Engine& engine);
    bool closed() const { return closed_; }
    unsigned id() const;

private:
    SDL_Window* window_ = nullptr;
    int height_;
    WindowInputState input_;
    bool closed_ = false;
};

}  // namespace engine::render
