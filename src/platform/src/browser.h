#pragma once
// The browser host (emscripten builds only): the page's animation frame
// drives the frames, and the page reaches the engine through a few exported
// functions (the back key, the world dump).

#include <functional>

namespace tidy {

class Engine;

// Hands the frame loop to the browser and returns at once. frame() runs once
// per animation frame until it returns false; then the engine is told the
// run is over. The engine must live as long as the page.
void RunInBrowser(Engine& engine, std::function<bool()> frame);

}  // namespace tidy
