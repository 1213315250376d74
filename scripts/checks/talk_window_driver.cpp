// The talk in a real window: the game's own start-up and frame loop with a window (not headless), stage 1_1
// entered from the title, the player record stood at the talk trigger as the replay's `player` line does,
// an up press, then decide until talk_01's second message is fully revealed. The frame presented then is
// saved (the kit writes it at shutdown to QUILLMOOR_SCREENSHOT) and checked by pixel probes on the PNG.
//   talk_window_driver            run from the game folder it is built into; exits 1 on a failed step or probe
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "advtalk/ADVManager.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "engine/frame_pump.h"
#include "gameflow/stage_select.h"
#include "kit/process.h"
#include "kit/testing/handles.h"
#include "kit/testing/images.h"
#include "kit/testing/input.h"
#include "records/player.h"
#include "shell/app_shell.h"
#include "shell/game_hooks.h"
#include "stageworld/stage_play_state.h"

namespace {

constexpr int kUpKey = 0xC8;      // the arrow key up: talk trigger
constexpr int kDecideKey = 0x2C;  // Z: decide
constexpr int kMaxTurns = 60 * 60;  // a minute of frames at most, whatever hangs (turns, not seconds)
constexpr int kPlayerX = 1180, kPlayerY = 480;  // the foot of stage 1_1's talk trigger

int turns = 0;

// One main-loop turn; false when the loop has ended or the run is out of turns.
bool Turn() {
  if (++turns > kMaxTurns || !UpdateFrame()) return false;
  RunMainLoopTurn();
  return true;
}

template <typename Done>
bool RunUntil(const char* what, Done done) {
  while (!done()) {
    if (!Turn()) {
      std::printf("FAIL never reached: %s (turn %d)\n", what, turns);
      return false;
    }
  }
  std::printf("ok   %s (turn %d)\n", what, turns);
  return true;
}

// Holds a key down for some turns, then lets it go for one. A button counts as held (hold count 1) on the
// second turn its key is down.
bool Press(int key, int heldTurns) {
  kit::testing::SetKeyDown(key, true);
  bool ok = true;
  for (int i = 0; i < heldTurns && ok; ++i) ok = Turn();
  kit::testing::SetKeyDown(key, false);
  return ok && Turn();
}

const BasicADVLayer* Layer() { return ADVManager::GetInstance()->GetLayer(); }
bool MessageShown(size_t count) {
  return Layer() && Layer()->GetLog().Count() == count && !Layer()->GetControl().busy;
}

bool PlayToSecondMessage() {
  if (!RunUntil("the title", [] { return g_Scene == kSceneTitle; })) return false;
  // The title's loads of the stage images finish on the loading threads, however slow the machine is.
  if (!RunUntil("the title's loads finished", [] { return kit::testing::WaitForLoadingThreadsIdle(0); }))
    return false;
  Turn();  // their main-thread finishes run in this turn's message pump
  g_CurrentWorld = 1;
  g_CurrentStage = 1;
  StartSelectedStage();
  if (!RunUntil("stage 1_1 in play", [] { return g_Scene == kScenePuzzleStage && g_StagePlaySubState == kStageEdit; }))
    return false;
  for (int i = 0; i < 10; ++i) Turn();
  int x = kPlayerX, y = kPlayerY;
  g_Player.SetStartPosition(x, y);
  g_Player.StandingOnBlock = 1;
  if (!Press(kUpKey, 3) || g_StagePlaySubState != kStageTalk) {
    std::printf("FAIL the up press at the trigger started no talk (sub-state %d)\n", g_StagePlaySubState);
    return false;
  }
  if (!RunUntil("the first message revealed", [] { return MessageShown(1); })) return false;
  if (!Press(kDecideKey, 2)) return false;
  return RunUntil("the second message revealed", [] { return MessageShown(2); });
}

// --- probes on the saved frame, in the 1920 x 1080 virtual screen's pixels (scaled to the frame's size) ---

int failures = 0;

struct Frame {
  kit::testing::RgbaImage image;
  uint32_t At(int x, int y) const {  // 0xRRGGBB
    const int px = x * image.width / 1920, py = y * image.height / 1080;
    const uint8_t* p = &image.rgba[(size_t(py) * image.width + px) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

bool Decode(const std::string& path, kit::testing::RgbaImage& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return !bytes.empty() && kit::testing::DecodePng(bytes.data(), bytes.size(), out, nullptr);
}

int Channel(uint32_t rgb, int shift) { return int(rgb >> shift) & 0xFF; }
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

void ExpectColor(const Frame& f, int x, int y, uint32_t rgb, const char* what) {
  char line[160];
  std::snprintf(line, sizeof line, "%s at (%d, %d): %06X (expected %06X)", what, x, y, f.At(x, y), rgb);
  Check(Near(f.At(x, y), rgb, 12), line);
}

// Glyph pixels of a box: near-white ones (every channel 0xE0 or more), which the talk's white text gives
// and neither the window, the plate nor their outlines have.
int GlyphPixels(const Frame& f, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (Near(f.At(x, y), 0xF0F0F0, 0x10)) ++count;
  return count;
}

void ExpectGlyphs(const Frame& f, int left, int top, int right, int bottom, int least, const char* what) {
  const int count = GlyphPixels(f, left, top, right, bottom);
  char line[160];
  std::snprintf(line, sizeof line, "%s (%d, %d)-(%d, %d): %d glyph pixels (at least %d)", what, left, top, right,
                bottom, count, least);
  Check(count >= least, line);
}

void ProbeFrame(const std::string& path) {
  Frame f;
  if (!Decode(path, f.image) || f.image.width <= 0) {
    Check(false, "the saved frame " + path + " is a PNG");
    return;
  }
  // Background 4 as drawn from its file (the talk lays no veil over it): the floor, the window's sky, the wall
  // behind the characters.
  ExpectColor(f, 1600, 1000, 0x8B633D, "background 4's floor");
  ExpectColor(f, 1150, 200, 0xA6D2F1, "background 4's window");
  ExpectColor(f, 1000, 100, 0xEBDFC6, "background 4's wall");
  // Varnette speaks (lit: her own colours), Ottilie listens (dimmed to two thirds: her skin is FBE0CB too).
  ExpectColor(f, 200, 470, 0x7F6B9F, "Varnette's robe");
  ExpectColor(f, 264, 283, 0xFBE0CB, "Varnette's face 0");
  ExpectColor(f, 646, 409, 0xA79587, "Ottilie's face, dimmed");
  // Glyphs in the name plate and in the message area.
  ExpectGlyphs(f, 60, 493, 246, 533, 20, "the name plate");
  ExpectGlyphs(f, 320, 520, 975, 680, 500, "the message area");
}

}  // namespace

int main() {
  std::string reason;
  if (!kit::EnterExecutableFolder(reason)) return std::fprintf(stderr, "cannot enter the game folder: %s\n", reason.c_str()), 1;
  const char* shot = std::getenv("QUILLMOOR_SCREENSHOT");
  if (!shot || !*shot) return std::fprintf(stderr, "QUILLMOOR_SCREENSHOT names no file\n"), 2;
  SetProgramStartValues(ProgramStart::kGame);
  if (!StartGame()) return std::printf("FAIL the engine did not start\n"), 1;
  const bool reached = PlayToSecondMessage();
  ShutDownGame();
  TearDownEngine();  // writes the frame last presented
  if (!reached) return 1;
  ProbeFrame(shot);
  return failures ? 1 : 0;
}
