// Start-up of the game program: `crashlab --headless --frames 1` from exec to exit, wall time
// (goal: at most 20 ms). Sounds and pictures are made when first used, so this run makes none.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Starts `program --headless --frames 1` once per iteration.
void StartUp(benchmark::State& state, const std::string& program) {
    const std::string data =
        (std::filesystem::temp_directory_path() / "crashlab-startup-bench").string();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<std::string> args = {program, "--headless", "--data-dir", data, "--frames", "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game program failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.SetLabel("goal <= 20 ms");
}

void BM_StartUp(benchmark::State& state) {
    StartUp(state, CRASHLAB_GAME_BINARY);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// CRASHLAB_BENCH_GAME names another build of the program (an older commit, say); it is then
// measured in the same run as BM_StartUpOther, so that the two are compared under the same load
// (with --benchmark_repetitions and --benchmark_enable_random_interleaving, turn about).
const bool kOtherRegistered = [] {
    const char* other = std::getenv("CRASHLAB_BENCH_GAME");
    if (!other || !*other) return false;
    benchmark::RegisterBenchmark(
        "BM_StartUpOther",
        [program = std::string(other)](benchmark::State& state) { StartUp(state, program); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
    return true;
}();

}  // namespace
