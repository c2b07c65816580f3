// How a room's costs grow with its records: room 8 read from a room file
// with its own 39 records and as many more copies of its cobwebs, stains
// and dirt as make 40, 400 or 4,000 (a copy of the assets folder whose
// other files are links to the real ones). Not drawn:
//   RoomStartScale/N  building the room scene and its start-up;
//   RoomFrameScale/N  one frame in play while the pointer moves over the room;
//   RoomDropScale/N   one item picked up, carried and dropped where it does
//                     not belong (it flies back), frames until it is back.
// Linear growth shows as a cost ten times as high for ten times the items.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "open_room.h"
#include "game/Game.h"
#include "room/Item.h"
#include "state/GameState.h"
#include "tidy/input.h"
#include "tidy/render.h"
#include "tidy/settings.h"

namespace tidy::bench {
namespace {

constexpr int kScaleRoom = 8;

// Adds the anchor objects A<first>.. to every "Room8" under the scene's
// anchor parents (the room's pictures and its hint overlay).
void AddSceneAnchors(nlohmann::json& obj, const std::vector<std::pair<std::string, nlohmann::json>>& anchors) {
    if (obj.value("name", "") == "Room8" && obj.contains("children")) {
        bool hasAnchors = false;
        for (const auto& c : obj["children"]) hasAnchors = hasAnchors || c.value("name", "") == "A1";
        if (hasAnchors)
            for (const auto& [name, at] : anchors)
                obj["children"].push_back({{"name", name}, {"tag", "ANCHOR"}, {"position", at}});
    }
    if (obj.contains("children"))
        for (auto& c : obj["children"]) AddSceneAnchors(c, anchors);
}

// An assets folder whose room 8 has `items` records: its own and copies of
// its cobwebs, stains and dirt, each copy on a start anchor of its own
// scattered over the room. The other files are links to the real ones.
std::string AssetsWithItems(int items) {
    namespace fs = std::filesystem;
    const fs::path src = TIDY_SOURCE_ASSETS;
    const fs::path dir = fs::temp_directory_path() / ("tidy-bench-room-" + std::to_string(items));
    fs::remove_all(dir);
    fs::create_directories(dir / "roomdata");
    fs::create_directories(dir / "scenes");
    for (const char* sub : {"", "roomdata", "scenes"})
        for (const auto& e : fs::directory_iterator(src / sub)) {
            const std::string name = e.path().filename().string();
            const bool ours = (std::string(sub).empty() && (name == "roomdata" || name == "scenes")) ||
                              name == "Room8.json" || name == "Room.json";
            if (!ours) fs::create_symlink(e.path(), dir / sub / name);
        }
    nlohmann::json room = nlohmann::json::parse(std::ifstream(src / "roomdata" / "Room8.json"));
    auto& list = room["items"];
    std::vector<nlohmann::json> copies;
    for (const auto& r : list)
        if (r.value("ACTION", "") == "clean") copies.push_back(r);
    std::vector<std::pair<std::string, nlohmann::json>> anchors;
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int k = 0; static_cast<int>(list.size()) < items; ++k) {
        nlohmann::json r = copies[static_cast<std::size_t>(k) % copies.size()];
        const std::string key = r["key"].get<std::string>();
        const std::string anchor = "A" + std::to_string(1000 + k);
        r["key"] = key.substr(0, key.find('*')) + "*" + std::to_string(1000 + k);
        r["START_POS_ANCHORS"] = {anchor};
        const nlohmann::json at = {next(1800) - 900, next(900) - 450, 0};
        room["anchors"][anchor] = {at[0], at[1]};
        anchors.emplace_back(anchor, at);
        list.push_back(r);
    }
    std::ofstream(dir / "roomdata" / "Room8.json") << room.dump(1);
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(src / "scenes" / "Room.json"));
    for (auto& o : scene["objects"]) AddSceneAnchors(o, anchors);
    std::ofstream(dir / "scenes" / "Room.json") << scene.dump();
    return dir.string();
}

std::unique_ptr<Engine> OpenScaledRoom(int items) { return OpenRoomIn(AssetsWithItems(items), kScaleRoom, false); }

void RoomStartScale(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    auto engine = OpenScaledRoom(items);
    for (auto _ : state) {
        engine->LoadSceneNow("Room");
        engine->StepFixed();
    }
    state.SetLabel(std::to_string(StateOf<RoomTasks>(*engine).total()) + " tasks");
}
BENCHMARK(RoomStartScale)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

void RoomFrameScale(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    auto engine = OpenScaledRoom(items);
    engine->RunFor(2.5);  // the start pause is over
    float x = 200;
    for (auto _ : state) {
        x = x > 1700 ? 200 : x + 7;
        engine->input().InjectMove({x, 540});
        engine->StepFixed();
    }
}
BENCHMARK(RoomFrameScale)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

void RoomDropScale(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    auto engine = OpenScaledRoom(items);
    engine->RunFor(2.5);
    GameObject* carried = nullptr;
    for (Item* item : engine->FindObjectsOfType<Item>())
        if (item->itemActionType == ItemActionType::move) carried = &item->gameObject();
    Camera* cam = Camera::Main(*engine);
    if (!carried || !cam) {
        state.SkipWithError("no item to carry");
        return;
    }
    const Vec3 home = carried->position();
    for (auto _ : state) {
        Vec3 s = cam->WorldToScreenPoint(home);
        Input& in = engine->input();
        in.InjectPress({s.x, s.y});
        engine->StepFixed();
        for (int k = 1; k <= 8; ++k) {
            in.InjectMove({s.x + 30.0f * static_cast<float>(k), s.y + 20.0f * static_cast<float>(k)});
            engine->StepFixed();
        }
        in.InjectRelease({s.x + 240, s.y + 160});
        engine->RunFor(0.5);  // it flies back
    }
}
BENCHMARK(RoomDropScale)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidy::bench
