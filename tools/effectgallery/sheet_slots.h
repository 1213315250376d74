// The gallery's sheet slots and its wipe page: the sheets the game cuts from img/dot.bin (the stage's effect
// sheets 64, 67, 73 and 74, and the wipe's sheet 99), labelled stand-in sheets in the slots no loader of the
// game fills, and one page of every wipe pattern at its key frames.
#pragma once

#include <filesystem>

#include "tools/effectgallery/row_canvas.h"

struct stImageSet;

namespace gallery {

// Reads img/dot.bin from the data folder and cuts its sheets into their slots, as the game does.
bool LoadSheetSlots(const std::filesystem::path& data);
// Fills each sheet slot that no loader of the game fills with a stand-in sheet of its own colour.
bool FillUnloadedSheetSlots();
// The slot number when `set` holds a stand-in sheet, else -1.
int StandInSheetSlot(const stImageSet* set);
// wipe.png: every pattern 0 to 17 at frames 0, 5, 13, 20, 30, 40, 60 and 120, with the effects it spawns;
// with kCheck the same frames drawn only.
bool RenderWipePage(const std::filesystem::path& data, const std::filesystem::path& out, Output output);

}  // namespace gallery
