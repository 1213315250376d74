// Where the game's memory goes. The whole game runs headless (bench/replayed_game.h) in a child process of
// its own for each case, so each case's peak resident set is its own:
// - the idle title: the title scene with nothing pressed, measured 120 frames after it is reached;
// - a stage: tests/data/replay/run1_first_clear.txt played from the title through stage select to stage
//   1_2's robot run, measured while the robot runs (the peak covers the whole way there).
// Counters, in MiB: rss and peak (the resident set now and its highest), then what the kit's holders and the
// script states keep: textures (width x height x 4 of every live texture and render target), decoded
// (image pixels kept on the CPU), sounds (decoded sound and music rings), lua, log, malloc_free (freed
// memory malloc keeps), and rest (rss less all of these), of which rest_heap is malloc's blocks in use by no
// holder above (the back buffer, the game's own data, SDL's and the libraries'), the remainder code and
// stacks. texture_count and arenas (malloc's) are counts. budget is 1.3 x (textures + sounds) + 40 MiB; the
// goal is a stage whose peak stays within it (peak_within_budget 1). The breakdown is also printed.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "advtalk/script/script_host.h"
#include "bench/replayed_game.h"
#include "engine/scene_frame.h"
#include "kit/testing/memory.h"
#include "stageworld/stage_play_state.h"

namespace {

using benchsupport::ReplayedGame;

constexpr double kMiB = 1024.0 * 1024.0;

// What a child measured, handed to the parent through a pipe as plain bytes.
struct Figures {
  bool ok = false;
  char error[120] = {};
  int64_t rss = 0, peak = 0;
  int64_t textures = 0, textureCount = 0, decoded = 0, sounds = 0, lua = 0, log = 0;
  int64_t mallocInUse = 0, mallocFree = 0, arenas = 0;
};

Figures Measure() {
  const kit::testing::ProcessMemory process = kit::testing::ReadProcessMemory();
  const kit::testing::KitMemory kit = kit::testing::KitMemoryUse();
  Figures f;
  f.ok = true;
  f.rss = process.residentBytes;
  f.peak = process.peakResidentBytes;
  f.textures = kit.textureBytes;
  f.textureCount = kit.textureCount;
  f.decoded = kit.decodedImageBytes;
  f.sounds = kit.soundBytes;
  f.lua = static_cast<int64_t>(ScriptHost::AllHostsBytes());
  f.log = kit.logBytes;
  f.mallocInUse = process.mallocInUseBytes;
  f.mallocFree = process.mallocFreeBytes;
  f.arenas = process.mallocArenas;
  return f;
}

// Plays the replay in a child until `reached` holds, turns `settle` more frames, and measures there.
Figures MeasureInChild(const std::string& replayFile, const std::function<bool()>& reached, int settle) {
  int fds[2];
  Figures f;
  if (pipe(fds) != 0) return std::strcpy(f.error, "no pipe"), f;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Figures measured;
    {
      ReplayedGame game(replayFile);
      if (game.Ready() && ReplayedGame::TurnUntil(reached)) {
        for (int i = 0; i < settle; ++i) ReplayedGame::Turn();
        if (reached()) measured = Measure();
        else std::strcpy(measured.error, "the replay left the measured scene");
      } else {
        std::strcpy(measured.error, "the replay did not reach the measured scene (demo content built?)");
      }
    }
    const bool written = write(fds[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  if (child < 0) return close(fds[0]), std::strcpy(f.error, "no child process"), f;
  if (read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) std::strcpy(f.error, "the child ended early");
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return f;
}

void Report(benchmark::State& state, const char* where, const Figures& f) {
  if (!f.ok) return state.SkipWithError(f.error[0] ? f.error : "not measured");
  const int64_t held = f.textures + f.decoded + f.sounds + f.lua + f.log;
  const int64_t known = held + f.mallocFree;
  // Every holder counted above allocates through malloc (SDL's textures too): the rest of malloc's blocks
  // in use are the game's own data, SDL's and the libraries'; what is left beyond them is code and stacks.
  const int64_t restHeap = f.mallocInUse - held;
  const double budget = 1.3 * double(f.textures + f.sounds) + 40 * kMiB;
  state.counters["rss"] = double(f.rss) / kMiB;
  state.counters["peak"] = double(f.peak) / kMiB;
  state.counters["textures"] = double(f.textures) / kMiB;
  state.counters["texture_count"] = double(f.textureCount);
  state.counters["decoded"] = double(f.decoded) / kMiB;
  state.counters["sounds"] = double(f.sounds) / kMiB;
  state.counters["lua"] = double(f.lua) / kMiB;
  state.counters["log"] = double(f.log) / kMiB;
  state.counters["malloc_free"] = double(f.mallocFree) / kMiB;
  state.counters["arenas"] = double(f.arenas);
  state.counters["rest"] = double(f.rss - known) / kMiB;
  state.counters["rest_heap"] = double(restHeap) / kMiB;
  state.counters["budget"] = budget / kMiB;
  state.counters["peak_within_budget"] = double(f.peak) <= budget ? 1 : 0;
  std::printf(
      "%s: peak %.1f MiB, resident %.1f MiB = textures %.1f (%lld) + decoded images %.1f + sounds %.1f + lua %.2f"
      " + log %.3f + malloc free %.1f (%lld arenas) + rest %.1f (%.1f of it other heap blocks); budget %.1f MiB\n",
      where, double(f.peak) / kMiB, double(f.rss) / kMiB, double(f.textures) / kMiB,
      static_cast<long long>(f.textureCount), double(f.decoded) / kMiB, double(f.sounds) / kMiB,
      double(f.lua) / kMiB, double(f.log) / kMiB, double(f.mallocFree) / kMiB, static_cast<long long>(f.arenas),
      double(f.rss - known) / kMiB, double(restHeap) / kMiB, budget / kMiB);
  std::fflush(stdout);
}

void BM_MemoryIdleTitle(benchmark::State& state) {
  const std::filesystem::path replay =
      std::filesystem::temp_directory_path() / ("quillmoor_memory_title_" + std::to_string(getpid()) + ".txt");
  std::ofstream(replay) << "2 wait scene 0\n30000 quit\n";
  Figures f;
  for (auto _ : state) f = MeasureInChild(replay.string(), [] { return g_Scene == kSceneTitle; }, 120);
  std::filesystem::remove(replay);
  Report(state, "idle title", f);
}
BENCHMARK(BM_MemoryIdleTitle)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryStage(benchmark::State& state) {
  const auto running = [] { return g_Scene == kScenePuzzleStage && g_StagePlaySubState == kStageRunning; };
  Figures f;
  for (auto _ : state) f = MeasureInChild(QUILLMOOR_REPLAY_DATA "/run1_first_clear.txt", running, 60);
  Report(state, "stage 1_2, robot running", f);
}
BENCHMARK(BM_MemoryStage)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
