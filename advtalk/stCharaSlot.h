// The talk layer's character tables: one slot per screen position, and a registered character.
#pragma once

#include <cstdint>
#include <string>

struct stCharaSlot {
  bool used = false;     // a character stands here
  int32_t position = -1; // the slot's own position (-1 until a character stood here)
  std::string name;      // registered name of the character standing here
  int32_t face = 0;      // -1 after removal
  bool mirror = false;   // the mirror flag it was placed with
  bool lit = false;      // speaking, rather than dimmed
};

// A registered character: its key and the name plate text (markup). The picture lists join it with the
// character-settings reader.
struct stCharaInfo {
  std::string name;
  std::string displayName;
};
