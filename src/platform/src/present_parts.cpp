#include "present_parts.h"

#include <SDL.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <SDL_syswm.h>
#endif

namespace tidy {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
namespace {

// The few GLX entry points used, looked up in the GL library SDL loaded for
// its renderer (no GL headers or library of our own).
using GetCurrentDrawableFn = unsigned long (*)();
using QueryExtensionsStringFn = const char* (*)(Display*, int);
using CopySubBufferFn = void (*)(Display*, unsigned long, int, int, int, int);

// A copy the server refuses (a part outside a back buffer that has not yet
// followed the window's size) must not end the program, as Xlib's default
// handler would: the refusal is noted, the frame after is swapped whole. Any
// other error goes to the handler that was there before.
using ErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = ErrorHandlerFn (*)(ErrorHandlerFn);
std::atomic<ErrorHandlerFn> gPreviousHandler{nullptr};
std::atomic<bool> gCopyRefused{false};
std::atomic<int> gShmOpcode{-1};

int OnXError(Display* display, XErrorEvent* e) {
    if (e->request_code == gShmOpcode.load() && e->error_code == BadValue) {
        gCopyRefused.store(true);
        return 0;
    }
    ErrorHandlerFn previous = gPreviousHandler.load();
    return previous ? previous(display, e) : 0;
}

bool HasWord(const char* list, const char* word) {
    const std::size_t n = std::strlen(word);
    for (const char* p = list; p && (p = std::strstr(p, word)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

class GlxPartPresenter final : public PartPresenter {
public:
    GlxPartPresenter(Display* display, GetCurrentDrawableFn drawable, CopySubBufferFn copy)
        : display_(display), drawable_(drawable), copy_(copy) {}
    bool TakeRefusal() override { return gCopyRefused.exchange(false); }
    void Show(SDL_Renderer* renderer, const SDL_Rect* rects, int count) override {
        SDL_RenderFlush(renderer);  // SDL's queued draws reach GL first
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
        const unsigned long drawable = drawable_();
        // GL counts rows from the bottom.
        for (int i = 0; i < count; ++i)
            copy_(display_, drawable, rects[i].x, h - rects[i].y - rects[i].h, rects[i].w, rects[i].h);
    }

private:
    Display* display_;
    GetCurrentDrawableFn drawable_;
    CopySubBufferFn copy_;
};

}  // namespace

std::unique_ptr<PartPresenter> PartPresenter::For(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0)
        return nullptr;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display) return nullptr;
    Display* display = wm.info.x11.display;
    auto drawable = reinterpret_cast<GetCurrentDrawableFn>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<QueryExtensionsStringFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBufferFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!drawable || !extensions || !copy || !drawable()) return nullptr;
    // glXGetProcAddress hands out entry points whether or not the server has
    // them: the extension list decides.
    if (!HasWord(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return nullptr;
    // Xlib itself, as already loaded with the GL library, for the error
    // handler and the number of the shared-memory requests copies are made by.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return nullptr;
    auto setHandler = reinterpret_cast<SetErrorHandlerFn>(dlsym(xlib, "XSetErrorHandler"));
    using QueryExtensionFn = int (*)(Display*, const char*, int*, int*, int*);
    auto queryExtension = reinterpret_cast<QueryExtensionFn>(dlsym(xlib, "XQueryExtension"));
    int opcode = -1, firstEvent = 0, firstError = 0;
    const bool ok = setHandler && queryExtension && queryExtension(display, "MIT-SHM", &opcode, &firstEvent, &firstError);
    if (ok && gShmOpcode.load() < 0) {
        gShmOpcode.store(opcode);
        gPreviousHandler.store(setHandler(OnXError));
    }
    dlclose(xlib);  // still loaded by the GL library
    if (!ok) return nullptr;
    return std::make_unique<GlxPartPresenter>(display, drawable, copy);
}
#else
std::unique_ptr<PartPresenter> PartPresenter::For(SDL_Window*, SDL_Renderer*) { return nullptr; }
#endif

}  // namespace tidy
