// Image sets: one whole image, or sheet images with a table of cells cut from them, held by slot in
// g_ImageSets. Loads draw their handles from the graphic cache; asynchronous loads add requests to a
// scene's load list, which gives the set back when it is finished.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphic_cache.h"

struct stSpriteSheetTable;
namespace kit {
struct ImageFileBytes;
}

struct stImageSet {
  // One handle for a whole image; one per cell for a sheet set (-1 until the cell's sheet has arrived).
  std::vector<int> Handles;
  // The sheet images of a sheet set.
  std::vector<int> Sources{-1};
  const stSpriteSheetTable* CellTable = nullptr;  // not owned; null for a whole image
  uint8_t Filter = 0;                             // non-zero: bilinear
  int BlendKind = 0;
  uint8_t SourcesNotOwned = 0;  // 0: releasing the set deletes its sources
  uint8_t OwnsHandles = 1;      // 1: releasing the set gives its handles back
  // Bumped by every load: a request of an older load finds it changed and leaves the set alone.
  uint32_t LoadSerial = 0;
};

extern int g_ImageSetCount;
extern std::vector<stImageSet> g_ImageSets;
// The colour key every load passes (0x00RRGGBB); the kit starts with the same key.
extern uint32_t g_TransparentColor;

// Sizes the image-set table to g_ImageSetCount slots.
void InitImageSets();
void InitImageSet(stImageSet& set);
// The img/dot.bin table behind image set 99 (the wipe's sheet); the system itself never cuts it.
inline constexpr int kWipeSheetTable = 0;

// The synchronous sets of the game set-up: loading picture (0), wipe (22), additive effects (46) and the
// wipe's sheet (99, from the dot table already read).
void LoadStartupImageSets();

// Each returns true; a file that cannot be loaded, or a path longer than kMaxFilePathUnits (refused with a log
// line, never cut), leaves handle -1 or a failed request behind.
bool LoadImageSet(const std::u16string& path, int set, int filter, int blendKind, uint32_t colorKey);
// The same into a set outside the table (font sheets, talk-layer images).
bool LoadImageSet(const std::u16string& path, stImageSet& set, int filter, int blendKind, uint32_t colorKey);
bool LoadImageSetAsync(Tarvo::Resource::AsyncLoadResourceList& list, const std::u16string& path, int set,
                       int filter, int blendKind, uint32_t colorKey);
// kit::ReadImageFileSize of the file LoadImageSet would load from path; -1 for a path the load refuses as too
// long.
int ReadImageSetFileSize(const std::u16string& path, int* width, int* height, std::string* reason,
                         kit::ImageFileBytes* bytes = nullptr);
// The same into a set outside the table. The list's release empties the set only while `owner` lives and
// the set still holds this load: the set's owner (a font) may be gone or reloaded by the time the list is
// finished.
bool LoadImageSetAsync(Tarvo::Resource::AsyncLoadResourceList& list, const std::u16string& path, stImageSet& set,
                       int filter, int blendKind, uint32_t colorKey, std::weak_ptr<void> owner);
// Loads every sheet of the table and cuts its cells as each sheet arrives. The blend kind is always 7.
bool LoadSheetImageSetAsync(Tarvo::Resource::AsyncLoadResourceList& list, const stSpriteSheetTable& table,
                            int set, int filter, int ignoredBlendKind, uint32_t colorKey);

// The same, loaded at once: every sheet is read and cut before it returns, with the blend kind given.
bool LoadSheetImageSet(const stSpriteSheetTable& table, int set, int filter, int blendKind, uint32_t colorKey);

void ReleaseImageSet(int index);
void ReleaseImageSet(stImageSet& set);
// Releases every set, frees their lists and empties the table.
void ReleaseAllImageSets();
// Releases every set and returns the count and the colour key to their start values.
void ResetImageSetState();
// Frame size of a cell (sheet sets: the untrimmed frame) or size of an image. False when there is none.
bool GetImageCellSize(int set, int* width, int* height, int cell);
