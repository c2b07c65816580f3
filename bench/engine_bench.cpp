// Engine benchmarks: scene loading and timed sequences. The frame benchmarks
// (engine vs plain SDL2) are in frame_bench.cpp.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "internal/json.h"
#include "bench_support.h"
#include "tidy/engine.h"

namespace tidy {
namespace {

// A behaviour whose sequences wait a frame at a time, forever.
class Ticker : public Component {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<Ticker>("Ticker", Field("ticks", &Ticker::ticks), Field("speed", &Ticker::speed),
                                                      Field("label", &Ticker::label));
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    int ticks = 0;
    float speed = 1;
    std::string label;
    Task Tick() {
        for (;;) {
            ++ticks;
            co_await WaitNextFrame();
        }
    }
};

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.draw = false;
    cfg.assetsDir = "/nonexistent";
    cfg.dataDir = (std::filesystem::temp_directory_path() / "tidy-bench").string();
    cfg.seed = 1;
    auto e = std::make_unique<Engine>(cfg);
    e->RegisterType(Ticker::StaticType());
    return e;
}

// 500 objects: 50 groups of a parent with 9 children, each with a component.
nlohmann::json FiveHundredObjects() {
    nlohmann::json objects = nlohmann::json::array();
    for (int g = 0; g < 50; ++g) {
        nlohmann::json kids = nlohmann::json::array();
        for (int k = 0; k < 9; ++k)
            kids.push_back({{"name", "Child" + std::to_string(k)},
                            {"position", {k, g, 0}},
                            {"rotation", k * 10},
                            {"components", {{{"type", "Ticker"}, {"ticks", k}, {"speed", 0.5}, {"label", "x"}}}}});
        objects.push_back({{"name", "Group" + std::to_string(g)},
                           {"components", {{{"type", "Ticker"}, {"label", "group"}}}},
                           {"children", kids}});
    }
    return {{"objects", objects}};
}

void SceneLoad500(benchmark::State& state) {
    auto engine = MakeEngine();
    nlohmann::json doc = FiveHundredObjects();
    std::string text = doc.dump();
    for (auto _ : state) {
        // Parse and build, as a scene load does; the old objects go first.
        nlohmann::json parsed = nlohmann::json::parse(text);
        auto built = BuildObjects(*engine, parsed, "bench");
        benchmark::DoNotOptimize(built.data());
        state.PauseTiming();
        for (GameObject* o : built) engine->Destroy(o);
        engine->StepFixed();
        state.ResumeTiming();
    }
    state.counters["objects"] = 500;
}
BENCHMARK(SceneLoad500)->Unit(benchmark::kMillisecond);

void Sequences10k(benchmark::State& state) {
    auto engine = MakeEngine();
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = engine->CreateObject(std::to_string(i));
        tickers.push_back(o->AddComponent<Ticker>());
    }
    for (int i = 0; i < 10000; ++i) {
        Ticker* t = tickers[static_cast<std::size_t>(i % 100)];
        t->StartCoroutine(t->Tick(), "Tick");
    }
    engine->StepFixed();
    for (auto _ : state) engine->StepFixed();
    // Each frame resumes every live sequence once.
    state.counters["resumes_per_s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Sequences10k)->Unit(benchmark::kMillisecond);

// Destroying N objects in one frame: N/2 roots and N/2 children of ten-child
// groups, each with a component running a sequence. The time per object
// per object (time / N) stays flat as N grows when destruction is linear.
void DestroyObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> doomed;
        GameObject* group = nullptr;
        for (int i = 0; i < n; ++i) {
            GameObject* o = engine->CreateObject("O");
            if (i % 2 == 1) {
                if (i % 20 == 1) group = engine->CreateObject("Group");
                o->SetParent(group, false);
            }
            Ticker* t = o->AddComponent<Ticker>();
            t->StartCoroutine(t->Tick(), "Tick");
            doomed.push_back(o);
        }
        engine->StepFixed();
        state.ResumeTiming();
        for (GameObject* o : doomed) engine->Destroy(o);
        engine->StepFixed();
        state.PauseTiming();
        for (GameObject* r : std::vector<GameObject*>(engine->roots())) engine->Destroy(r);
        engine->StepFixed();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(n) + " objects");
}
BENCHMARK(DestroyObjects)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Stopping one component's sequence by name (and starting it again) while N
// sequences live on 100 components: flat in N when only that component's
// sequences are looked at.
void StopSequenceByName(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 100; ++i) tickers.push_back(engine->CreateObject(std::to_string(i))->AddComponent<Ticker>());
    for (int i = 0; i < n; ++i) {
        Ticker* t = tickers[static_cast<std::size_t>(i % 100)];
        t->StartCoroutine(t->Tick(), std::string(1, static_cast<char>('a' + i % 7)));
    }
    Ticker* mine = tickers[42];
    for (auto _ : state) {
        mine->StopCoroutine("Mine");
        mine->StartCoroutine(mine->Tick(), "Mine");
    }
    state.counters["live"] = static_cast<double>(engine->liveCoroutines());
}
BENCHMARK(StopSequenceByName)->Arg(1000)->Arg(10000)->Arg(100000);

// A minute of the demo scene on the virtual clock, without drawing: what
// every scripted test pays per minute of play.
void DemoMinuteHeadless(benchmark::State& state) {
    auto engine = bench::MakeBenchEngine(std::string(TIDY_TEST_FIXTURES) + "/demo", false);
    if (!engine->LoadSceneNow("Demo")) {
        state.SkipWithError("demo scene missing");
        return;
    }
    for (auto _ : state) {
        for (int f = 0; f < 3600; ++f) engine->StepFixed();
    }
    state.counters["frames"] = 3600;
}
BENCHMARK(DemoMinuteHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidy


