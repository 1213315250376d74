// Start-up to the first presented frame: the built game, launched as a player launches it, against the
// least an SDL program needs (bench/peers/minimal_sdl_startup.cpp, built in the same tree). Each iteration
// launches both, one after the other, as separate processes, so both see the same moments of the machine's
// load; a launch is timed from just before its fork to the byte its first present writes to an inherited
// pipe (QUILLMOOR_FIRST_PRESENT_FD). The game runs from a scratch folder holding a copy of the executable
// and links to the built data, so its save folder is its own.
// Cases: headless (QUILLMOOR_HEADLESS=1, SDL's dummy driver and software renderer) and, when DISPLAY is set
// (for example under xvfb-run), in a window. Counters: game_ms and minimal_ms (medians over the iterations)
// and ratio (game / minimal). The goal is a ratio of at most 2.5 in both. QUILLMOOR_BENCH_GAME_EXE names
// another build of the game to time in place of this tree's (a before-and-after comparison in one state
// of the machine); it runs over this tree's data.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/percentile.h"

namespace {

namespace fs = std::filesystem;

// Far longer than any start-up takes, even on a loaded machine.
constexpr int kFirstPresentTimeoutMs = 120000;

extern "C" char** environ;

// The environment of a launch: ours, with the headless switch as asked, the frame limit and the pipe.
std::vector<std::string> LaunchEnvironment(bool headless, int signalFd) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QUILLMOOR_", 0) == 0) continue;
    env.push_back(entry);
  }
  if (headless) env.push_back("QUILLMOOR_HEADLESS=1");
  env.push_back("QUILLMOOR_FRAMES=3");
  env.push_back("QUILLMOOR_FIRST_PRESENT_FD=" + std::to_string(signalFd));
  return env;
}

// Launches the program and answers the milliseconds to its first present, or -1 when it never signalled.
double TimeToFirstPresent(const std::string& program, bool headless) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  const int writeEnd = fcntl(fds[1], F_DUPFD, 10);  // without close-on-exec: the child inherits it
  close(fds[1]);
  std::vector<std::string> env = LaunchEnvironment(headless, writeEnd);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    execve(path.c_str(), argv, envp.data());
    _exit(127);
  }
  close(writeEnd);
  double ms = -1;
  pollfd readable{fds[0], POLLIN, 0};
  char byte = 0;
  if (child > 0 && poll(&readable, 1, kFirstPresentTimeoutMs) == 1 && read(fds[0], &byte, 1) == 1)
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  close(fds[0]);
  if (child > 0) {
    if (ms < 0) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
  }
  return ms;
}

// A folder of its own for the game: the executable copied (it finds its data and save folder beside its
// own path), the rest of the built game folder linked.
class ScratchGame {
 public:
  ScratchGame() {
    folder_ = fs::temp_directory_path() / ("quillmoor_startup_bench_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(QUILLMOOR_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "save" || name == "quillmoor") continue;
      if (entry.is_directory()) fs::create_directory_symlink(entry.path(), folder_ / name);
      else fs::create_symlink(entry.path(), folder_ / name);
    }
    const char* other = std::getenv("QUILLMOOR_BENCH_GAME_EXE");
    fs::copy_file(other && *other ? other : QUILLMOOR_GAME_EXE, folder_ / "quillmoor");
  }
  ~ScratchGame() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  ScratchGame(const ScratchGame&) = delete;
  ScratchGame& operator=(const ScratchGame&) = delete;

  std::string Executable() const { return (folder_ / "quillmoor").string(); }

 private:
  fs::path folder_;
};

void RunStartUps(benchmark::State& state, bool headless) {
  if (!fs::exists(fs::path(QUILLMOOR_GAME_DIR) / "data"))
    return state.SkipWithError("the demo content is not built");
  ScratchGame game;
  // One launch of each first: the files they read come into the page cache before anything is timed.
  TimeToFirstPresent(game.Executable(), headless);
  TimeToFirstPresent(QUILLMOOR_MINIMAL_STARTUP, headless);
  std::vector<double> gameMs, minimalMs;
  for (auto _ : state) {
    const double g = TimeToFirstPresent(game.Executable(), headless);
    const double m = TimeToFirstPresent(QUILLMOOR_MINIMAL_STARTUP, headless);
    if (g < 0 || m < 0) return state.SkipWithError("a launch never presented a frame");
    gameMs.push_back(g);
    minimalMs.push_back(m);
  }
  const double g = Percentile(gameMs, 0.5), m = Percentile(minimalMs, 0.5);
  state.counters["game_ms"] = g;
  state.counters["minimal_ms"] = m;
  state.counters["ratio"] = m > 0 ? g / m : 0;
}

void BM_StartUpHeadless(benchmark::State& state) { RunStartUps(state, true); }
BENCHMARK(BM_StartUpHeadless)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

void BM_StartUpWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return state.SkipWithError("no DISPLAY (run under xvfb-run for the window case)");
  RunStartUps(state, false);
}
BENCHMARK(BM_StartUpWindow)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
