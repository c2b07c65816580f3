// Runs the benchmarks through Google Benchmark's own reporter (so its output
// flags all work: --benchmark_format, --benchmark_out, --benchmark_color,
// --benchmark_report_aggregates_only, ...), then prints the ratio of each
// engine/plain pair ("EngineFrame/400" against "RawSdlFrame/400").
//
// Wall-clock times on a shared machine drift, so by default every benchmark
// runs in several repetitions interleaved at random with the others, and the
// ratios are taken from the medians; pass --benchmark_repetitions or
// --benchmark_enable_random_interleaving to choose otherwise. The game's log
// is silenced while the benchmarks run.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tidy/log.h"

#include "median.h"

namespace {

// Pairs whose ratio the table reports: engine name -> baseline name.
const std::pair<const char*, const char*> kPairs[] = {
    {"EngineFrame", "RawSdlFrame"},
    {"EngineFrame", "RawSdlFrameBlendAll"},
    {"RoomFrame", "RoomRawFrame"},
    {"RoomFrame", "RoomRawFrameBlendAll"},
    {"RoomFileRead", "RoomFileParsePlain"},
};

// Passes everything on to the reporter Google Benchmark would have used and
// keeps each benchmark's times for the ratio table.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(benchmark::BenchmarkReporter* display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        display_->ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Iteration) repetitions_[name].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median") medians_[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override { display_->Finalize(); }

    // The median of the repetitions: Google Benchmark's own when it computed
    // one, else taken from the single runs.
    std::map<std::string, double> Times() const {
        std::map<std::string, double> t = medians_;
        for (const auto& [name, v] : repetitions_)
            if (!t.count(name) && !v.empty()) t[name] = Median(v);
        return t;
    }

    void PrintRatios(std::FILE* out) const {
        const auto times = Times();
        bool header = false;
        for (const auto& [engineName, rawName] : kPairs) {
            for (const auto& [name, t] : times) {
                if (name.rfind(std::string(engineName) + "/", 0) != 0) continue;
                std::string arg = name.substr(std::string(engineName).size());
                auto raw = times.find(std::string(rawName) + arg);
                if (raw == times.end() || raw->second <= 0) continue;
                if (!header) {
                    std::fprintf(out, "\n%-20s %-26s %10s\n", "engine", "baseline", "ratio");
                    header = true;
                }
                std::fprintf(out, "%-20s %-26s %10.3f\n", name.c_str(), raw->first.c_str(), t / raw->second);
            }
        }
    }

private:
    benchmark::BenchmarkReporter* display_;
    std::map<std::string, std::vector<double>> repetitions_;
    std::map<std::string, double> medians_;
};

bool HasFlag(int argc, char** argv, const char* flag) {
    const std::size_t n = std::strlen(flag);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, n) == 0 && (argv[i][n] == '=' || argv[i][n] == '\0')) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing here may need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(reps.data());
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;

    std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
    RatioReporter reporter(display.get());
    tidy::SetLogToStderr(false);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tidy::SetLogToStderr(true);
    // The table goes with a console table; after JSON or CSV on stdout it
    // would spoil the document, so it goes to stderr then.
    bool console = dynamic_cast<benchmark::ConsoleReporter*>(display.get()) != nullptr;
    reporter.PrintRatios(console ? stdout : stderr);
    benchmark::Shutdown();
    return 0;
}
