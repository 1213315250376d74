// Headless CPU per frame of the whole game, against the least a headless SDL program costs. The game runs
// its real start-up and main loop (kit headless: dummy video driver, software renderer, 1920 x 1080) from a
// scratch view of the built game folder, driven by a replay as QUILLMOOR_INPUT drives it (manual clock one
// frame a turn, loads drained before each turn), and a turn is timed on the process's CPU clock, so loading
// threads count too. Cases, in one run:
// - the minimal loop: plain SDL2 (bench/peers/), events polled, the back buffer cleared and presented;
// - the idle title: the title scene with nothing pressed; each iteration also times one frame of the
//   minimal loop, so ratio_to_minimal (title / minimal) comes from the same moments of the machine's load;
// - a running stage: tests/data/replay/run1_first_clear.txt played to stage 1_2's robot run, whose frames
//   are timed while it runs.
// Counters: cpu_ms per frame (and minimal_cpu_ms, ratio_to_minimal for the title). The goals are an idle
// title at most 1.5 times the minimal loop and a running stage within 2 ms a frame.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/peers/minimal_sdl_loop.h"
#include "bench/replayed_game.h"
#include "engine/scene_frame.h"
#include "stageworld/stage_play_state.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::ReplayedGame;

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The title with nothing pressed, far longer than any case plays it.
constexpr const char* kIdleTitleReplay = "2 wait scene 0\n30000 quit\n";

void BM_MinimalSdlLoop(benchmark::State& state) {
  peers::MinimalSdlLoop loop;
  if (!loop.Start()) return state.SkipWithError("SDL's dummy video driver or software renderer is missing");
  for (int i = 0; i < 30; ++i) loop.Frame();
  double ms = 0;
  for (auto _ : state) {
    const double t0 = ProcessCpuMs();
    loop.Frame();
    ms += ProcessCpuMs() - t0;
  }
  state.counters["cpu_ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_MinimalSdlLoop)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_IdleTitle(benchmark::State& state) {
  const fs::path replay = fs::temp_directory_path() / ("quillmoor_idle_title_" + std::to_string(getpid()) + ".txt");
  std::ofstream(replay) << kIdleTitleReplay;
  {
    ReplayedGame game(replay.string());
    if (!game.Ready() || !ReplayedGame::TurnUntil([] { return g_Scene == kSceneTitle; }))
      return state.SkipWithError("the game did not reach the title (demo content built?)");
    for (int i = 0; i < 120; ++i) ReplayedGame::Turn();  // warm-up: its loads, queues and batches at size
    peers::MinimalSdlLoop loop;
    if (!loop.Start()) return state.SkipWithError("the minimal loop could not start");
    for (int i = 0; i < 30; ++i) loop.Frame();
    double titleMs = 0, minimalMs = 0;
    for (auto _ : state) {
      const double t0 = ProcessCpuMs();
      ReplayedGame::Turn();
      const double t1 = ProcessCpuMs();
      loop.Frame();
      const double t2 = ProcessCpuMs();
      titleMs += t1 - t0;
      minimalMs += t2 - t1;
    }
    if (g_Scene != kSceneTitle) state.SkipWithError("the title was left");
    const double frames = double(state.iterations());
    state.counters["cpu_ms"] = titleMs / frames;
    state.counters["minimal_cpu_ms"] = minimalMs / frames;
    state.counters["ratio_to_minimal"] = minimalMs > 0 ? titleMs / minimalMs : 0;
  }
  fs::remove(replay);
}
BENCHMARK(BM_IdleTitle)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RunningStage(benchmark::State& state) {
  ReplayedGame game(QUILLMOOR_REPLAY_DATA "/run1_first_clear.txt");
  const auto running = [] { return g_Scene == kScenePuzzleStage && g_StagePlaySubState == kStageRunning; };
  if (!game.Ready() || !ReplayedGame::TurnUntil(running))
    return state.SkipWithError("the replay did not reach the robot's run (demo content built?)");
  for (int i = 0; i < 3; ++i) ReplayedGame::Turn();
  double ms = 0;
  for (auto _ : state) {
    const double t0 = ProcessCpuMs();
    ReplayedGame::Turn();
    ms += ProcessCpuMs() - t0;
  }
  if (!running()) state.SkipWithError("the run ended before the timed frames did");
  state.counters["cpu_ms"] = ms / double(state.iterations());
  state.counters["replay_frame"] = InputReplayFrame();
}
// The robot runs for 269 frames of the recording.
BENCHMARK(BM_RunningStage)->Unit(benchmark::kMillisecond)->Iterations(250);

}  // namespace
