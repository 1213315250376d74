// The shop's phases, purchases and drawing. Its rows and image sets 135..137 are filled by whoever opens
// it; nothing in the game does.
#include "gameflow/cShopManager.h"

#include <algorithm>
#include <iterator>

#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "gameflow/shop_catalogue.h"
#include "gameflow/stage_select.h"
#include "kit/dx_log.h"
#include "kit/dx_text.h"
#include "records/bgm.h"
#include "records/player.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/stage_play_state.h"

cShopManager g_ShopManager;

namespace {

constexpr int kShopMusicId = 24;
constexpr int kOpenFrames = 60;
constexpr int kRowsShownFrom = 50;  // frame of the open phase from which the rows are drawn
constexpr int kLeaveFrames = 25;
constexpr int kWelcomeLine = 76, kThanksLine = 77, kShortLine = 78, kFullLine = 79, kGoodbyeLine = 81,
              kSoldOutLine = 82;
constexpr int kCheckpointItem = 46;
constexpr int kEnemyLevelCell = 21;
constexpr float kSlideStep = 20.0f;
constexpr int kFirstSpendingMilestone = 2, kBigSpenderMilestone = 29, kBigSpenderGems = 10000;

constexpr uint16_t kPanelPriority = 33600, kMarkPriority = 33100, kTextPriority = 33000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kNameX = 460, kPriceX = 750, kFirstRowY = 123, kRowStep = 47;
constexpr int kGemsX = 352, kGemsY = 382, kExitX = 776, kExitY = 380;
constexpr float kMarkX = 374, kMarkY = 118, kMarkStep = 48, kExitMarkX = 724, kExitMarkY = 377;
constexpr int kLineX = 320, kLineY = 850;

// A sound that is not loaded is skipped.
void PlaySe(SoundPlayer::CSoundPlayer* se) {
  if (se) se->Play();
}

int Slot() { return g_SaveData.CurrentSlot; }

// The line's counter restarts, and each pose changes only where the line's entry gives one; an id
// without an entry leaves both poses as they are.
void ShowMessage(cShopManager& shop, int id) {
  shop.Message = id;
  shop.MessageCounter = 0;
  if (const ShopLineEntry* line = FindShopLine(id)) {
    if (line->pose0 != kPoseUnchanged) shop.Poses[0] = line->pose0;
    if (line->pose1 != kPoseUnchanged) shop.Poses[1] = line->pose1;
  }
}

// The line of the row under the cursor: its item's, or the goodbye on the exit row.
int RowLine(const cShopManager& shop) {
  return shop.Cursor >= 0 && shop.Cursor < kShopRows ? shop.Rows[shop.Cursor] : kGoodbyeLine;
}

// A shop line that has been shown long enough gives way to the row's line again.
void AgeMessage(cShopManager& shop) {
  ++shop.MessageCounter;
  const ShopLineEntry* line = FindShopLine(shop.Message);
  // A line whose entry gives 0 frames, or an id without an entry, stays until something replaces
  // it; with 120 frames, the row's line returns at the 120th call.
  if (line && line->frames > 0 && shop.MessageCounter >= line->frames) ShowMessage(shop, RowLine(shop));
}

void MoveCursor(cShopManager& shop, int step) {
  // The exit row sits between the last and the first row: with LastRow 4, down from 4 gives 5,
  // which is the exit row; down from the exit gives 0; up from 0 gives -1, which turns into the
  // exit row; up from the exit gives 4.
  if (shop.Cursor == kShopExitRow) shop.Cursor = step > 0 ? 0 : shop.LastRow;
  else shop.Cursor += step;
  if (shop.Cursor != kShopExitRow && (shop.Cursor < 0 || shop.Cursor > shop.LastRow)) shop.Cursor = kShopExitRow;
  PlaySe(g_SeCursor);
  ShowMessage(shop, RowLine(shop));
}

// The counter restarts so that UpdateLeave counts its 25 frames from this point.
void StartLeaving(cShopManager& shop) {
  PlaySe(g_SeCancel);
  shop.FrameCounter = 0;
  shop.Update = &cShopManager::UpdateLeave;
  shop.Draw = &cShopManager::DrawLeave;
}

// Item 45 at full hit points: the price goes back to the working gems and out of the spending, without
// counting as gems earned.
void Refund(int price) {
  g_SaveData.WorkingGems += price;
  if (int* spent = SlotValue(g_SaveData.GemsSpent, Slot())) *spent -= price;
}

void PlaceCheckpoint(cShopManager& shop) {
  // The flag stops a second checkpoint this visit and makes UpdateLeave mark the spot; the ring
  // appears 10 pixels above the player.
  shop.CheckpointBought = 1;
  cCharacterManagerObj.CreateEffect(g_Player.PositionX, g_Player.PositionY - 10.0f, kEffect85CheckpointRing, 0, 0, 0, 255, 0, 1, 1, 0);
  PlaySe(g_SeDecide);
  g_Player.CheckpointX = g_Player.PositionX;
  g_Player.CheckpointY = g_Player.PositionY;
}

void ApplyItem(cShopManager& shop, const ShopItem& item, int price) {
  // None and MarkOnly change nothing here; what they get comes from Buy's purchase mark.
  switch (item.effect) {
    case ShopEffect::None:
    case ShopEffect::MarkOnly: break;
    case ShopEffect::MaxHpUp:
      ++g_Player.MaxHitPoints;
      ++g_Player.HitPoints;
      break;
    case ShopEffect::Refill: {
      const int* maxHp = SlotValue(g_SaveData.MaxHp, Slot());
      if (!maxHp) break;
      // At or above the slot's max HP the price is handed back, and the full line replaces the
      // thanks line Buy has just shown.
      if (g_Player.HitPoints >= *maxHp) {
        Refund(price);
        ShowMessage(shop, kFullLine);
      } else {
        g_Player.HitPoints = *maxHp;
      }
      break;
    }
    case ShopEffect::Checkpoint: PlaceCheckpoint(shop); break;
    case ShopEffect::EnemyLevelUp:
      if (int* level = SlotCell(g_SaveData.InfoBlock, Slot(), kEnemyLevelCell)) ++*level;
      break;
    case ShopEffect::Multiplier:
      // Each purchase adds 0.25 to the chosen multiplier, so 1.0 becomes 1.25 and then 1.5.
      if (CheckSaveIndex(SaveIndex::Slot, Slot())) g_SaveData.Multipliers[Slot()][item.multiplier] += 0.25f;
      break;
  }
}

// The checks run in this order: no item, sold out, checkpoint already bought, too few working
// gems; only after all of them is the price charged. Row 2 takes its id from Rows[2] and its price
// from Rows[7].
void Buy(cShopManager& shop, int row) {
  shop.MessageCounter = 0;
  const int id = shop.Rows[row];
  const int price = shop.Rows[kShopRows + row];
  if (id < 1) return;
  // Item ids index the 100 purchase cells of the slot: an id past them is not sold (SlotCell logs it).
  int* bought = SlotCell(g_SaveData.ShopPurchases, Slot(), id);
  if (!bought) return;
  if (*bought > 0) return ShowMessage(shop, kSoldOutLine);
  if (id == kCheckpointItem && shop.CheckpointBought) return;
  if (g_SaveData.WorkingGems < price) return ShowMessage(shop, kShortLine);
  int* spent = SlotValue(g_SaveData.GemsSpent, Slot());
  if (!spent) return;
  *spent += price;
  g_SaveData.AddGems(-price);
  ShowMessage(shop, kThanksLine);
  const ShopItem* item = FindShopItem(id);
  if (!item) return;
  ApplyItem(shop, *item, price);
  // Only ids at or past the item's firstMarkedId are marked as sold; with firstMarkedId 50, id 52
  // sells once and id 48 can be bought again.
  if (item->firstMarkedId > 0 && id >= item->firstMarkedId) ++*bought;
}

// Flags are only set, never cleared: any spending sets the first, and 10000 gems or more sets the
// second.
void SetMilestones() {
  const int* spent = SlotValue(g_SaveData.GemsSpent, Slot());
  if (!spent) return;
  int* flags = g_GlobalSaveData.MilestoneFlags;
  if (*spent > 0 && !flags[kFirstSpendingMilestone]) flags[kFirstSpendingMilestone] = 1;
  if (*spent >= kBigSpenderGems && !flags[kBigSpenderMilestone]) flags[kBigSpenderMilestone] = 1;
}

void DrawText(const char16_t* text, int x, int y) {
  // A null text or a missing font draws nothing.
  if (text && g_Fonts[0]) g_Fonts[0]->DrawString(text, x, y, kTextPriority, kWhite);
}

}  // namespace

// A value-initialized shop puts Update and Draw back on the open phase.
void InitShopManager() { g_ShopManager = cShopManager{}; }

void UpdateShop() {
  // The counter goes up before the phase runs, so UpdateOpen first sees 1 and its setup runs on
  // frames 1 and 2.
  ++g_ShopManager.FrameCounter;
  (g_ShopManager.*g_ShopManager.Update)();
}

void DrawShop() { (g_ShopManager.*g_ShopManager.Draw)(); }

void cShopManager::UpdateOpen() {
  if (FrameCounter <= 2) {
    // The music to give back is the one before the shop's: a shop opened over its own music keeps the old.
    if (g_CurrentBgmId != kShopMusicId) SavedMusicId = g_CurrentBgmId;
    PlayBgm(kShopMusicId);
    ShowMessage(*this, kWelcomeLine);
  }
  // At frame 60 the counter restarts and the menu phase begins, showing the line of the row under
  // the cursor.
  if (FrameCounter < kOpenFrames) return;
  FrameCounter = 0;
  ShowMessage(*this, RowLine(*this));
  Update = &cShopManager::UpdateMenu;
  Draw = &cShopManager::DrawMenuCursor;
}

void cShopManager::UpdateMenu() {
  AgeMessage(*this);
  // Only player 0's new presses count. A move takes precedence over leaving, and leaving over
  // buying; Down wins when both Down and Up are pressed.
  const uint32_t pressed = g_ButtonEdges[0].Pressed;
  if (pressed & (kButtonDown | kButtonUp)) {
    MoveCursor(*this, (pressed & kButtonDown) ? 1 : -1);
  } else if ((pressed & kButtonCancel) || ((pressed & kButtonDecide) && Cursor == kShopExitRow)) {
    StartLeaving(*this);
  } else if ((pressed & kButtonDecide) && Cursor >= 0 && Cursor < kShopRows) {
    Buy(*this, Cursor);
  }
}

void cShopManager::UpdateLeave() {
  // From the 25th frame the music is given back, and the showing scene's sub-state returns to its
  // map or edit state.
  if (FrameCounter < kLeaveFrames) return;
  PlayBgm(SavedMusicId);
  if (CheckpointBought) {
    cCharacterManagerObj.CreateEffect(g_Player.CheckpointX, g_Player.CheckpointY, kEffect46RisingLabel, 0, 0, 0, 255, 0, 1, 1, 0);
    cCharacterManagerObj.CreateEffect(g_Player.CheckpointX, g_Player.CheckpointY, kEffect123GrowingPuff, 0, 0, 0, 255, 0, 1, 1, 0);
    CheckpointBought = 0;  // the next visit may sell it again
  }
  SetMilestones();
  if (g_Scene == kSceneStageSelect) g_StageSelect.SubState = stage_select_sub_state::kMap;
  else if (g_Scene == kScenePuzzleStage) g_StagePlaySubState = kStageEdit;
}

void cShopManager::DrawPanel(bool leaving) {
  for (float& slide : Slide)
    slide = leaving ? std::max(slide - kSlideStep, 0.0f) : std::min(slide + kSlideStep, kShopSlideDistance);
  // What is still hidden is how far a part still has to go; it offsets the part's screen position.
  const float hidden[3] = {kShopSlideDistance - Slide[0], kShopSlideDistance - Slide[1],
                           kShopSlideDistance - Slide[2]};
  // The item panel comes in from the left, the shopkeeper from the right, the line window from below.
  DrawImage(kShopPanelSet, {0, 0, 900, 600}, {300 - hidden[0], 60, 900, 600}, kPanelPriority, kWhite);
  // The pose number picks a 400-pixel column, so pose 2 reads from x 800. The upper 700 rows and
  // the lower 300 rows of the shopkeeper set are drawn at the same spot, the lower one priority
  // step down.
  DrawImage(kShopKeeperSet, {400.0f * float(Poses[0]), 0, 400, 700}, {1380 + hidden[1], 150, 400, 700},
            kPanelPriority, kWhite);
  DrawImage(kShopKeeperSet, {400.0f * float(Poses[1]), 700, 400, 300}, {1380 + hidden[1], 150, 400, 300},
            kPanelPriority - 1, kWhite);
  DrawImage(kShopWindowSet, {0, 0, 1400, 240}, {260, 800 + hidden[2], 1400, 240}, kPanelPriority, kWhite);
}

void cShopManager::DrawRowPrice(int row, int x, int y) {
  const int id = Rows[row];
  const int* bought = id >= 1 ? SlotCell(g_SaveData.ShopPurchases, Slot(), id) : nullptr;
  if (bought && *bought > 0) return DrawText(u"うりきれ", x, y);
  const int price = Rows[kShopRows + row];
  // The three price groups are Rows[5+row], Rows[10+row] and Rows[15+row]; a row whose three
  // groups are all 0 shows no price.
  if (price == 0 && Rows[2 * kShopRows + row] == 0 && Rows[3 * kShopRows + row] == 0) return;
  char16_t text[16];
  DxFormatString(text, std::size(text), u"%d", price);
  DrawText(text, x, y);
}

void cShopManager::DrawMenu() {
  DrawPanel(false);
  // DrawMenu also serves the open phase, which shows only the panel until frame 50.
  if (Update == &cShopManager::UpdateOpen && FrameCounter < kRowsShownFrom) return;
  DrawShopItemText(Message, kLineX, kLineY);
  for (int row = 0; row < kShopRows; ++row) {
    const int y = kFirstRowY + kRowStep * row;
    DrawShopItemName(Rows[row], kNameX, y);
    DrawRowPrice(row, kPriceX, y);
  }
  if (const int* gems = SlotValue(g_SaveData.Gems, Slot())) {
    char16_t text[16];
    DxFormatString(text, std::size(text), u"%d", *gems);
    DrawText(text, kGemsX, kGemsY);
  }
  DrawText(u"お店を出る", kExitX, kExitY);
}

void cShopManager::DrawMenuCursor() {
  DrawMenu();
  const bool onExit = Cursor == kShopExitRow;
  const float x = onExit ? kExitMarkX : kMarkX;
  // Row marks go 48 pixels apart from y 118, so row 2 gets its mark at 214.
  const float y = onExit ? kExitMarkY : kMarkY + kMarkStep * float(Cursor);
  // The mark is the 60 by 60 square just below the 240-pixel window in the same image set.
  DrawImage(kShopWindowSet, {0, 240, 60, 60}, {x, y, 60, 60}, kMarkPriority, kWhite);
}

void cShopManager::DrawLeave() { DrawPanel(true); }

// Ids without a text pass null, and DrawText skips it.
void DrawShopItemName(int id, int x, int y) { DrawText(ShopItemName(id), x, y); }

void DrawShopItemText(int id, int x, int y) { DrawText(ShopLine(id), x, y); }
