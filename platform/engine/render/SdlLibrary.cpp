/*
 * Defines the SDL functions that the render code calls as forwarders into the SDL2 shared library,
 * looked up by name through one SharedLibrary object. A call passes its arguments on to the
 * function found, or returns the fallback from the list when there is none. SDL_GetError and
 * SDL_Log are written out by hand, because one needs a text as its fallback and the other takes
 * variable arguments. Callers such as ScreenRenderer and SdlAudioDevice therefore see an ordinary
 * SDL failure when the library is absent and put SDL_GetError's text in their exceptions.
 */
#include "platform/engine/render/SdlLibrary.h"

#include <SDL.h>

#include <cstdarg>

#include "platform/engine/SharedLibrary.h"

namespace engine::render {

namespace {

// The static object is built on the first call, and the language makes that safe when several
// threads arrive at once, so a run that uses no SDL function never gets here.
SharedLibrary& Library() {
    static SharedLibrary library("libSDL2-2.0.so.0",
                                 "install SDL2 (libsdl2-2.0-0) to open a window, take a screenshot or play sound");
    return library;
}

}  // namespace

void* SdlLibrary::Symbol(const char* name) { return Library().Symbol(name); }

// SDL_GetError returns a bare pointer into this text, so the string has to outlive the call. Being
// thread_local, it stays valid until the same thread asks again, and other threads cannot change
// it meanwhile.
const std::string& SdlLibrary::Error() {
    thread_local std::string text;  // SDL_GetError hands out its characters
    text = Library().Error();
    return text;
}

}  // namespace engine::render

// Each SDL function resolves once. Without the library the entry points report failure the way
// SDL does (null window, renderer and surface, -1, device 0) and SDL_GetError says why; the other
// functions take objects only those entry points make, so they are never reached then.
#define CORVANE_SDL_RESOLVE(name) CORVANE_FORWARD_RESOLVE(engine::render::SdlLibrary::Symbol, name)
// params is the parenthesised parameter list of the definition and args the same names in the same
// order for the call. The fallback must be a value that callers already take as failure or as
// nothing to do.
#define CORVANE_SDL(ret, name, params, args, fallback) \
    CORVANE_FORWARD(engine::render::SdlLibrary::Symbol, ret, name, params, args, fallback)
// There is no fallback here, as a void function has nothing to return.
#define CORVANE_SDL_VOID(name, params, args) \
    CORVANE_FORWARD_VOID(engine::render::SdlLibrary::Symbol, name, params, args)

// The signatures have to match SDL.h, which declares the same names. As an example of the
// fallbacks, without the library SDL_InitSubSystem returns -1, so the SdlAudioDevice constructor
// throws; SDL_CreateRGBSurfaceWithFormat returns null, so the ScreenRenderer constructor does too.
// SDL_PollEvent returns 0, which ends an event loop at once.
CORVANE_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
CORVANE_SDL_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
CORVANE_SDL(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
CORVANE_SDL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags), nullptr)
CORVANE_SDL_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
CORVANE_SDL(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
CORVANE_SDL(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window), nullptr)
CORVANE_SDL(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window), -1)
CORVANE_SDL(SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int w, int h, int depth, Uint32 format),
            (flags, w, h, depth, format), nullptr)
CORVANE_SDL_VOID(SDL_FreeSurface, (SDL_Surface * surface), (surface))
CORVANE_SDL(int, SDL_UpperBlit, (SDL_Surface * src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect),
            (src, srcRect, dst, dstRect), -1)
CORVANE_SDL(SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface), nullptr)
CORVANE_SDL_VOID(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
CORVANE_SDL(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
            (renderer, format, access, w, h), nullptr)
CORVANE_SDL_VOID(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
CORVANE_SDL(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
            (texture, rect, pixels, pitch), -1)
CORVANE_SDL(int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode mode), (texture, mode), -1)
CORVANE_SDL(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
CORVANE_SDL_VOID(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
CORVANE_SDL(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
            (renderer, r, g, b, a), -1)
CORVANE_SDL(
    int, SDL_RenderGeometryRaw,
    (SDL_Renderer * renderer, SDL_Texture* texture, const float* xy, int xyStride, const SDL_Color* color,
     int colorStride, const float* uv, int uvStride, int vertices, const void* indices, int indexCount, int indexSize),
    (renderer, texture, xy, xyStride, color, colorStride, uv, uvStride, vertices, indices, indexCount, indexSize), -1)
CORVANE_SDL_VOID(SDL_RenderGetClipRect, (SDL_Renderer * renderer, SDL_Rect* rect), (renderer, rect))
CORVANE_SDL(int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect), -1)
CORVANE_SDL(SDL_bool, SDL_RenderIsClipEnabled, (SDL_Renderer * renderer), (renderer), SDL_FALSE)
CORVANE_SDL_VOID(SDL_RenderGetViewport, (SDL_Renderer * renderer, SDL_Rect* rect), (renderer, rect))
CORVANE_SDL(int, SDL_RenderSetViewport, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect), -1)
CORVANE_SDL_VOID(SDL_RenderGetScale, (SDL_Renderer * renderer, float* x, float* y), (renderer, x, y))
CORVANE_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
CORVANE_SDL(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y), 0)
CORVANE_SDL_VOID(SDL_StartTextInput, (void), ())
CORVANE_SDL_VOID(SDL_StopTextInput, (void), ())
CORVANE_SDL(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char* device, int capture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int changes),
            (device, capture, desired, obtained, changes), 0)
CORVANE_SDL_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device))
CORVANE_SDL_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pause), (device, pause))
CORVANE_SDL_VOID(SDL_LockAudioDevice, (SDL_AudioDeviceID device), (device))
CORVANE_SDL_VOID(SDL_UnlockAudioDevice, (SDL_AudioDeviceID device), (device))

extern "C" const char* SDL_GetError(void) {
    // The macro declares fn, the resolved function or null, which the lines below test and call.
    CORVANE_SDL_RESOLVE(SDL_GetError);
    if (!fn) return engine::render::SdlLibrary::Error().c_str();
    return fn();
}

// Variable arguments cannot be passed on as they are, so this resolves SDL_LogMessageV, which
// takes a va_list, and gives it the application category and info priority that SDL_Log itself
// uses.
extern "C" void SDL_Log(const char* format, ...) {
    CORVANE_SDL_RESOLVE(SDL_LogMessageV);
    // Without the library the message is dropped. Returning before va_start keeps it paired with
    // va_end.
    if (!fn) return;
    va_list args;
    va_start(args, format);
    fn(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO, format, args);
    va_end(args);
}
