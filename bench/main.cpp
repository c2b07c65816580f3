// Runs the benchmarks, prints Google Benchmark's table, then the ratios of
// each engine/plain pair ("EngineFrame/400" against "RawSdlFrame/400").

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Pairs whose ratio the table below reports: engine name -> baseline name.
const std::pair<const char*, const char*> kPairs[] = {{"EngineFrame", "RawSdlFrame"}, {"RoomFrame", "RoomRawFrame"}};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void PrintRatios() const {
        bool header = false;
        for (const auto& [engineName, rawName] : kPairs) {
            for (const auto& [name, t] : times_) {
                if (name.rfind(std::string(engineName) + "/", 0) != 0) continue;
                std::string arg = name.substr(std::string(engineName).size());
                auto raw = times_.find(std::string(rawName) + arg);
                if (raw == times_.end() || raw->second <= 0) continue;
                if (!header) {
                    std::printf("\n%-24s %-24s %10s\n", "engine", "baseline", "ratio");
                    header = true;
                }
                std::printf("%-24s %-24s %10.3f\n", name.c_str(), raw->first.c_str(), t / raw->second);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // Nothing here may need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
