// The talk viewer: the step of each mode, the playback through the talk manager, and the drawing. Input is
// player 1's hold counts: 1 is a press, 1 or more a hold.
#include "gameflow/talk_viewer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "advtalk/ADVManager.h"
#include "advtalk/script/scenario_table.h"
#include "engine/argb.h"
#include "engine/encoding.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/title_scene.h"
#include "records/bgm.h"
#include "records/shared_sounds.h"

// Start values live in ResetTalkViewer.
int g_TalkViewerFrame;
int g_TalkViewerMode;
int g_TalkViewerMenuCursor;
int g_TalkViewerListIndex;
uint8_t g_TalkViewerOpen;
int g_TalkViewerFade;
float g_TalkViewerScroll;
int g_TalkViewerBlink;

namespace {

// The viewer's modes (talk_viewer.h), by their short names.
using namespace talk_viewer_mode;

constexpr int kFrameWrap = 100000;
constexpr int kBlinkFrames = 9;
constexpr int kLastIndex = kTalkViewerEntries - 1;
constexpr int kRowLength = 9;
constexpr int kFadeStep = 7;
constexpr float kScrollStep = 5.0f;
constexpr float kScrollLimit = -1000.0f;
constexpr int kSilenceBgm = 9;

void (*drawProbe)();

void EnterMode(int mode) {
  g_TalkViewerMode = mode;
  g_TalkViewerFrame = 0;
}

void StepFrame() {
  if (++g_TalkViewerFrame >= kFrameWrap) g_TalkViewerFrame = 0;
  if (g_TalkViewerFrame % kBlinkFrames == 0 && ++g_TalkViewerBlink >= 3) g_TalkViewerBlink = 0;
}

void UpdateTopMenu() {
  if (g_TalkViewerFrame < 2) return;
  // Right and left in one frame both sound and cancel out.
  if (ButtonPressed(kButtonIndexRight)) {
    ++g_TalkViewerMenuCursor;
    PlaySharedEffect(g_SeMenuOpen);
  }
  if (ButtonPressed(kButtonIndexLeft)) {
    --g_TalkViewerMenuCursor;
    PlaySharedEffect(g_SeMenuOpen);
  }
  if (g_TalkViewerMenuCursor > 1) g_TalkViewerMenuCursor = 0;
  else if (g_TalkViewerMenuCursor < 0) g_TalkViewerMenuCursor = 1;
  if (ButtonPressed(kButtonIndexDecide) || ButtonPressed(kButtonIndexDown)) {
    if (g_TalkViewerMenuCursor == 1) {
      g_TalkViewerMode = kOwnPage;
    } else {
      g_TalkViewerMode = kTalkList;
      g_TalkViewerFade = 0;
    }
    g_TalkViewerFrame = 0;
    PlaySharedEffect(g_SeDecide);
  }
  // Tested after the decide, whose frame reset keeps a cancel in the same frame from leaving as well.
  if (ButtonPressed(kButtonIndexCancel) && g_TalkViewerFrame > 1) {
    g_TalkViewerFrame = 0;
    g_TitleState.SubState = title_sub_state::kMenu;
    g_TitleState.FrameCounter = 0;
    PlaySharedEffect(g_SeCancel);
  }
}

// The page holds one line; cancel is its way back.
void UpdateOwnPage() {
  if (g_TalkViewerFrame < 2 || !ButtonPressed(kButtonIndexCancel)) return;
  EnterMode(kTopMenu);
  PlaySharedEffect(g_SeCancel);
}

// Down and up on a closed entry move by a row; up from the first row goes back to the top menu.
void MoveByRow() {
  if (ButtonPressed(kButtonIndexDown)) {
    g_TalkViewerListIndex += kRowLength;
    PlaySharedEffect(g_SeCursor);
    if (g_TalkViewerListIndex > kLastIndex) g_TalkViewerListIndex = 0;
    g_TalkViewerFade = 0;
  } else if (ButtonPressed(kButtonIndexUp)) {
    g_TalkViewerListIndex -= kRowLength;
    PlaySharedEffect(g_SeCursor);
    if (g_TalkViewerListIndex < 0) {
      g_TalkViewerListIndex += kRowLength;
      g_TalkViewerMode = kTopMenu;
    }
    g_TalkViewerFade = 0;
  }
}

void ScrollOpenedEntry() {
  if (ButtonHeld(kButtonIndexDown)) g_TalkViewerScroll += kScrollStep;
  if (ButtonHeld(kButtonIndexUp)) g_TalkViewerScroll -= kScrollStep;
  if (g_TalkViewerScroll >= 0.0f) g_TalkViewerScroll = 0.0f;
  else if (g_TalkViewerScroll <= kScrollLimit) g_TalkViewerScroll = kScrollLimit;
}

// Right and left move along the list, opened or not; the moved-to entry starts unscrolled and faded out.
void MoveAlongList() {
  if (ButtonPressed(kButtonIndexRight)) {
    PlaySharedEffect(g_SeCursor);
    if (++g_TalkViewerListIndex > kLastIndex) g_TalkViewerListIndex = 0;
  } else if (ButtonPressed(kButtonIndexLeft)) {
    PlaySharedEffect(g_SeCursor);
    if (--g_TalkViewerListIndex < 0) g_TalkViewerListIndex = kLastIndex;
  } else {
    return;
  }
  g_TalkViewerScroll = 0.0f;
  g_TalkViewerFade = 0;
}

void StartPlayback() {
  ADVManager::GetInstance()->StartScenario(g_TalkViewerListIndex);
  PlaySharedEffect(g_SeDecide);
  EnterMode(kPlayback);
}

void UpdateTalkList() {
  if (g_TalkViewerOpen) ScrollOpenedEntry();
  else MoveByRow();
  MoveAlongList();
  const bool ready = g_TalkViewerFrame >= 2;
  if (ready && ButtonPressed(kButtonIndexDecide)) {
    // A second decide, once the opened entry is fully shown, plays its talk.
    if (g_TalkViewerOpen && g_TalkViewerFade >= 255) return StartPlayback();
    g_TalkViewerOpen = 1;
    g_TalkViewerFade += kFadeStep;
  } else if (ready && ButtonPressed(kButtonIndexCancel)) {
    if (g_TalkViewerOpen) g_TalkViewerOpen = 0;
    else EnterMode(kTopMenu);
    g_TalkViewerFade -= kFadeStep;
  } else {
    g_TalkViewerFade += g_TalkViewerOpen ? kFadeStep : -kFadeStep;
  }
  g_TalkViewerFade = std::clamp(g_TalkViewerFade, 0, 255);
}

// The talk runs until it reports itself finished, however it ended; the list then comes back in silence.
void UpdatePlayback() {
  ADVManager* talk = ADVManager::GetInstance();
  talk->Update();
  if (!talk->IsFinished()) return;
  talk->Reset();
  EnterMode(kTalkList);
  PlayBgm(kSilenceBgm);
  cWipeManagerObj.WipeSet(None);
}


constexpr uint16_t kTextPriority = 33200;
constexpr uint32_t kTextRgb = 0x202020u;
constexpr uint32_t kTextColor = 0xFF000000u | kTextRgb;
constexpr int kMenuY = 520, kMenuX[2] = {760, 1060};
constexpr int kGridX = 300, kGridY = 300, kCellWidth = 150, kCellHeight = 70, kCursorGap = 40;
constexpr int kLabelY = 480, kOpenedY = 600, kOpenedLineGap = 60;

void DrawText(const std::u16string& text, int x, int y, uint32_t color = kTextColor) {
  if (g_Fonts[0] && !text.empty()) g_Fonts[0]->DrawString(text.c_str(), x, y, kTextPriority, color);
}

// Shown in two of the three blink phases.
void DrawCursor(int x, int y) {
  if (g_TalkViewerBlink != 2) DrawText(u">", x - kCursorGap, y);
}

void DrawTopMenu() {
  DrawText(u"TALKS", kMenuX[0], kMenuY);
  DrawText(u"ABOUT", kMenuX[1], kMenuY);
  DrawCursor(kMenuX[g_TalkViewerMenuCursor == 1 ? 1 : 0], kMenuY);
}

void DrawOwnPage() { DrawText(u"Each talk of the story plays again from the talk list.", kGridX, kMenuY); }

// The grid's two-digit entry numbers, made once.
const std::array<std::u16string, kTalkViewerEntries>& EntryNumbers() {
  static const auto numbers = [] {
    std::array<std::u16string, kTalkViewerEntries> all;
    for (int index = 0; index <= kLastIndex; ++index)
      all[size_t(index)] = AsciiToWide((index < 10 ? "0" : "") + std::to_string(index));
    return all;
  }();
  return numbers;
}

void DrawTalkList() {
  for (int index = 0; index <= kLastIndex; ++index) {
    const int x = kGridX + index % kRowLength * kCellWidth, y = kGridY + index / kRowLength * kCellHeight;
    DrawText(EntryNumbers()[size_t(index)], x, y);
    if (index == g_TalkViewerListIndex) DrawCursor(x, y);
  }
  const std::u16string label = TalkViewerEntryLabel(g_TalkViewerListIndex);
  DrawText(label, kGridX, kLabelY);
  // The opened entry fades in and out at its own alpha and scrolls as a whole.
  if (g_TalkViewerFade <= 0) return;
  const uint32_t color = WithAlpha(std::clamp(g_TalkViewerFade, 0, 255), kTextRgb);
  const int y = kOpenedY + static_cast<int>(g_TalkViewerScroll);
  DrawText(label, kGridX, y, color);
  DrawText(u"DECIDE: PLAY", kGridX, y + kOpenedLineGap, color);
}

void DrawPlayback() {
  if (drawProbe) drawProbe();
  ADVManager::GetInstance()->Draw();
}

}  // namespace

void UpdateTalkViewer() {
  StepFrame();
  switch (g_TalkViewerMode) {
    case kTopMenu: UpdateTopMenu(); break;
    case kOwnPage: UpdateOwnPage(); break;
    case kTalkList: UpdateTalkList(); break;
    case kPlayback: UpdatePlayback(); break;
    default: break;
  }
}

void DrawTalkViewer() {
  switch (g_TalkViewerMode) {
    case kTopMenu: DrawTopMenu(); break;
    case kOwnPage: DrawOwnPage(); break;
    case kTalkList: DrawTalkList(); break;
    case kPlayback: DrawPlayback(); break;
    default: break;
  }
}

std::u16string TalkViewerEntryLabel(int index) {
  if (index < 0 || index > kLastIndex) return {};
  const char* path = ScenarioScriptPath(index);
  if (!path) return {};
  const std::string_view full(path);
  const size_t slash = full.rfind('/');
  return AsciiToWide(std::string(slash == std::string_view::npos ? full : full.substr(slash + 1)));
}

void SetTalkViewerDrawProbe(void (*probe)()) { drawProbe = probe; }

void ResetTalkViewer() {
  g_TalkViewerMode = kTopMenu;
  g_TalkViewerFrame = g_TalkViewerMenuCursor = g_TalkViewerListIndex = 0;
  g_TalkViewerOpen = 0;
  g_TalkViewerFade = 0;
  g_TalkViewerScroll = 0.0f;
  g_TalkViewerBlink = 0;
  drawProbe = nullptr;
}
