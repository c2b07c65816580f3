// Plays a room with the built-in planner and writes a short series of
// screenshots of it in motion: an item dragged with the glow behind it, the
// particles flying to the task counter, a cleaning tool's stroke, and the
// level-completed pop-up.
//
//     build/tidy-play-shots docs/play [ROOM]
//
// Headless on the software target and on the virtual clock with a fixed
// seed, so the pictures come out the same on every machine.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/IntroLoading.h"
#include "frontend/MenuManager.h"
#include "game/Game.h"
#include "game/Planner.h"
#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/ParticlesController.h"
#include "room/RoomScene.h"
#include "state/GameData.h"
#include "tidy/engine.h"
#include "tidy/particles.h"
#include "tidy/settings.h"
#include "state/GameState.h"
#include "state/StoreKeys.h"

namespace {

using namespace tidy;

Item* DraggedItem(Engine& engine) {
    for (Item* it : engine.FindObjectsOfType<Item>())
        if (it->dragging) return it;
    return nullptr;
}

CleaningTool* DraggedTool(Engine& engine) {
    for (CleaningTool* t : engine.FindObjectsOfType<CleaningTool>())
        if (t->dragging) return t;
    return nullptr;
}

int FlyingParticles(Engine& engine) {
    int n = 0;
    for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>()) n += ps->particleCount();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ROOM]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path out(argv[1]);
    const int room = argc == 3 ? std::atoi(argv[2]) : 1;
    if (room < 1 || room > 8) {
        std::fprintf(stderr, "ROOM must be 1..8\n");
        return 2;
    }
    std::filesystem::create_directories(out);

    AppHooks hooks = GameHooks();
    EngineConfig cfg;
    cfg.headless = true;
    cfg.draw = false;
    cfg.assetsDir = tidy::DefaultAssetsDir(hooks);
    cfg.dataDir = (std::filesystem::temp_directory_path() / "tidy-play-shots").string();
    cfg.seed = 3;
    std::filesystem::remove_all(cfg.dataDir);
    Engine engine(cfg);
    hooks.registerTypes(engine);
    engine.settings().SetInt(tidy::store_keys::kTutorial, 1);  // straight to play, no lessons
    StateOf<CurrentRoom>(engine).Choose(room);
    StateOf<FrontEnd>(engine).GoAfterIntro("Room");
    if (!engine.LoadSceneNow("Intro")) return 1;
    engine.StepFixed();  // the run-long managers start; the intro opens the room
    engine.StepFixed();
    if (engine.sceneName() != "Room") return 1;

    int written = 0;
    auto shot = [&](const std::string& name) {
        ++written;
        std::string file = (out / (std::to_string(written / 10) + std::to_string(written % 10) + "-" + name + ".png")).string();
        engine.RequestScreenshot(file);
        std::printf("%s\n", file.c_str());
    };

    Planner planner(engine);
    int dragFrames = 0, dragShots = 0, strokeFrames = 0, strokeShots = 0, flightFrames = 0, flightShots = 0;
    bool cleaningShot = false;
    double popUpSince = -1;
    const double limit = 300;
    while (engine.time().time < limit) {
        planner.Step();
        // The first drag of the room: three moments of the slide.
        if (planner.gestures() == 1 && DraggedItem(engine) && ++dragFrames % 5 == 0) shot("drag-" + std::to_string(++dragShots));
        // The particles of the first task, on their way to the counter.
        if (flightShots < 2 && StateOf<RoomTasks>(engine).completed() > 0 && FlyingParticles(engine) > 0 && ++flightFrames % 9 == 0)
            shot("particles-" + std::to_string(++flightShots));
        // The first stroke: the tool on its way over the dirt, then wiping.
        if (strokeShots < 2 && DraggedTool(engine) && ++strokeFrames % 7 == 0) shot("stroke-" + std::to_string(++strokeShots));
        if (strokeShots == 2 && !cleaningShot && StateOf<Handling>(engine).toolAnimating() && StateOf<Handling>(engine).activeToolSlot() > 0 &&
            StateOf<Handling>(engine).taskAnimating() && ++strokeFrames % 20 == 0) {
            cleaningShot = true;
            shot("stroke-wipe");
        }
        // The end: the pop-up once its opening animation is over.
        if (StateOf<FrontEnd>(engine).activeMenu() == "PopUpLevelCompleted" || StateOf<FrontEnd>(engine).activeMenu() == "PopUpWIN") {
            if (popUpSince < 0) popUpSince = engine.time().time;
            if (engine.time().time - popUpSince > 0.6) {
                shot("level-completed");
                engine.StepFixed();
                break;
            }
        }
        engine.StepFixed();
        if (planner.stuck()) {
            std::fprintf(stderr, "the planner found nothing more to do in room %d\n", room);
            return 1;
        }
    }
    std::printf("%d screenshots of room %d, %lld gestures\n", written, room, static_cast<long long>(planner.gestures()));
    return written > 0 ? 0 : 1;
}
