#pragma once
// The SDL2 shared library, opened on first use. The host links no SDL2: SDL2 and the fifty
// libraries it needs (sound servers, X11, Wayland) are mapped only when a window, a screenshot
// or a sound device is asked for, so a headless run and `corvane --version` start without them.
// SdlLibrary.cpp defines the SDL functions the renderer calls, each forwarding to the library.
#include <string>

namespace engine::render {

class SdlLibrary {
public:
    // The function `name` of the library; null when the library or the function is missing
    // (Error() then says why).
    static void* Symbol(const char* name);
    // Why the library could not be used: "" while it loads fine.
    static const std::string& Error();
};

}  // namespace engine::render
