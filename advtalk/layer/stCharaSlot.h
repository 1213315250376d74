// The talk layer's character tables: one slot per screen position, and a registered character.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ICharaGraphicData;

struct stCharaSlot {
  bool used = false;     // a character stands here
  int32_t position = -1; // the slot's own position (-1 until a character stood here)
  std::string name;      // registered name of the character standing here
  int32_t face = 0;      // -1 after removal
  bool mirror = false;   // the mirror flag it was placed with
  bool lit = false;      // speaking, rather than dimmed
};

// A registered character: its key, the name plate text (markup) and its pictures in reading order.
struct stCharaInfo {
  std::string name;
  std::string displayName;
  std::vector<std::shared_ptr<ICharaGraphicData>> images;
  std::vector<int32_t> formats;  // parallel to images: 1 new format, 0 old format
};
