#include "game/Game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "ads/AdsManager.h"
#include "state/Screens.h"
#include "tidy/ads/networks.h"
#include "tidy/ads/simulation.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MapScene.h"
#include "frontend/MenuManager.h"
#include "content/RoomData.h"
#include "game/AnchorLabels.h"
#include "game/DesktopKeys.h"
#include "game/Planner.h"
#include "room/CleaningTool.h"
#include "room/ExtraTime.h"
#include "room/GameTimer.h"
#include "room/Glow.h"
#include "room/PlaceOutlines.h"
#include "room/RoomScene.h"
#include "room/RoomTypes.h"
#include "room/TaskProgress.h"
#include "room/Tutorial.h"
#include "sound/SoundManager.h"
#include "sound/SoundTypes.h"
#include "state/GameData.h"
#include "state/StateTypes.h"
#include "ads/AdsTypes.h"
#include "extras/ExtrasTypes.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "state/GameState.h"

namespace tidy {

void RegisterGameTypes(Engine& engine) {
    AddGameState(engine);  // before any object: Awake may read it
    AddRoomCatalogue(engine);
    MarkProgressKeys(engine.settings());
    // Each folder's own list, then this folder's.
    RegisterStateTypes(engine);
    RegisterRoomTypes(engine);
    RegisterFrontendTypes(engine);
    RegisterSoundTypes(engine);
    RegisterAdsTypes(engine);
    RegisterExtrasTypes(engine);
    engine.RegisterTypes<AnchorLabels, DesktopKeys>();
}

namespace {

// The room's pop-up that the room behaviour C holds in field, while it shows;
// null elsewhere.
template <class C>
GameObject* RoomPopUp(Engine& engine, Handle<GameObject> C::*field) {
    const C* owner = engine.FindObjectOfType<C>();
    GameObject* popUp = owner ? (owner->*field).Get() : nullptr;
    return popUp && popUp->activeInHierarchy() ? popUp : nullptr;
}

// A fresh folder for a run's settings, removed with everything in it when
// the run's options go away (after the program's last save).
class ScratchDir {
public:
    ScratchDir() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "tidy-rooms-demo-XXXXXX").string();
        if (ec) pattern = "/tmp/tidy-rooms-demo-XXXXXX";
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }  // "" when none could be made

private:
    std::string path_;
};

// What the demo tells the console: one line per room played, and a summary
// when the run ends.
struct DemoReport {
    int roomsTidied = 0;
    int tasks = 0;
    bool roomReported = false;  // the current room's line is out
    // The room's own set-up has run since the scene loaded. Until then the
    // counters still hold the previous room's figures: a room always starts
    // with fewer tasks done than it has.
    bool roomStarted = false;

    void SceneLoaded() { roomReported = roomStarted = false; }

    static std::string Clock(int seconds) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
        return buf;
    }
    void Frame(Engine& engine) {
        const RoomTasks& state = StateOf<RoomTasks>(engine);
        if (roomReported || !OnScreen(engine, Screen::room) || state.total() <= 0) return;
        if (!roomStarted) {
            if (state.completed() >= state.total()) return;
            roomStarted = true;
        }
        const int room = StateOf<CurrentRoom>(engine).number();
        const std::string count = std::to_string(state.completed()) + "/" + std::to_string(state.total());
        if (state.allDone()) {
            roomReported = true;
            ++roomsTidied;
            tasks += state.completed();
            std::printf("room %d tidied: %s tasks, %s left\n", room, count.c_str(), Clock(StateOf<Countdown>(engine).timeLeftSec()).c_str());
        } else if (RoomPopUp(engine, &ExtraTime::popUpLevelFailed)) {
            roomReported = true;
            tasks += state.completed();
            std::printf("room %d not tidied: %s tasks when the time ran out\n", room, count.c_str());
        }
        std::fflush(stdout);
    }
    void Summary(const Engine& engine) const {
        std::printf("demo: %d of 8 rooms tidied, %d tasks done in %s of play\n", roomsTidied, tasks,
                    Clock(static_cast<int>(engine.time().time)).c_str());
        std::fflush(stdout);
    }
};

// Options of the game itself, kept for the run.
struct GameOptions {
    int room = 0;  // --room N: open room N directly
    bool showAnchors = false;
    ads::AdsSimulation ads;  // --ads key=value,...: how the simulated networks behave
    bool demo = false;       // --demo: the game plays itself
    std::unique_ptr<Planner> player;
    double wonForSec = 0;    // demo: how long the win pop-up has been up
    DemoReport report;
    std::unique_ptr<ScratchDir> demoData;  // the demo's settings when no --data-dir is given
    bool fps = false;        // --fps: the frame-rate counter from the start
};
}  // namespace

std::vector<std::string> ResourcePathsBuiltByCode() {
    std::vector<std::string> paths;
    for (int n = 1; n <= MapScene::kRooms; ++n) paths.push_back(RoomScene::BackgroundPath(n));
    // The clear cues' pictures, loaded only when the option is on.
    paths.push_back(Glow::kRingSprite);
    paths.push_back(CleaningTool::kDoneMarkSprite);
    // Show places' outline, loaded only when the option is on.
    paths.push_back(PlaceOutlines::kCornerSprite);
    paths.push_back(kWindowIcon);
    return paths;
}

std::vector<std::string> AssetsToInstall(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    // Drawings, room layouts and backgrounds as SVG: what the art and scene
    // pipelines build the game's data from.
    static const std::set<std::string> kSourceFolders = {"art-src", "rooms"};
    const AssetUse use = ListAssetUse(assetsDir, ResourcePathsBuiltByCode());
    const std::set<std::string> unused(use.unused.begin(), use.unused.end());
    const fs::path root(assetsDir);
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string rel = it->path().lexically_relative(root).generic_string();
        const auto slash = rel.find('/');
        if (slash != std::string::npos && kSourceFolders.count(rel.substr(0, slash))) continue;
        if (!unused.count(rel)) files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    return files;
}

AppHooks GameHooks() {
    AppHooks hooks;
    auto options = std::make_shared<GameOptions>();
    // Installed, the assets sit in the data folder beside the program's
    // (TIDY_INSTALLED_ASSETS is that folder relative to the program's, so
    // a copied install tree still finds them); in a build tree, "assets" is
    // a link to the checkout's.
    hooks.assetsNearProgram = {TIDY_INSTALLED_ASSETS, "assets"};
    hooks.versionLine = "Tidy Rooms " TIDY_VERSION;
    hooks.logDirName = "tidy-rooms";
    hooks.windowIcon = kWindowIcon;
    // Players' settings stay where and as they always were.
    hooks.windowTitle = "Tidy Rooms";
    hooks.dataFolder = "TidyRoomsStudio/TidyRooms";
    hooks.storeName = "tidy-rooms";
    // The start-up scene holds the managers that live for the whole run; it
    // moves on to the splash screen, or to the room asked for.
    hooks.defaultScene = "Intro";
    hooks.usage =
        "Game options:\n"
        "  --room N              open room N (1..8) directly\n"
        "  --show-anchors        draw each anchor's name over the room\n"
        "  --ads K=V,K=V         how the simulated advert networks behave (man tidy-rooms:\n"
        "                        ADVERTS)\n"
        "  --demo                the game plays itself, room after room (in a fresh settings\n"
        "                        folder removed at exit, unless --data-dir is given)\n"
        "  --fps                 show the frame-rate counter (F3 toggles it)\n";
    hooks.registerTypes = RegisterGameTypes;
    hooks.parseArg = [options](const std::vector<std::string>& args, std::size_t i, std::string& error) -> int {
        if (args[i] == "--ads") {
            if (i + 1 >= args.size()) {
                error = "--ads needs a value (the keys are under ADVERTS in man tidy-rooms)";
                return -1;
            }
            if (!ads::ParseAdsSimulation(args[i + 1], options->ads, error)) return -1;
            return 2;
        }
        if (args[i] == "--demo") {
            options->demo = true;
            return 1;
        }
        if (args[i] == "--fps") {
            options->fps = true;
            return 1;
        }
        if (args[i] == "--show-anchors") {
            options->showAnchors = true;
            return 1;
        }
        if (args[i] == "--room") {
            if (i + 1 >= args.size()) {
                error = "--room needs a value: a room number from 1 to 8";
                return -1;
            }
            char* end = nullptr;
            long n = std::strtol(args[i + 1].c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 8) {
                error = "--room needs a room number from 1 to 8, not \"" + args[i + 1] + "\"";
                return -1;
            }
            options->room = static_cast<int>(n);
            return 2;
        }
        return 0;
    };
    hooks.adjustOptions = [options](AppOptions& app) {
        // A demo is no player: it must leave the player's progress and
        // settings as they were.
        if (!options->demo || !app.dataDir.empty()) return;
        options->demoData = std::make_unique<ScratchDir>();
        app.dataDir = options->demoData->path();
        if (app.dataDir.empty()) LogWarning("demo: no scratch folder for its settings; using the player's own");
    };
    hooks.beforeStart = [options](Engine& engine, std::string& scene) {
        // The advert networks are there before the managers that use them.
        ads::AdNetworks::Install(engine, options->ads);
        if (options->room > 0) {
            StateOf<CurrentRoom>(engine).Choose(options->room);
            StateOf<FrontEnd>(engine).GoAfterIntro(ScreenName(Screen::room));
            scene = "Intro";
        }
        if (options->demo) {
            // The demo plays rooms; it skips the screens around them.
            if (options->room == 0) StateOf<FrontEnd>(engine).GoAfterIntro(ScreenName(Screen::room));
            Planner::Options play;
            play.advanceAfterSec = 2.0;  // admire the cleared room, then on to the next
            options->player = std::make_unique<Planner>(engine, play);
        }
        if (options->fps) {
            // Shown once the start-up scene has made the counter; F3 decides after that.
            Engine* e = &engine;
            GameOptions* o = options.get();
            engine.OnSceneLoaded([e, o](const std::string&) {
                if (!o->fps) return;
                if (DesktopKeys* keys = e->FindObjectOfType<DesktopKeys>()) {
                    keys->ShowFrameRate(true);
                    o->fps = false;
                }
            });
        }
        if (options->demo) {
            GameOptions* o = options.get();
            engine.OnSceneLoaded([o](const std::string&) { o->report.SceneLoaded(); });
        }
        if (options->showAnchors) {
            Engine* e = &engine;
            engine.OnSceneLoaded([e](const std::string& name) {
                if (ScreenNamed(name) != Screen::room) return;
                // On the object that carries the room's concerns, found by type.
                if (RoomScene* room = e->FindObjectOfType<RoomScene>()) {
                    room->gameObject().AddComponent<AnchorLabels>()->room = StateOf<CurrentRoom>(*e).number();
                }
            });
        }
    };
    hooks.everyFrame = [options](Engine& engine) {
        if (!options->player) return;
        options->player->Step();
        options->report.Frame(engine);
        // A headless demo ends a few seconds after the last room is won; in a
        // window the win pop-up stays for the player.
        GameObject* won = RoomPopUp(engine, &TaskProgress::popUpWin);
        options->wonForSec = won ? options->wonForSec + engine.time().deltaTime : 0;
        if (engine.headless() && options->wonForSec > 3.0) engine.RequestQuit();
    };
    hooks.beforeQuit = [options](Engine& engine) {
        if (options->demo) options->report.Summary(engine);
    };
    return hooks;
}

}  // namespace tidy
