// The map record (g_MapBase): the chip-set image of the current stage, loaded into image set 21.
#pragma once

#include <cstdint>
#include <string>

class cMapBase {
 public:
  int ChipSetId = 0;

  virtual ~cMapBase() = default;
  virtual void ReservedHook0();
  // Queues the chip set's image into set 21 on the stage-play record's load list; an id without an image
  // leaves set 21 empty. When set 21 already holds (or is loading) that image nothing is queued again, so
  // the list stays the same length over any number of restarts.
  virtual void SetChipSet(int id);

 private:
  std::u16string loadedPath_;
  uint32_t loadedSerial_ = 0;  // set 21's load serial when loadedPath_ was queued
};

extern cMapBase g_MapBase;

// The image of a chip-set id, or null for an id without one.
const char16_t* ChipSetImagePath(int id);
// For tests: the record back to its start values.
void ResetMapBase();
