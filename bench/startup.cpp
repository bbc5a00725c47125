// Headless start to the first frame: the game's scene built from the command line's
// defaults, loaded, and ticked once, as `lumivale --headless` does before its first frame.
// Beside it, what rendering every sound's samples would cost, for comparison in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "engine/audio/clip_library.h"
#include "engine/core/log.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60;

double gStartSeconds = 0;
double gSoundsSeconds = 0;

std::filesystem::path DataFolder() {
    return std::filesystem::temp_directory_path() /
           ("lumivale_bench_startup_" + std::to_string(::getpid()));
}

// One start, from building the scene to the end of its first frame, with no save file yet.
double StartOnce() {
    engine::LogSink previous = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    app::Options options;
    options.headless = true;
    options.dataDir = DataFolder().string();
    std::filesystem::remove_all(options.dataDir);
    auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    {
        app::GameApp game(options);
        game.Frame(game.frameTime());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove_all(options.dataDir);
    engine::SetLogSink(std::move(previous));
    return seconds;
}

double gFirstStartSeconds = 0;

// Later starts in the same process find what is cached per process (parsed drawings and
// such) already there; the first one, measured before the benchmarks, is the real start.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) seconds += StartOnce();
    gStartSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["ms"] = gStartSeconds * 1000;
    state.counters["frames_of_budget"] = gStartSeconds / kBudgetSeconds;
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

// Every shipped sound rendered, as a start-up that synthesised them all would.
void BM_RenderEverySound(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::ClipLibrary library;
        library.LoadFolder(engine::DefaultSoundFolder());
        for (const std::string& name : library.Names()) library.Render(*library.Get(name));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gSoundsSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["ms"] = gSoundsSeconds * 1000;
}
BENCHMARK(BM_RenderEverySound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gFirstStartSeconds = StartOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "\nheadless start to first frame: the process's first %.2f ms (%.2f frames of "
        "16.7 ms), later ones %.2f ms\n",
        gFirstStartSeconds * 1000, gFirstStartSeconds / kBudgetSeconds, gStartSeconds * 1000);
    if (gSoundsSeconds > 0)
        std::printf("rendering every sound would take %.1f ms, %.1f x the first start\n",
                    gSoundsSeconds * 1000, gSoundsSeconds / gFirstStartSeconds);
    return 0;
}
