// The replay player: a cursor over the parsed events, the replay frame count that stands still during a
// `wait scene`, and the injection of each event into the headless kit's input.
#include "shell/input_replay_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/angles_random.h"
#include "engine/async_loader.h"
#include "engine/encoding.h"
#include "engine/frame_pump.h"
#include "engine/input_replay.h"
#include "engine/scene_frame.h"
#include "kit/dx_file.h"
#include "kit/dx_log.h"
#include "kit/testing/clock.h"
#include "kit/testing/handles.h"
#include "kit/testing/input.h"
#include "records/player.h"
#include "records/save_data.h"
#include "stageworld/stage_play_state.h"

namespace {

// The manual clock starts here rather than at 0, which the frame limiter reads as "never paced".
constexpr int64_t kClockStartUs = 1000000;
// Real time one frame may wait for the loads to drain before it goes on regardless.
constexpr int kLoadWaitMs = 10000;
// Turns a `wait scene` may stand still (ten minutes of game time) before the run gives up and quits, so a
// scene that never comes cannot hold a check forever.
constexpr int kMaxWaitTurns = 60 * 600;
// A replay file larger than this is refused unread.
constexpr int64_t kMaxReplayBytes = 16 << 20;
constexpr int kReplayPads = 4;

struct ReplayRun {
  bool active = false;
  std::vector<ReplayEvent> events;
  size_t next = 0;
  int frame = 0;  // replay frame of the current turn
  int turn = 0;   // main-loop turns, waiting ones included
  bool sceneLogged = false;
  int loggedScene = 0;
  int loggedSubState = kStageWait;  // the puzzle stage's sub-state as last logged (or as the replay found it)
  int waitTurns = 0;
  int mouseButtons = 0;
  int64_t clockPhase = 0;  // phase of the last clock step, 0..59
  int kitPad[kReplayPads + 1] = {};  // replay pad n (1..4) -> the kit's pad number, 0 while unplugged
};
ReplayRun run;

void Log(const std::string& text) { kit::LogAddUtf8("replay: " + text); }

int ToWindow(int v, int configured, int full) {
  if (configured <= 0 || configured == full) return v;
  return static_cast<int>(std::lround(static_cast<double>(v) * configured / full));
}

// The clock moves one frame of 60 a second: 16,666 or 16,667 us, one second exactly every 60 frames. While
// the frame limiter paces, the length is the one it expects next, so its wait ends on its first reading and
// never spins on a clock that only moves here.
void AdvanceClockOneFrame() {
  const bool limiterPaces = g_TargetFps > 0 && g_LastFrameTimeUs != 0 && !(g_VSyncOn && !g_HasFlipped);
  run.clockPhase = limiterPaces ? (g_FramePhase + 1) % g_TargetFps : (run.clockPhase + 1) % 60;
  kit::testing::AdvanceClockUs(FrameLengthUs(run.clockPhase, limiterPaces ? g_TargetFps : 60));
}

// Drains every load before the frame: the kit's threads finish their work, their main-thread finishes run,
// and the step loaders step until none is left, so what a frame sees loaded never depends on thread timing.
// Bounded in real time; a load still going after that is logged and the frame goes on.
void WaitForLoads() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLoadWaitMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const bool threadsIdle = kit::testing::WaitForLoadingThreadsIdle(static_cast<int>(std::max<int64_t>(left, 0)));
    kit::testing::RunFinishedLoads();
    if (threadsIdle && g_AsyncLoaders.empty()) return;
    if (Clock::now() >= deadline) break;
    UpdateAsyncLoaders();
  }
  Log("turn " + std::to_string(run.turn) + ": loads still going after " + std::to_string(kLoadWaitMs) +
      " ms; the frame goes on");
}

void LogSceneChange() {
  if (run.sceneLogged && run.loggedScene == g_Scene) return;
  run.sceneLogged = true;
  run.loggedScene = g_Scene;
  Log("frame " + std::to_string(run.frame) + " (turn " + std::to_string(run.turn) + "): scene " +
      std::to_string(g_Scene));
}

void LogSubStateChange() {
  if (run.loggedSubState == g_StagePlaySubState) return;
  run.loggedSubState = g_StagePlaySubState;
  Log("frame " + std::to_string(run.frame) + " (turn " + std::to_string(run.turn) + "): sub-state " +
      std::to_string(g_StagePlaySubState));
}

// Stands the player record at (x, y) on a block, in place of the movement the puzzle game does not have.
void PlacePlayer(const ReplayEvent& e) {
  int x = e.a, y = e.b;
  g_Player.SetStartPosition(x, y);
  g_Player.StandingOnBlock = 1;
}

// The kit's pad behind replay pad n, or 0 (with a log line) when the replay has not plugged it in.
int KitPad(const ReplayEvent& e) {
  if (run.kitPad[e.pad] != 0) return run.kitPad[e.pad];
  Log("frame " + std::to_string(e.frame) + ": pad " + std::to_string(e.pad) + " is not connected; ignored");
  return 0;
}

void ConnectPad(const ReplayEvent& e) {
  int& kitPad = run.kitPad[e.pad];
  if (e.down && kitPad == 0) {
    kitPad = kit::testing::ConnectPad();
    if (kitPad < 0) {
      Log("frame " + std::to_string(e.frame) + ": no pad number left for pad " + std::to_string(e.pad));
      kitPad = 0;
    }
  } else if (!e.down && kitPad != 0) {
    kit::testing::DisconnectPad(kitPad);
    kitPad = 0;
  }
}

void Inject(const ReplayEvent& e) {
  switch (e.kind) {
    case ReplayEventKind::Mouse:
      kit::testing::SetMousePosition(ReplayVirtualToWindowX(e.a), ReplayVirtualToWindowY(e.b));
      break;
    case ReplayEventKind::Button:
      run.mouseButtons = e.down ? run.mouseButtons | (1 << e.a) : run.mouseButtons & ~(1 << e.a);
      kit::testing::SetMouseButtons(run.mouseButtons);
      break;
    case ReplayEventKind::Key: kit::testing::SetKeyDown(e.a, e.down); break;
    case ReplayEventKind::PadConnect: ConnectPad(e); break;
    case ReplayEventKind::PadButton:
      if (int pad = KitPad(e)) kit::testing::SetPadButton(pad, e.a, e.down);
      break;
    case ReplayEventKind::PadAxis:
      if (int pad = KitPad(e)) kit::testing::SetPadAxes(pad, e.a, e.b);
      break;
    case ReplayEventKind::PadHat:
      if (int pad = KitPad(e)) kit::testing::SetPadHat(pad, e.a);
      break;
    case ReplayEventKind::Wheel: kit::testing::TurnMouseWheel(e.a); break;
    case ReplayEventKind::Player: PlacePlayer(e); break;
    case ReplayEventKind::Quit: g_QuitRequested = 1; break;
    case ReplayEventKind::WaitScene: break;  // handled by the cursor
  }
}

// Injects every event due by `frame`; false when an unmet `wait scene` stops the cursor.
bool InjectDueEvents(int frame) {
  while (run.next < run.events.size() && run.events[run.next].frame <= frame) {
    const ReplayEvent& e = run.events[run.next];
    if (e.kind == ReplayEventKind::WaitScene && g_Scene != e.a) return false;
    Inject(e);
    ++run.next;
  }
  return true;
}

void GiveUpWaiting() {
  Log("still waiting for scene " + std::to_string(run.events[run.next].a) + " after " +
      std::to_string(kMaxWaitTurns) + " turns; the run quits");
  g_QuitRequested = 1;
  run.next = run.events.size();
}

// The whole file, or false with the reason logged.
bool ReadReplayFile(const char* path, std::string& text) {
  std::u16string widePath;
  Utf8ToWide(path, widePath);
  kit::RawFile* file = widePath.empty() ? nullptr : DxOpenRawFile(widePath.c_str(), 0, 0, 0);
  const int64_t size = file && DxSeekRawFile(file, 0, 2) == 0 ? DxTellRawFile(file) : -1;
  bool ok = size >= 0 && size <= kMaxReplayBytes && DxSeekRawFile(file, 0, 0) == 0;
  if (ok) {
    text.resize(static_cast<size_t>(size));
    ok = size == 0 || DxReadRawFile(text.data(), static_cast<size_t>(size), 1, file) == 1;
  }
  DxCloseRawFile(file);
  if (!ok) kit::LogAddUtf8(std::string("QUILLMOOR_INPUT: ") + path + " cannot be read (or is over 16 MiB)");
  return ok;
}

}  // namespace

bool StartInputReplay(std::string_view text) {
  ResetInputReplay();
  std::string error;
  if (!ParseInputReplay(text, run.events, error)) {
    kit::LogAddUtf8("QUILLMOOR_INPUT refused: " + error + "; the run quits");
    g_QuitRequested = 1;
    return false;
  }
  run.active = true;
  run.loggedSubState = g_StagePlaySubState;
  kit::testing::UseManualClock(kClockStartUs, 0);
  SeedRandom(kReplayRandomSeed);
  Log(std::to_string(run.events.size()) + " events");
  return true;
}

bool StartInputReplayFromEnvironment() {
  const char* path = std::getenv("QUILLMOOR_INPUT");
  if (!path || !*path) return false;
  const char* headless = std::getenv("QUILLMOOR_HEADLESS");
  if (!headless || std::string(headless) != "1") {
    kit::LogAddUtf8("QUILLMOOR_INPUT is ignored: input is replayed only with QUILLMOOR_HEADLESS=1");
    return false;
  }
  std::string text;
  if (!ReadReplayFile(path, text)) {
    kit::LogAddUtf8("QUILLMOOR_INPUT refused; the run quits");
    g_QuitRequested = 1;
    return false;
  }
  return StartInputReplay(text);
}

bool InputReplayActive() { return run.active; }

int InputReplayFrame() { return run.frame; }

void StepInputReplay() {
  if (!run.active) return;
  ++run.turn;
  WaitForLoads();
  AdvanceClockOneFrame();
  if (InjectDueEvents(run.frame + 1)) {
    ++run.frame;
    run.waitTurns = 0;
  } else if (++run.waitTurns > kMaxWaitTurns) {
    GiveUpWaiting();
  }
  LogSceneChange();
  LogSubStateChange();
}

int ReplayVirtualToWindowX(int x) { return ToWindow(x, g_GlobalSaveData.ScreenWidth, 1920); }
int ReplayVirtualToWindowY(int y) { return ToWindow(y, g_GlobalSaveData.ScreenHeight, 1080); }

void ResetInputReplay() {
  if (run.active) kit::testing::UseRealClock();
  run = ReplayRun{};
}
