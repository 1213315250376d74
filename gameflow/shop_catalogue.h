// The shop's catalogue: each item's name, line and what buying it does, and the shopkeeper's own lines
// with the poses they set and how long they stay.
#pragma once

enum class ShopEffect { None, MaxHpUp, Refill, Checkpoint, EnemyLevelUp, Multiplier, MarkOnly };

struct ShopItem {
  int firstId, lastId;
  const char16_t* name;
  const char16_t* line;  // null: the item has no line
  ShopEffect effect;
  int multiplier;      // ShopEffect::Multiplier: index into stSaveData::Multipliers
  int firstMarkedId;   // ids from this one up to lastId mark themselves bought (0: none)
};

// Null for an id outside the catalogue (44 among them).
const ShopItem* FindShopItem(int id);

// Pose values a line leaves alone.
inline constexpr int kPoseUnchanged = -1;

struct ShopLineEntry {
  int id;
  const char16_t* line;
  int pose0, pose1;
  int frames;  // frames until the row's line returns; 0: the line stays
};

// Null for an id that is not one of the shop's lines 76..82.
const ShopLineEntry* FindShopLine(int id);
