// Writes a screenshot of every room as it starts, and one with its hint
// overlay shown (the tidy version of the room), into a folder:
//
//     build/tidy-room-shots docs/rooms
//
// Runs headless on the software target, so the pictures are the same on
// every machine.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Game.h"
#include "room/Hints.h"
#include "state/GameData.h"
#include "tidy/engine.h"
#include "tidy/settings.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/StoreKeys.h"

namespace {

void ShowHintOverlay(tidy::Engine& engine) {
    using namespace tidy;
    GameObject* cam = engine.Find("Main Camera");
    Hints* room = cam ? cam->GetComponent<Hints>() : nullptr;
    if (!room || !room->hintBackground) return;
    room->hintBackground->gameObject().SetActive(true);
    room->hintBackground->alpha = 1;
    for (auto& h : room->hintSprites)
        if (SpriteRenderer* r = h.Get()) r->color = {1, 1, 1, 1};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    tidy::AppHooks hooks = tidy::GameHooks();
    for (int n = 1; n <= 8; ++n) {
        tidy::EngineConfig cfg;
        cfg.headless = true;
        cfg.draw = false;
        cfg.assetsDir = tidy::DefaultAssetsDir(hooks);
        cfg.dataDir = (std::filesystem::temp_directory_path() / "tidy-room-shots").string();
        cfg.seed = 1;
        tidy::Engine engine(cfg);
        hooks.registerTypes(engine);
        engine.settings().SetInt(tidy::store_keys::kTutorial, 1);
        tidy::StateOf<tidy::CurrentRoom>(engine).Choose(n);
        if (!engine.LoadSceneNow("Room")) return 1;
        engine.RunFor(2.5);  // past the start pause
        std::string room = "Room" + std::to_string(n);
        engine.RequestScreenshot((out / (room + "-start.png")).string());
        engine.StepFixed();
        ShowHintOverlay(engine);
        engine.RequestScreenshot((out / (room + "-hint.png")).string());
        engine.StepFixed();
        std::printf("%s\n", room.c_str());
    }
    return 0;
}
