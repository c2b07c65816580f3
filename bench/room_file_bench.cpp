// Reading a room's file: room 8's (39 records, 80 anchors), as the room
// catalogue reads it the first time the room opens:
//   RoomFileRead/8        the whole reader: the text parsed, every record
//                         read into the room's table and the file checked;
//   RoomFileParsePlain/8  the JSON library's own parse of the same text into
//                         its document, nothing checked: the floor under
//                         the first step of the reader.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/RoomData.h"
#include "tidy/resources.h"

namespace tidy::bench {
namespace {

std::string RoomText(int room) {
    FileResult<std::string> text = ReadTextFile(RoomFilePath(TIDY_SOURCE_ASSETS, room));
    return text ? *text.value : std::string();
}

void RoomFileRead(benchmark::State& state) {
    const int room = static_cast<int>(state.range(0));
    const std::string text = RoomText(room);
    std::size_t records = 0;
    for (auto _ : state) {
        FileResult<RoomData> data = ParseRoomData(text, "Room.json", room);
        if (!data) {
            state.SkipWithError(data.error.c_str());
            return;
        }
        records = data.value->items.size();
        benchmark::DoNotOptimize(data);
    }
    state.SetLabel(std::to_string(records) + " records");
}
BENCHMARK(RoomFileRead)->Arg(8)->Unit(benchmark::kMicrosecond);

void RoomFileParsePlain(benchmark::State& state) {
    const std::string text = RoomText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(RoomFileParsePlain)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tidy::bench
