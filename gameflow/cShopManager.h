// The shop: five item rows and an exit row, bought with gems, with the shopkeeper's lines and its own
// music. Its phases (open, menu, leave) are the pair of member functions Update and Draw point at. Nothing
// in the game opens it or fills its rows; the scene that shows it calls UpdateShop and DrawShop.
#pragma once

#include <cstdint>

inline constexpr int kShopRows = 5;
inline constexpr int kShopExitRow = 5;
// Rows: item ids of rows 0..4, then their prices, then two more price groups.
inline constexpr int kShopRowValues = 20;

class cShopManager {
 public:
  int LayoutValues[2] = {6, 10};  // panel constants
  uint8_t CheckpointBought = 0;   // the checkpoint item was bought this visit
  // How far each panel part (sets 135, 136, 137) has slid in, 0 (out) to kShopSlideDistance (in).
  float Slide[3] = {};
  int Poses[2] = {};         // the shopkeeper's two pose numbers
  int FrameCounter = 0;      // frames in the current phase
  int MessageCounter = 0;    // frames the current line has been shown
  int Rows[kShopRowValues] = {};
  int Message = 0;  // the line shown: an item id 41..75, or a shop line 76..82
  void (cShopManager::*Update)() = &cShopManager::UpdateOpen;
  void (cShopManager::*Draw)() = &cShopManager::DrawMenu;
  int Cursor = 0;  // row 0..4, or kShopExitRow
  int LastRow = 4;
  int SavedMusicId = 0;  // the music to give back when leaving

  void UpdateOpen();
  void UpdateMenu();
  void UpdateLeave();
  // The open phase's draw: the panel sliding in, and from its frame 50 the rows, gems and the line.
  void DrawMenu();
  // The menu phase's draw: DrawMenu with the cursor mark.
  void DrawMenuCursor();
  void DrawLeave();
  // Slides the panel parts by 20 pixels a frame (in, or out while leaving) and queues them.
  void DrawPanel(bool leaving);
  // The row's price as "%d", "うりきれ" when sold out, nothing when all its price groups are 0.
  void DrawRowPrice(int row, int x, int y);
};

inline constexpr float kShopSlideDistance = 600.0f;

extern cShopManager g_ShopManager;

// The shop's start values (the open phase, nothing bought, no rows).
void InitShopManager();
// One frame of the scene that shows the shop: the frame counter + 1, then the current update function.
void UpdateShop();
// The current draw function.
void DrawShop();
// An item's name and line (ids 41..75; nothing for other ids), and the shop's own lines (76..82).
void DrawShopItemName(int id, int x, int y);
void DrawShopItemText(int id, int x, int y);
// The texts themselves: null for an id without one.
const char16_t* ShopItemName(int id);
const char16_t* ShopLine(int id);
