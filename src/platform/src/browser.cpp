#ifdef __EMSCRIPTEN__
#include "browser.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "internal/json.h"
#include "tidy/automation.h"
#include "tidy/engine.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/render.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

extern "C" void tidy_web_wake_audio_on_gestures();  // tools/web/library.js

// How far the page has fetched package i of packages.json (tools/web/pre.js):
// the bytes received so far, and whether its files are all in place.
EM_JS(double, tidy_web_package_received, (int index), {
    var p = Module.tidyPackages && Module.tidyPackages[index];
    return p ? p.received : 0;
});
EM_JS(int, tidy_web_package_here, (int index), {
    var p = Module.tidyPackages && Module.tidyPackages[index];
    return p && p.here ? 1 : 0;
});

namespace tidy {

namespace {
// The page holds one game; the exported functions below reach it here.
struct BrowserHost {
    Engine* engine = nullptr;
    std::function<bool()> frame;
    std::string lastDump;  // kept until the next dump, for the page to read
    double saveRetryAtSec = 0;  // after a failed save (already logged), the next try waits
    bool saveAsked = false;     // the page has been asked for a save and not yet made it
    bool packagesWereOnTheirWay = true;  // at the previous frame: a package had not arrived yet
};
BrowserHost& Host() {
    static BrowserHost host;
    return host;
}

void OneFrame() {
    BrowserHost& host = Host();
    // Screens follow the packages still on their way frame by frame (a
    // progress bar, a room that opens once it is here): while one is, every
    // animation frame is a frame of the game, also on a still screen, and so
    // is the first one after the last has arrived (it may have arrived since
    // the previous frame, which still saw it on its way).
    const bool onItsWay = !host.engine->resources().packages().AllHere();
    if (onItsWay || host.packagesWereOnTheirWay) host.engine->RequestFrame();
    host.packagesWereOnTheirWay = onItsWay;
    const bool goesOn = host.frame();
    // A page has no "end of the process" to save at: a tab is closed or
    // reloaded without warning. So whatever the game wrote into the store
    // during the frame is saved (and copied to the browser's storage) now.
    Settings& store = host.engine->settings();
    if (store.dirty() && host.engine->time().unscaledTime >= host.saveRetryAtSec) store.Save();
    if (goesOn) return;
    emscripten_cancel_main_loop();
    host.engine->NotifyQuit();
    LogInfo("The game has ended");
    EM_ASM({
        if (Module.tidyEnded) Module.tidyEnded();
    });
}
}  // namespace

void RunInBrowser(Engine& engine, std::function<bool()> frame) {
    BrowserHost& host = Host();
    host.engine = &engine;
    host.frame = std::move(frame);
    engine.resources().packages().SetSource([](std::size_t index) {
        const int i = static_cast<int>(index);
        PackageProgress p;
        p.receivedBytes = static_cast<std::int64_t>(tidy_web_package_received(i));
        p.here = tidy_web_package_here(i) != 0;
        return p;
    });
    // Other tabs of the game share the saved files: the page makes each save
    // under a lock of the browser's, fetching what the others stored first
    // (pre.js), and calls back tidy_web_save_now in between.
    engine.settings().DeferSavesTo([] {
        if (std::exchange(Host().saveAsked, true)) return;
        EM_ASM({ Module.tidySaveStore(); });
    });
    tidy_web_wake_audio_on_gestures();
    // 0 fps: the browser's animation frame paces the loop.
    emscripten_set_main_loop(OneFrame, 0, 0);
    EM_ASM({
        if (Module.tidyStarted) Module.tidyStarted();
    });
}

}  // namespace tidy

// Called by the page.
extern "C" {
// The world as the --dump JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tidy_web_dump() {
    tidy::BrowserHost& host = tidy::Host();
    host.lastDump = host.engine ? tidy::DumpWorld(*host.engine).dump() : std::string("null");
    return host.lastDump.c_str();
}
// The page holds the lock on the saved files and has just fetched them from
// the browser's storage: the store's changes go into them now, and the page
// copies them back. 0: the save failed (logged); 1: nothing to save;
// 2: saved, other tabs may want to know.
EMSCRIPTEN_KEEPALIVE int tidy_web_save_now() {
    tidy::BrowserHost& host = tidy::Host();
    host.saveAsked = false;
    if (!host.engine) return 1;
    tidy::Settings& store = host.engine->settings();
    const bool changes = store.dirty();
    if (store.SaveNow()) return changes ? 2 : 1;
    host.saveRetryAtSec = host.engine->time().unscaledTime + 5;
    return 0;
}
// Another tab saved, and the page has fetched the files again: what the
// game reads follows (its screens hear of it at the next frame).
EMSCRIPTEN_KEEPALIVE void tidy_web_store_changed() {
    if (tidy::Engine* engine = tidy::Host().engine) {
        engine->settings().Refresh();
        engine->RequestFrame();  // a frame even on a still screen, to show it
    }
}
// Frames drawn so far: a still screen leaves the canvas as it is.
EMSCRIPTEN_KEEPALIVE double tidy_web_frames_drawn() {
    return tidy::Host().engine ? static_cast<double>(tidy::Host().engine->renderer().framesDrawn()) : 0;
}
// The page was hidden (another app or tab in front) or shown again: the
// game hears of it at once, as of an app sent to the background, since
// a hidden page runs no frames.
EMSCRIPTEN_KEEPALIVE void tidy_web_page_hidden(int hidden) {
    if (tidy::Host().engine) tidy::Host().engine->input().SetInBackground(hidden != 0);
}
// The browser cancelled a touch (it took the gesture over): SDL reports
// its end as an ordinary lift, which must click nothing.
EMSCRIPTEN_KEEPALIVE void tidy_web_touch_cancelled(double touchId) {
    if (tidy::Host().engine) tidy::Host().engine->input().CancelTouch(static_cast<std::int64_t>(touchId));
}
// The browser's back gesture: the same as the device's back key.
EMSCRIPTEN_KEEPALIVE void tidy_web_back() {
    if (tidy::Host().engine) tidy::Host().engine->input().InjectBack();
}
}
#endif
