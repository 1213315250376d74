// The talk inside the game's frame: the real start-up and main loop (kit headless, frame limiter off) over
// the built game folder, stage 1_1 in play and talk_01 run by the puzzle stage's talk sub-state. Turns run
// as the replay player runs them: on a manual clock one frame apart, with every load finished before the
// turn, so what a case reaches never depends on the machine's speed. Reported:
// - one whole frame (pump, input, scene update, draw, present) on talk_01's busiest screen (background 4,
//   both characters under their draw effects, the plate, the question with its options) while the question
//   reveals and while it waits, with its share of the 16.67 ms frame and its heap allocations per frame.
//   The frame is also split: render_ms is the time spent in the renderer, game_ms the rest (the pump, the
//   talk's update, building and batching its drawing), the part a window's accelerated renderer leaves on
//   the game's thread. Headless, the kit records frames and rasterises none unless pixels are read, so
//   render_ms is near 0 there;
// - the frame whose decide press shows a new voiced message (time and allocations);
// - the frame whose skip-to-the-end press runs the longest demo script (talk_00_opening, six messages) to
//   its end;
// - ADVManager::Init with the demo data, as game set-up runs it.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "advtalk/ADVManager.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "bench/alloc_counter.h"
#include "engine/async_loader.h"
#include "engine/frame_pump.h"
#include "gameflow/stage_select.h"
#include "kit/testing/clock.h"
#include "kit/testing/direct_draw.h"
#include "kit/testing/handles.h"
#include "kit/testing/input.h"
#include "kit/testing/process.h"
#include "shell/app_shell.h"
#include "shell/game_hooks.h"
#include "stageworld/stage_play_state.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kDecideKey = 0x2C;     // Z
constexpr int kSkipToEndKey = 0x01;  // Escape
constexpr int kTalk01 = 1, kOpening = 0;
constexpr int kMaxTurns = 2000;   // the longest wait a case has is a few hundred frames
constexpr int64_t kFrameUs = 16667;
constexpr int kLoadWaitMs = 10000;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Finishes every load the last turn started: the kit's threads, their main-thread finishes, the step loaders.
void FinishLoads() {
  for (int round = 0; round < 1000; ++round) {
    const bool idle = kit::testing::WaitForLoadingThreadsIdle(kLoadWaitMs);
    kit::testing::RunFinishedLoads();
    if (idle && g_AsyncLoaders.empty()) return;
    UpdateAsyncLoaders();
  }
}

// Readies the next turn: loads finished, the clock one frame on.
void BeforeTurn() {
  FinishLoads();
  kit::testing::AdvanceClockUs(kFrameUs);
}

// One main-loop turn as the game runs it.
bool RunTurn() { return UpdateFrame() && (RunMainLoopTurn(), true); }

bool Turn() {
  BeforeTurn();
  return RunTurn();
}

const BasicADVLayer& Layer() { return *ADVManager::GetInstance()->GetLayer(); }
bool MessageWaits(size_t count) { return Layer().GetLog().Count() == count && !Layer().GetControl().busy; }

// Turns until `done`; false (with a line on stderr) when it never comes.
bool RunUntil(const char* what, const std::function<bool()>& done) {
  for (int i = 0; i < kMaxTurns; ++i) {
    if (done()) return true;
    const bool ok = Turn();
    if (!ok) break;
  }
  std::fprintf(stderr, "talk frame bench: never reached %s (scene %d, sub-state %d, talk %s, %zu messages)\n", what,
               g_Scene, g_StagePlaySubState, Layer().IsFinished() ? "finished" : "running", Layer().GetLog().Count());
  return false;
}

// Holds a key for `turns` turns, then lets it go for one.
void Press(int key, int turns) {
  kit::testing::SetKeyDown(key, true);
  for (int i = 0; i < turns; ++i) Turn();
  kit::testing::SetKeyDown(key, false);
  Turn();
}

// The built game folder seen through a scratch folder (entries linked, the save folder its own), the game
// started in it, stage 1_1 entered from the title as stage select does.
class Game {
 public:
  Game() {
    setenv("QUILLMOOR_HEADLESS", "1", 1);
    folder_ = fs::temp_directory_path() / ("quillmoor_talk_frame_bench_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(QUILLMOOR_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "save" || name == "quillmoor") continue;
      if (entry.is_directory()) fs::create_directory_symlink(entry.path(), folder_ / name);
      else fs::create_symlink(entry.path(), folder_ / name);
    }
    kit::testing::SetExecutablePath((folder_ / "quillmoor").u16string());
    SetProgramStartValues(ProgramStart::kGame);
    ready = StartGame();
    kit::testing::UseManualClock(1000000, 0);
    ready = ready && EnterStage();
    g_TargetFps = 0;  // no pacing: a turn is the frame's own work
  }
  ~Game() {
    ShutDownGame();
    TearDownEngine();
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(folder_, ignored);
  }

  // Ends any talk and starts the scenario from the stage, as the talk trigger does.
  static void StartTalk(int id) {
    if (!ADVManager::GetInstance()->IsFinished()) ADVManager::GetInstance()->Reset();
    ADVManager::GetInstance()->StartScenario(id);
    g_StagePlaySubState = kStageTalk;
    for (int i = 0; i < 3; ++i) Turn();
  }

  bool ready = false;

 private:
  static bool EnterStage() {
    if (!RunUntil("the title", [] { return g_Scene == kSceneTitle; })) return false;
    for (int i = 0; i < 30; ++i) Turn();
    g_CurrentWorld = g_CurrentStage = 1;
    StartSelectedStage();
    return RunUntil("stage 1_1", [] { return g_Scene == kScenePuzzleStage && g_StagePlaySubState == kStageEdit; });
  }
  fs::path folder_;
};

Game& TheGame() {
  static Game game;
  return game;
}

struct FrameFigures {
  double ms = 0;
  double renderMs = 0;
  long allocations = 0;
  long frames = 0;
  void Report(benchmark::State& state) const {
    const double n = frames ? double(frames) : 1.0;
    state.counters["ms"] = ms / n;
    state.counters["frame_share_pct"] = 100.0 * ms / n / kFrameMs;
    state.counters["render_ms"] = renderMs / n;
    state.counters["game_ms"] = (ms - renderMs) / n;
    state.counters["game_share_pct"] = 100.0 * (ms - renderMs) / n / kFrameMs;
    state.counters["allocs_per_frame"] = double(allocations) / n;
  }
};

// Times one turn into the figures (readying it is not timed).
void TimedTurn(FrameFigures& f) {
  BeforeTurn();
  kit::testing::CountRendererTime(true);
  kit::testing::TakeRendererCpuUs();
  const long a0 = HeapAllocations();
  const double t0 = ThreadCpuMs();
  RunTurn();
  f.ms += ThreadCpuMs() - t0;
  f.allocations += HeapAllocations() - a0;
  f.renderMs += kit::testing::TakeRendererCpuUs() / 1e3;
  kit::testing::CountRendererTime(false);
  ++f.frames;
}

// talk_01 up to its question: the two spoken messages, each revealed and then left with decide.
bool ToTheQuestion() {
  Game::StartTalk(kTalk01);
  for (size_t message = 1; message <= 2; ++message) {
    if (!RunUntil("a spoken message", [message] { return MessageWaits(message); })) return false;
    Press(kDecideKey, 2);
  }
  return Layer().GetLog().Count() == 3 && Layer().GetControl().busy;
}

void BM_TalkFrameQuestionRevealing(benchmark::State& state) {
  if (!TheGame().ready || !ToTheQuestion()) return state.SkipWithError("the game did not reach talk_01's question");
  FrameFigures f;
  for (auto _ : state) {
    if (!Layer().GetControl().busy) {  // revealed: show the question again, untimed
      state.PauseTiming();
      const long a0 = HeapAllocations();
      if (!ToTheQuestion()) state.SkipWithError("the question did not come back");
      heapAllocations -= HeapAllocations() - a0;
      state.ResumeTiming();
    }
    TimedTurn(f);
  }
  f.Report(state);
}
BENCHMARK(BM_TalkFrameQuestionRevealing)->Unit(benchmark::kMicrosecond);

void BM_TalkFrameQuestionWaiting(benchmark::State& state) {
  if (!TheGame().ready || !ToTheQuestion() || !RunUntil("the revealed question", [] { return MessageWaits(3); }))
    return state.SkipWithError("the game did not reach talk_01's revealed question");
  for (int i = 0; i < 120; ++i) Turn();  // warm-up: the hop loops, every pool and queue at its size
  FrameFigures f;
  for (auto _ : state) TimedTurn(f);
  if (!MessageWaits(3) || g_StagePlaySubState != kStageTalk) state.SkipWithError("the question did not wait");
  f.Report(state);
}
BENCHMARK(BM_TalkFrameQuestionWaiting)->Unit(benchmark::kMicrosecond);

// Times the frame of a key press on a scenario's revealed first message; `effect` names what that frame must
// have done, `done` checks it.
void TimePressOnFirstMessage(benchmark::State& state, int scenario, int key, const char* effect,
                             bool (*done)()) {
  if (!TheGame().ready) return state.SkipWithError("the game did not start");
  FrameFigures f;
  for (auto _ : state) {
    state.PauseTiming();
    const long a0 = HeapAllocations();
    Game::StartTalk(scenario);
    const bool ready = RunUntil("the first message", [] { return MessageWaits(1); });
    kit::testing::SetKeyDown(key, true);  // pressed on the next turn
    heapAllocations -= HeapAllocations() - a0;
    if (!ready) {
      state.SkipWithError("the first message never waited");
      break;
    }
    state.ResumeTiming();
    TimedTurn(f);
    state.PauseTiming();
    kit::testing::SetKeyDown(key, false);
    if (!done()) state.SkipWithError(effect);
    state.ResumeTiming();
  }
  f.Report(state);
}

// The decide press on talk_01's revealed first message: the script resumes and shows Varnette's voiced
// message in that frame.
void BM_TalkFrameNewVoicedMessage(benchmark::State& state) {
  TimePressOnFirstMessage(state, kTalk01, kDecideKey, "decide did not show the second message",
                          [] { return Layer().GetLog().Count() == 2; });
}
BENCHMARK(BM_TalkFrameNewVoicedMessage)->Unit(benchmark::kMicrosecond);

// The skip-to-the-end press on the opening's revealed first message: the script runs to its end in that
// frame and the stage is back in play.
void BM_TalkFrameSkipToEnd(benchmark::State& state) {
  TimePressOnFirstMessage(state, kOpening, kSkipToEndKey, "the skip did not end the talk in its frame",
                          [] { return g_StagePlaySubState == kStageEdit; });
}
BENCHMARK(BM_TalkFrameSkipToEnd)->Unit(benchmark::kMicrosecond);

// A fresh manager's Init over the demo data (fonts, layout images, characters, scripts); its Release and
// destruction are not timed.
void BM_ADVManagerInit(benchmark::State& state) {
  if (!TheGame().ready) return state.SkipWithError("the game did not start");
  for (auto _ : state) {
    auto manager = std::make_unique<ADVManager>();
    benchmark::DoNotOptimize(manager->Init());
    state.PauseTiming();
    manager->Release();
    manager.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ADVManagerInit)->Unit(benchmark::kMillisecond);

}  // namespace
