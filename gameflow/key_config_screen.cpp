// The key-configuration screen: menu, reset question, and the step-by-step assignment of player 1's keys
// or pad buttons. It runs in place of the options overlay while g_KeyConfigOpen is set, or as main-loop
// scenes 1 and 2, and returns to whichever screen opened it.
#include "gameflow/key_config_screen.h"

#include <algorithm>
#include <iterator>

#include "advtalk/ADVManager.h"
#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/key_names.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_text.h"
#include "records/shared_sounds.h"
#include "stageworld/stage_play_state.h"

namespace {

KeyConfigScreenState screen;

constexpr int kEscapeKey = 0x01;
constexpr int kMenuItems = 3;
constexpr int kPadButtons = 20;
constexpr uint16_t kPanelPriority = 33400;
constexpr uint16_t kMarkPriority = 33300;
constexpr uint16_t kTextPriority = 33200;
constexpr uint32_t kTextColor = 0xFFFFFFFF;

const char16_t* const kPrompts[kLogicalButtonCount] = {
    u"上方向に設定するパッドかキーボードを押してください",
    u"下方向に設定するキーを押してください",
    u"左方向に設定するキーを押してください",
    u"右方向に設定するキーを押してください",
    u"メニューの決定等に設定するキーを押してください\n\n　　　       アクションに使うキーと重複してOK！",
    u"メニューのキャンセルに設定するキーを押してください\n\n       アクションに使うキーと重複してOK！",
    u"魔法を使うキーを押してください",
    u"ジャンプに使うキーを押してください",
    u"歩きに切り替えるキーを押してください",
    u"魔法を切り替えるキーを押してください",
    u"魔法を捨てるキーを押してください",
    u"メニューを開くのに設定するキーを押してください",
};

void PlaySe(SoundPlayer::CSoundPlayer* se) {
  if (se) se->Play();
}

uint32_t Pressed() { return g_ButtonEdges[0].Pressed; }

bool PadButtonDown(int pad, int index) {
  if (pad < 0 || pad >= g_PadCount || pad >= int(g_PadNames.size())) return false;
  const auto layout = g_PadLayouts.find(g_PadNames[size_t(pad)]);
  if (layout == g_PadLayouts.end()) return false;
  const uint32_t bit = layout->second.Bits[index];
  return bit != 0 && (g_PadBits[pad] & bit) != 0;
}

// The buttons of each pad down now, and those newly down since the previous update.
void ReadPadButtons(uint32_t (&newlyDown)[4]) {
  for (int pad = 0; pad < 4; ++pad) {
    uint32_t down = 0;
    for (int index = 0; index < kPadButtons; ++index)
      if (PadButtonDown(pad, index)) down |= 1u << index;
    newlyDown[pad] = down & ~screen.PadButtonsDown[pad];
    screen.PadButtonsDown[pad] = down;
  }
}

int LowestBit(uint32_t bits) {
  for (int index = 0; index < kPadButtons; ++index)
    if (bits & (1u << index)) return index;
  return -1;
}

// The first scan code that went down this frame, 0 for none.
int NewKey() { return g_NewKeyCount > 0 ? g_NewKeys[0] : 0; }

bool NewKeyIs(int code) {
  for (int i = 0; i < g_NewKeyCount && i < 256; ++i)
    if (g_NewKeys[i] == code) return true;
  return false;
}

// Directions and the actions (slots 6..11) need keys of their own; decide and cancel may share one.
bool KeyTaken(int code) {
  for (int slot = 0; slot < kLogicalButtonCount; ++slot) {
    const bool mayShare = slot == kButtonIndexDecide || slot == kButtonIndexCancel;
    if (!mayShare && g_KeyBindings[0][slot] == code) return true;
  }
  return false;
}

bool PadButtonTaken(int index) {
  for (int slot = kButtonIndexMagic; slot < kLogicalButtonCount; ++slot)
    if (g_PadBindings[0][slot] == index) return true;
  return false;
}

// Sends the screen back to whoever opened it, with the screen reset.
void ExitScreen() {
  InitKeyConfigScreen();
  g_KeyConfigOpen = 0;  // the options overlay the screen stood in for shows again
  if (g_Scene == kSceneKeyConfigSwitched || g_Scene == kSceneKeyConfig) {
    g_Scene = kSceneTitle;
    g_TitleState.Init();
  } else if (g_Scene == kSceneTitle && g_TitleState.SubState != title_sub_state::kOptions) {
    g_TitleState.Init();
  } else if (g_Scene == kSceneStageSelect && g_StageSelect.SubState != stage_select_sub_state::kOptions) {
    g_StageSelect.SubState = stage_select_sub_state::kMap;
  } else if (g_Scene == kScenePuzzleStage && g_StagePlaySubState != kStageOptions) {
    g_StagePlaySubState = kStageEdit;
  }
}

void UpdateMenu() {
  const uint32_t pressed = Pressed();
  if (pressed & (kButtonLeft | kButtonRight)) {
    const int step = (pressed & kButtonLeft) ? kMenuItems - 1 : 1;
    screen.MenuCursor = (screen.MenuCursor + step) % kMenuItems;
    PlaySe(g_SeCursor);
    return;
  }
  if ((pressed & kButtonCancel) || ((pressed & kButtonDecide) && screen.MenuCursor == 2)) {
    PlaySe(g_SeCancel);
    ExitScreen();
  } else if (screen.MenuCursor == 0 && (pressed & (kButtonDecide | kButtonDown))) {
    PlaySe(g_SeDecide);
    screen.Mode = KeyConfigMode::Assigning;
    screen.Step = kKeyConfigDeviceStep;
  } else if (screen.MenuCursor == 1 && (pressed & kButtonDecide)) {
    PlaySe(g_SeDecide);
    screen.Mode = KeyConfigMode::ResetQuestion;
    screen.ResetChoice = 1;
  }
}

void UpdateResetQuestion() {
  const uint32_t pressed = Pressed();
  if (pressed & (kButtonLeft | kButtonRight)) {
    screen.ResetChoice ^= 1;
    PlaySe(g_SeCursor);
  } else if ((pressed & kButtonCancel) || ((pressed & kButtonDecide) && screen.ResetChoice == 1)) {
    PlaySe(g_SeCancel);
    screen.Mode = KeyConfigMode::Menu;
  } else if (pressed & kButtonDecide) {
    PlaySe(g_SeDecide);
    ResetKeyBindings();
    SaveKeyMap();
    screen.Mode = KeyConfigMode::ResetDone;
  }
}

void EndAssignment() {
  screen.Mode = KeyConfigMode::Menu;
  screen.Step = kKeyConfigDeviceStep;
}

void NextStep() {
  PlaySe(g_SeMenuOpen);
  if (++screen.Step < kKeyConfigSteps) return;
  // The screen is what writes KeyMap.ini: a finished assignment is kept for the next start. The talk
  // buttons follow the new bindings as they follow every load.
  SaveKeyMap();
  ADVManager::GetInstance()->BindKeys();
  EndAssignment();
}

void ChooseKeyboard(int key) {
  screen.PadDevice = 0;
  g_PlayerKeyboard[0] = 1;
  std::fill(std::begin(g_KeyBindings[0]), std::end(g_KeyBindings[0]), 0);
  g_KeyBindings[0][kButtonIndexUp] = key;
  screen.Step = kButtonIndexDown;
}

// Player 1 takes the pad; when player 2 had it, player 2 takes player 1's old pad. Pads give directions
// from their stick, so the assignment goes on with decide.
void ChoosePad(int pad) {
  screen.PadDevice = 1;
  if (g_PlayerPadNo[1] == pad) g_PlayerPadNo[1] = g_PlayerPadNo[0];
  g_PlayerPadNo[0] = uint8_t(pad);
  std::fill(std::begin(g_PadBindings[0]), std::end(g_PadBindings[0]), kUnboundPadButton);
  screen.Step = kButtonIndexDecide;
}

void UpdateDeviceStep(int key, const uint32_t (&newlyDown)[4]) {
  if (key != 0) {
    ChooseKeyboard(key);
    return;
  }
  for (int pad = 0; pad < g_PadCount && pad < 4; ++pad)
    if (newlyDown[pad] != 0) {
      ChoosePad(pad);
      return;
    }
}

void UpdateBindingStep(int key, int padButton) {
  const int slot = KeyConfigStepSlot(screen.Step);
  if (!screen.PadDevice && key != 0) {
    if (KeyTaken(key)) return;
    if (slot < kBindingSlots) g_KeyBindings[0][slot] = key;
    NextStep();
  } else if (screen.PadDevice && padButton >= 0) {
    if (PadButtonTaken(padButton)) return;
    if (slot < kBindingSlots) g_PadBindings[0][slot] = padButton;
    NextStep();
  }
}

void UpdateAssigning(const uint32_t (&newlyDown)[4]) {
  if (NewKeyIs(kEscapeKey)) {
    LoadKeyMap();
    EndAssignment();
    return;
  }
  if (screen.Step == kKeyConfigDeviceStep) {
    UpdateDeviceStep(NewKey(), newlyDown);
    return;
  }
  const int pad = int8_t(g_PlayerPadNo[0]);
  const int padButton = pad >= 0 && pad < 4 ? LowestBit(newlyDown[pad]) : -1;
  UpdateBindingStep(NewKey(), padButton);
}

// Scenes 1 and 2 have no scene of their own around the screen: it draws its own frame.
void DrawOwnFrame() {
  if (!BeginSceneFrame(0xFFFFFFFFu)) return;
  DrawKeyConfigScreen();
  EndSceneFrame();
}

// Set 5's pieces of the screen (source rectangles) and where they go.
constexpr SpriteRect kPanelSource{0, 0, 1240, 700};
constexpr SpriteRect kPanelPlace{340, 60, 1240, 700};
constexpr SpriteRect kMenuItemSource{1240, 0, 280, 60};  // item i one row of 60 lower
constexpr float kMenuItemX = 480, kMenuItemStep = 340, kMenuItemY = 800;
constexpr SpriteRect kMarkSource{1520, 0, 300, 70};
constexpr SpriteRect kQuestionSource{1240, 180, 600, 200};
constexpr SpriteRect kDoneSource{1240, 500, 600, 200};
constexpr SpriteRect kMessagePlace{660, 440, 600, 200};
constexpr SpriteRect kChoiceSource{1240, 380, 140, 60};  // yes, then no one row lower
constexpr float kChoiceX = 720, kChoiceStep = 300, kChoiceY = 560;
constexpr int kBindingNameX = 1100;
constexpr int kDeviceX = 1400, kDeviceY = 94, kPadNoY = 134;

void DrawPiece(const SpriteRect& source, const SpriteRect& place, uint16_t priority) {
  DrawImage(kConfigSet, source, place, priority, 0xFFFFFFFFu);
}

void DrawMark(float x, float y, float w, float h) {
  DrawPiece(kMarkSource, SpriteRect{x - 10, y - 5, w + 20, h + 10}, kMarkPriority);
}

void DrawText(const char16_t* text, int x, int y) {
  if (text && g_Fonts[0]) g_Fonts[0]->DrawString(text, x, y, kTextPriority, kTextColor);
}

void DrawMenu() {
  for (int item = 0; item < kMenuItems; ++item) {
    SpriteRect source = kMenuItemSource;
    source.y += kMenuItemSource.h * float(item);
    const SpriteRect place{kMenuItemX + kMenuItemStep * float(item), kMenuItemY, source.w, source.h};
    DrawPiece(source, place, kPanelPriority - 1);
    if (item == screen.MenuCursor) DrawMark(place.x, place.y, place.w, place.h);
  }
}

void DrawResetMessage(const SpriteRect& source, bool withChoice) {
  DrawPiece(source, kMessagePlace, kPanelPriority - 2);
  if (!withChoice) return;
  for (int choice = 0; choice < 2; ++choice) {
    SpriteRect choiceSource = kChoiceSource;
    choiceSource.y += kChoiceSource.h * float(choice);
    const SpriteRect place{kChoiceX + kChoiceStep * float(choice), kChoiceY, choiceSource.w, choiceSource.h};
    DrawPiece(choiceSource, place, kPanelPriority - 3);
    if (choice == screen.ResetChoice) DrawMark(place.x, place.y, place.w, place.h);
  }
}

// Each used slot's binding on its row: the key's name, or the pad button's number.
void DrawBindings() {
  char16_t text[16];
  for (int slot = 0; slot < kLogicalButtonCount; ++slot) {
    const int y = int(screen.PromptY[slot]);
    if (screen.PadDevice) {
      if (g_PadBindings[0][slot] == kUnboundPadButton) continue;
      DxFormatString(text, std::size(text), u"%d", g_PadBindings[0][slot]);
      DrawText(text, kBindingNameX, y);
    } else if (g_KeyBindings[0][slot] != 0) {
      DrawText(GetKeyName(g_KeyBindings[0][slot]), kBindingNameX, y);
    }
  }
}

void DrawDevice() {
  DrawText(screen.PadDevice ? u"ゲームパッド" : u"キーボード", kDeviceX, kDeviceY);
  const int pad = int8_t(g_PlayerPadNo[0]);
  if (pad < 0) return;
  char16_t text[16];
  DxFormatString(text, std::size(text), u"PAD %d", pad);
  DrawText(text, kDeviceX, kPadNoY);
}

}  // namespace

void DrawKeyConfigScreen() {
  DrawPiece(kPanelSource, kPanelPlace, kPanelPriority);
  DrawDevice();
  DrawBindings();
  switch (screen.Mode) {
    case KeyConfigMode::Menu: DrawMenu(); break;
    case KeyConfigMode::ResetQuestion: DrawResetMessage(kQuestionSource, true); break;
    case KeyConfigMode::ResetDone: DrawResetMessage(kDoneSource, false); break;
    case KeyConfigMode::Assigning:
      // Steps 12 and 13 have no prompt.
      if (const char16_t* prompt = KeyConfigPrompt(screen.Step))
        DrawText(prompt, int(screen.PromptX[screen.Step]), int(screen.PromptY[screen.Step]));
      break;
  }
}

KeyConfigScreenState& KeyConfigScreen() { return screen; }

const char16_t* KeyConfigPrompt(int step) {
  return step >= 0 && step < kLogicalButtonCount ? kPrompts[step] : nullptr;
}

void InitKeyConfigScreen() {
  screen = KeyConfigScreenState{};
  for (int i = 0; i < kKeyConfigSteps; ++i) {
    screen.PromptX[i] = 397.5f;
    screen.PromptY[i] = (174.0f + 35.0f * float(i)) * 0.75f;
  }
}

void UpdateKeyConfigScreen() {
  const bool ownFrame = g_Scene == kSceneKeyConfigSwitched || g_Scene == kSceneKeyConfig;
  uint32_t newlyDown[4];
  ReadPadButtons(newlyDown);
  switch (screen.Mode) {
    case KeyConfigMode::Menu: UpdateMenu(); break;
    case KeyConfigMode::ResetQuestion: UpdateResetQuestion(); break;
    case KeyConfigMode::ResetDone:
      if (Pressed() & kButtonDecide) screen.Mode = KeyConfigMode::Menu;
      break;
    case KeyConfigMode::Assigning: UpdateAssigning(newlyDown); break;
  }
  if (ownFrame && (g_Scene == kSceneKeyConfigSwitched || g_Scene == kSceneKeyConfig)) DrawOwnFrame();
}
