// The title's save-slot screen: the list with its copy and delete buttons, the choose and confirm states of
// both flows, and its drawing from image set 2.
#include "gameflow/title_slot_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/angles_random.h"
#include "engine/argb.h"
#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/title_scene.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"

namespace {

// Cursor values of the list besides the slots.
constexpr int kCursorDelete = -2;
// The list's cursor runs from -2 to 2. Adding 2 gives the SlotRowAlpha row, so delete, copy and
// slots 0..2 use rows 0 to 4.
constexpr int kCursorCopy = -1;
// The screen's states (title_scene.h), by their short names.
using namespace slot_screen_state;
// Values of SlotChoice. Both confirm states start on kNo, so a Decide press only goes through
// after left or right has moved the choice to yes.
constexpr int kYes = 0;
constexpr int kNo = 1;

// Top y of each slot row. The selection glow is drawn 10 above it.
constexpr float kRowY[kSaveSlots] = {220, 357, 494};
constexpr float kDigitX = 943;
constexpr float kDigitStep = 16;
constexpr float kDigitRowOffset = 67;  // digits at y 287, 424 and 561
constexpr int kWorldPlates = 20;       // world plates 0..19 on the sheet

// A slot counts as used when its world is 1 or more. A null from SlotValue counts as unused.
bool SlotUsed(int slot) {
  const int* world = SlotValue(g_SaveData.World, slot);
  return world && *world >= 1;
}

void SetState(int state) { g_TitleState.SlotScreenState = state; }

// Left or right flips the yes/no choice.
void ToggleChoice() {
  // Pressing left and right together still flips the choice only once.
  if (!ButtonPressed(kButtonIndexLeft) && !ButtonPressed(kButtonIndexRight)) return;
  g_TitleState.SlotChoice = g_TitleState.SlotChoice == kYes ? kNo : kYes;
  PlaySharedEffect(g_SeCursor);
}

void MoveSlotCursorByKeys() {
  if (ButtonPressed(kButtonIndexUp)) MoveSaveSlotCursor(-1);
  else if (ButtonPressed(kButtonIndexDown)) MoveSaveSlotCursor(1);
}

// The slot is recorded in both the save data and the global block. The frame counter restarts, so
// EnterStageSelectFromTitle waits 60 frames from this choice.
void ChooseSlot(int slot) {
  PlaySharedEffect(g_SeDecide);
  g_SaveData.CurrentSlot = slot;
  g_GlobalSaveData.SlotBlock[0][0] = slot;
  cWipeManagerObj.WipeSet(LeftFeed);
  g_TitleState.FrameCounter = 0;
  g_TitleState.SubState = title_sub_state::kLeaving;
}

void MoveListCursor() {
  int& cursor = g_TitleState.SlotCursor;
  const int before = cursor;
  // Down from delete or copy goes to slot 0, and down from slot 2 wraps to slot 0. Up from slot 0
  // goes to copy, while up from copy or delete matches no branch. Left or right swaps copy and
  // delete only while the cursor is on them.
  if (ButtonPressed(kButtonIndexDown)) cursor = cursor < 0 ? 0 : (cursor + 1 > 2 ? 0 : cursor + 1);
  else if (ButtonPressed(kButtonIndexUp) && cursor == 0) cursor = kCursorCopy;
  else if (ButtonPressed(kButtonIndexUp) && cursor > 0) --cursor;
  else if ((ButtonPressed(kButtonIndexLeft) || ButtonPressed(kButtonIndexRight)) && cursor < 0)
    cursor = cursor == kCursorCopy ? kCursorDelete : kCursorCopy;
  // The sound plays only on a real move, so up on the button row stays silent.
  if (cursor != before) PlaySharedEffect(g_SeCursor);
}

void UpdateList() {
  stTitleState& title = g_TitleState;
  MoveListCursor();
  if (ButtonPressed(kButtonIndexDecide)) {
    // Decide on a slot picks it at once, even an empty slot. Decide on a button enters that flow
    // with the cursor on slot 0.
    if (title.SlotCursor >= 0) return ChooseSlot(title.SlotCursor);
    SetState(title.SlotCursor == kCursorCopy ? kChooseSource : kChooseDelete);
    title.SlotCursor = 0;
  } else if (ButtonPressed(kButtonIndexCancel)) {
    PlaySharedEffect(g_SeCancel);
    title.SubState = title_sub_state::kMenu;
  }
}

void UpdateChooseDelete() {
  MoveSlotCursorByKeys();
  // Decide on an empty slot is ignored, since there is nothing to delete.
  if (ButtonPressed(kButtonIndexDecide) && SlotUsed(g_TitleState.SlotCursor)) {
    SetState(kConfirmDelete);
    g_TitleState.SlotChoice = kNo;
  } else if (ButtonPressed(kButtonIndexCancel)) {
    SetState(kList);
  }
}

void UpdateConfirmDelete() {
  // The choice flips before Decide is read, so left and Decide in one frame act on the flipped
  // choice.
  ToggleChoice();
  if (ButtonPressed(kButtonIndexDecide) && g_TitleState.SlotChoice == kNo) {
    SetState(kChooseDelete);
  } else if (ButtonPressed(kButtonIndexDecide)) {
    DeleteSaveSlot(g_TitleState.SlotCursor);
    // The deletion is written out straight away.
    g_SaveData.Save();
    SetState(kDeleted);
  } else if (ButtonPressed(kButtonIndexCancel)) {
    SetState(kChooseDelete);
  }
}

void UpdateChooseSource() {
  MoveSlotCursorByKeys();
  if (ButtonPressed(kButtonIndexDecide) && SlotUsed(g_TitleState.SlotCursor)) {
    g_TitleState.CopySource = g_TitleState.SlotCursor;
    SetState(kChooseTarget);
  } else if (ButtonPressed(kButtonIndexCancel)) {
    SetState(kList);
  }
}

void UpdateChooseTarget() {
  stTitleState& title = g_TitleState;
  MoveSlotCursorByKeys();
  // Decide on the source itself is ignored. An empty target is copied with no question. A used
  // target asks first, starting on no.
  if (ButtonPressed(kButtonIndexDecide) && title.SlotCursor != title.CopySource) {
    title.CopyTarget = title.SlotCursor;
    if (!SlotUsed(title.SlotCursor)) {
      g_SaveData.CopySlot(title.CopySource, title.CopyTarget);
      SetState(kCopied);
    } else {
      title.SlotChoice = kNo;
      SetState(kConfirmCopy);
    }
  } else if (ButtonPressed(kButtonIndexCancel)) {
    SetState(kChooseSource);
  }
}

void UpdateConfirmCopy() {
  ToggleChoice();
  // Decide on no, or Cancel, both go back to choosing the target.
  if (ButtonPressed(kButtonIndexDecide) && g_TitleState.SlotChoice == kYes) {
    g_SaveData.CopySlot(g_TitleState.CopySource, g_TitleState.CopyTarget);
    SetState(kCopied);
  } else if (ButtonPressed(kButtonIndexDecide) || ButtonPressed(kButtonIndexCancel)) {
    SetState(kChooseTarget);
  }
}

void UpdateDone() {
  // The done message stays up until Decide or Cancel is pressed.
  if (!ButtonPressed(kButtonIndexDecide) && !ButtonPressed(kButtonIndexCancel)) return;
  PlaySharedEffect(g_SeDecide);
  SetState(kList);
}

// Views table[slot] as a flat run of scalars and zeroes them. For an int[3][4][5] table,
// table[slot] is int[4][5], so 80/4 = 20 entries are cleared.
template <class Table>
void ZeroSlot(Table& table, int slot) {
  using Entry = std::remove_all_extents_t<Table>;
  std::fill_n(reinterpret_cast<Entry*>(&table[slot]), sizeof table[slot] / sizeof(Entry), Entry(0));
}

// The cursor's row fades in, the others fade down to 50; the selection glow pulses between 120 and 255.
void StepRowFades() {
  stTitleState& title = g_TitleState;
  // Example: a row at 40 jumps to 50, and a row at 200 goes to 190. The cursor's row goes from 250
  // to 255.
  for (int row = 0; row < 5; ++row) {
    int& alpha = title.SlotRowAlpha[row];
    alpha = row == title.SlotCursor + 2 ? std::min(alpha + 20, 255) : (alpha > 50 ? std::max(alpha - 10, 50) : 50);
  }
  // A zero step, the start value, begins rising. From alpha 0 the first frame clamps to 120, then
  // it climbs 3 a frame to 255 over 45 frames, and falls back the same way.
  if (title.SlotGlowStep == 0) title.SlotGlowStep = 3;
  title.SlotGlowAlpha += title.SlotGlowStep;
  if (title.SlotGlowAlpha >= 255) title.SlotGlowAlpha = 255, title.SlotGlowStep = -3;
  if (title.SlotGlowAlpha <= 120) title.SlotGlowAlpha = 120, title.SlotGlowStep = 3;
}

// "%02d%02d%02d" of hours, minutes and seconds, one 14 x 23 cell a character.
void DrawPlayTime(int seconds, float y, uint32_t color) {
  char text[40];
  // Example: 3725 seconds gives "010205". Hours above 99 give more characters, which the buffer
  // holds.
  std::snprintf(text, sizeof text, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  for (int i = 0; text[i] != '\0'; ++i) {
    const char c = text[i];
    // The cell comes from the character code: '0' (48) maps to 756 and '9' to 882. Any other
    // character, such as '-' from a negative time, takes the cell at 938.
    const float sourceX = c >= '0' && c <= '9' ? 14.0f * static_cast<float>(c) + 84.0f : 938.0f;
    DrawImage(kTitleSet, {sourceX, 1150, 14, 23}, {kDigitX + kDigitStep * static_cast<float>(i), y, 14, 23}, 33290,
              color);
  }
}

void DrawSlotRow(int slot) {
  stTitleState& title = g_TitleState;
  const float y = kRowY[slot];
  const uint32_t color = WhiteWithAlpha(title.SlotRowAlpha[slot + 2]);
  // The glow marks only a slot the cursor is on, so no slot glows while a button is selected.
  if (slot == title.SlotCursor)
    DrawImage(kTitleSet, {0, 900, 680, 95}, {390, y - 10, 680, 95}, 33310, WhiteWithAlpha(title.SlotGlowAlpha));
  const int world = g_SaveData.World[slot];
  if (world < 1) {
    // Drawing an empty slot also zeroes its play seconds in the save data.
    g_SaveData.PlaySeconds[slot] = 0;
    DrawImage(kTitleSet, {0, 700, 660, 75}, {400, y, 660, 75}, 33300, color);
    return;
  }
  // A world past the sheet's plates (a damaged save) shows the empty plate rather than reading off the sheet.
  const float plateY = world < kWorldPlates ? 1250.0f + 75.0f * static_cast<float>(world) : 700.0f;
  DrawImage(kTitleSet, {0, plateY, 660, 75}, {400, y, 660, 75}, 33300, color);
  DrawPlayTime(g_SaveData.PlaySeconds[slot], y + kDigitRowOffset, color);
}

void DrawChoice() {
  const int state = g_TitleState.SlotScreenState;
  // In the confirm states the chosen answer is drawn at 255 and the other at 120. The done states
  // show only the message.
  if (state == kConfirmDelete || state == kConfirmCopy) {
    const bool yes = g_TitleState.SlotChoice == kYes;
    DrawImage(kTitleSet, {0, 1000, 200, 100}, {760, 760, 200, 100}, 33290, WhiteWithAlpha(yes ? 255 : 120));
    DrawImage(kTitleSet, {200, 1000, 200, 100}, {980, 760, 200, 100}, 33290, WhiteWithAlpha(yes ? 120 : 255));
  } else if (state == kDeleted || state == kCopied) {
    DrawImage(kTitleSet, {400, 1000, 300, 100}, {810, 760, 300, 100}, 33290, 0xFFFFFFFFu);
  }
}

}  // namespace

void MoveSaveSlotCursor(int delta) {
  int& cursor = g_TitleState.SlotCursor;
  // C++ % keeps the sign of a negative operand, hence the added kSaveSlots. Example: cursor 0 with
  // delta -1 gives (-1 + 3) % 3 = 2.
  cursor = ((cursor + delta) % kSaveSlots + kSaveSlots) % kSaveSlots;
  PlaySharedEffect(g_SeCursor);
}

void DeleteSaveSlot(int slot) {
  // An out-of-range slot leaves the save data untouched.
  if (!CheckSaveIndex(SaveIndex::Slot, slot)) return;
  stSaveData& save = g_SaveData;
  for (int* perSlot : {save.World, save.Stage, save.PlaySeconds, save.RetryCount, save.ClearedStageCount,
                       save.SelectMapNo, save.Gems, save.Reserved11, save.PlayerExperience})
    perSlot[slot] = 0;
  ZeroSlot(save.InfoBlock, slot);
  ZeroSlot(save.ShopPurchases, slot);
  ZeroSlot(save.SelectMapCells, slot);
  ZeroSlot(save.UnlockCounts, slot);
  ZeroSlot(save.ClearCounts, slot);
  ZeroSlot(save.SecondClearMarks, slot);
  ZeroSlot(save.StartCounts, slot);
  // The start values are written after the tables are zeroed.
  save.Lives[slot] = 10;
  save.MaxHp[slot] = 3;
  save.PlayerLevel[slot] = 1;
  save.PlayerGrowth[slot] = 10.0f;
  save.PlayerNextExperience[slot] = 10;
}

void UpdateSaveSlotScreen() {
  // A rising petal spawns on frames whose counter is a multiple of 6, at a random x in 0..1280 and
  // y in 450..820.
  if (g_TitleState.FrameCounter % 6 == 0)
    cCharacterManagerObj.CreateEffect(RandomFloat(0.0f, 1280.0f), RandomFloat(450.0f, 820.0f), kEffect116RisingPetal, 0.0f, 0, 0, 255, 0,
                                      1.0f, 1.0f, 0);
  switch (g_TitleState.SlotScreenState) {
    case kList: UpdateList(); break;
    case kChooseDelete: UpdateChooseDelete(); break;
    case kConfirmDelete: UpdateConfirmDelete(); break;
    case kChooseSource: UpdateChooseSource(); break;
    case kChooseTarget: UpdateChooseTarget(); break;
    case kConfirmCopy: UpdateConfirmCopy(); break;
    case kDeleted:
    case kCopied: UpdateDone(); break;
    default: SetState(kList); break;  // a state no flow sets goes back to the list
  }
}

void DrawSaveSlotScreen() {
  // The fades advance here, once per drawn frame, not in the update.
  StepRowFades();
  const stTitleState& title = g_TitleState;
  DrawImage(kTitleSet, {0, 0, 1000, 640}, {370, 90, 1000, 640}, 33320, 0xFFFFFFFFu);
  // The left button fades with the copy row (1) and the right one with the delete row (0).
  DrawImage(kTitleSet, {0, 800, 260, 90}, {391, 115, 260, 90}, 33300, WhiteWithAlpha(title.SlotRowAlpha[1]));
  DrawImage(kTitleSet, {300, 800, 260, 90}, {677, 115, 260, 90}, 33300, WhiteWithAlpha(title.SlotRowAlpha[0]));
  for (int slot = 0; slot < kSaveSlots; ++slot) DrawSlotRow(slot);
  DrawChoice();
}
