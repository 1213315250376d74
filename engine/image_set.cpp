// Image sets; see image_set.h.
#include "engine/image_set.h"

#include <algorithm>
#include <string>

#include "engine/dot_tables.h"
#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/image_slots.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"

// Start values live in ResetImageSetState.
int g_ImageSetCount;
std::vector<stImageSet> g_ImageSets;
uint32_t g_TransparentColor;

namespace {

// How much of a refused path its log line shows.
constexpr size_t kShownPathUnits = 64;

// A path the loads take whole, else logged and refused: cut to fit, a long path naming a missing file would
// load whatever its first kMaxFilePathUnits units name.
bool PathFits(const std::u16string& path) {
  if (path.size() <= kMaxFilePathUnits) return true;
  kit::LogAdd(u"image path refused (longer than " + AsciiToWide(std::to_string(kMaxFilePathUnits)) + u" units, " +
              AsciiToWide(std::to_string(path.size())) + u"): " + path.substr(0, kShownPathUnits) + u"...");
  return false;
}

int LoadImageForCache(const std::u16string& path) { return PathFits(path) ? DxLoadImageFile(path.c_str(), 0) : -1; }
int DeleteImageForCache(int handle) { return DxDeleteHandle(handle, 0); }

int AcquireImage(const std::u16string& path) { return AcquireGraphic(LoadImageForCache, DeleteImageForCache, path); }

// Set indices come from callers across the game; one past the table would write outside it.
stImageSet* FindSet(int index) {
  if (index < 0 || static_cast<size_t>(index) >= g_ImageSets.size()) return nullptr;
  return &g_ImageSets[static_cast<size_t>(index)];
}

stImageSet* SetForLoad(int index) {
  stImageSet* set = FindSet(index);
  if (!set) kit::LogAddUtf8("image set " + std::to_string(index) + " is outside the image-set table; load skipped");
  return set;
}

void ApplyColorKey(uint32_t colorKey) {
  if (colorKey != g_TransparentColor) DxSetTransparentColor(colorKey & 0xFFFFFFu);
}

// A request made for one load of a set acts on the set only while that load is still its content: a set
// reloaded while an older request is pending must not have the new content emptied or overwritten by it.
bool IsCurrentLoad(int index, uint32_t serial) {
  stImageSet* set = FindSet(index);
  return set && set->LoadSerial == serial;
}

stLoadRequest::Callback ReleaseWhenCurrent(int index, uint32_t serial) {
  return [index, serial](bool) {
    if (IsCurrentLoad(index, serial)) ReleaseImageSet(index);
  };
}

// Cuts every cell of sheet `sheet` once it has arrived. Indices and rectangles come from data files, so
// each is checked against what the set and the sheet really hold.
void CutSheetCells(int index, uint32_t serial, size_t sheet, bool arrived) {
  if (!arrived || !IsCurrentLoad(index, serial)) return;
  stImageSet& set = g_ImageSets[static_cast<size_t>(index)];
  if (!set.CellTable || sheet >= set.Sources.size()) return;
  int sheetWidth = 0, sheetHeight = 0;
  if (DxGetImageSize(set.Sources[sheet], &sheetWidth, &sheetHeight) != 0) return;
  const std::vector<stSpriteCell>& cells = set.CellTable->Cells;
  for (size_t i = 0; i < cells.size() && i < set.Handles.size(); ++i) {
    const stSpriteCell& c = cells[i];
    if (c.Sheet != sheet || set.Handles[i] != -1) continue;
    if (c.X + c.Width > sheetWidth || c.Y + c.Height > sheetHeight) {
      kit::LogAddUtf8("sheet cell " + std::to_string(i) + " lies outside its sheet image; left empty");
      continue;
    }
    set.Handles[i] = DxCreateSubImage(c.X, c.Y, c.Width, c.Height, set.Sources[sheet]);
  }
}

}  // namespace

void InitImageSet(stImageSet& set) { set = stImageSet{}; }

void InitImageSets() { g_ImageSets.resize(static_cast<size_t>(std::max(0, g_ImageSetCount))); }

void LoadStartupImageSets() {
  LoadImageSet(u"img/system/loading.png", kLoadingSet, 0, 1, g_TransparentColor);
  LoadImageSet(u"img/system/wipe.png", kWipeSet, 0, 1, g_TransparentColor);
  LoadImageSet(u"img/addeffect.png", kAddEffectSet, 1, 2, g_TransparentColor);
  // The wipe's dark square and cloud strip, which the scenes also draw as their backdrop. Blend kind 6
  // draws the sheet's own colours at a tint of 0x404040 and black at RGB 0.
  LoadSheetImageSet(g_DotTables[kWipeSheetTable], kWipeSheetSet, 0, 6, g_TransparentColor);
}

bool LoadImageSet(const std::u16string& path, int index, int filter, int blendKind, uint32_t colorKey) {
  stImageSet* set = SetForLoad(index);
  if (!set) {
    if (DxGetAsyncLoad()) DxSetAsyncLoad(0);
    return true;
  }
  return LoadImageSet(path, *set, filter, blendKind, colorKey);
}

bool LoadImageSet(const std::u16string& path, stImageSet& set, int filter, int blendKind, uint32_t colorKey) {
  if (DxGetAsyncLoad()) DxSetAsyncLoad(0);
  ReleaseImageSet(set);
  ApplyColorKey(colorKey);
  set.Handles = {AcquireImage(path)};
  set.Filter = static_cast<uint8_t>(filter);
  set.BlendKind = blendKind;
  set.SourcesNotOwned = 0;
  set.OwnsHandles = 1;
  ++set.LoadSerial;
  return true;
}

int ReadImageSetFileSize(const std::u16string& path, int* width, int* height, std::string* reason,
                         kit::ImageFileBytes* bytes) {
  if (path.size() > kMaxFilePathUnits) {
    if (reason) *reason = "has a path longer than " + std::to_string(kMaxFilePathUnits) + " units";
    if (bytes) *bytes = kit::ImageFileBytes{};
    return -1;
  }
  return kit::ReadImageFileSize(path.c_str(), width, height, reason, bytes);
}

bool LoadImageSetAsync(Tarvo::Resource::AsyncLoadResourceList& list, const std::u16string& path, int index,
                       int filter, int blendKind, uint32_t colorKey) {
  if (!DxGetAsyncLoad()) DxSetAsyncLoad(1);
  stImageSet* set = SetForLoad(index);
  if (!set) return true;
  ReleaseImageSet(index);
  ApplyColorKey(colorKey);
  const int handle = AcquireImage(path);
  set->Handles = {handle};
  set->Filter = static_cast<uint8_t>(filter);
  set->BlendKind = blendKind;
  // The handle's reference belongs to the list, which gives it back when it is finished.
  set->SourcesNotOwned = 1;
  set->OwnsHandles = 0;
  const uint32_t serial = ++set->LoadSerial;
  list.Add(InitGraphicRequest(handle, nullptr, ReleaseWhenCurrent(index, serial)));
  return true;
}

bool LoadImageSetAsync(Tarvo::Resource::AsyncLoadResourceList& list, const std::u16string& path, stImageSet& set,
                       int filter, int blendKind, uint32_t colorKey, std::weak_ptr<void> owner) {
  if (!DxGetAsyncLoad()) DxSetAsyncLoad(1);
  ReleaseImageSet(set);
  ApplyColorKey(colorKey);
  const int handle = AcquireImage(path);
  set.Handles = {handle};
  set.Filter = static_cast<uint8_t>(filter);
  set.BlendKind = blendKind;
  set.SourcesNotOwned = 1;
  set.OwnsHandles = 0;
  const uint32_t serial = ++set.LoadSerial;
  stImageSet* target = &set;
  auto release = [target, serial, owner = std::move(owner)](bool) {
    if (!owner.expired() && target->LoadSerial == serial) ReleaseImageSet(*target);
  };
  list.Add(InitGraphicRequest(handle, nullptr, release));
  return true;
}

bool LoadSheetImageSetAsync(Tarvo::Resource::AsyncLoadResourceList& list, const stSpriteSheetTable& table,
                            int index, int filter, int, uint32_t colorKey) {
  if (!DxGetAsyncLoad()) DxSetAsyncLoad(1);
  stImageSet* set = SetForLoad(index);
  if (!set) return true;
  ReleaseImageSet(index);
  for (const std::u16string& sheet : table.SheetFiles) {
    ApplyColorKey(colorKey);
    set->Sources.push_back(AcquireImage(sheet));
  }
  set->Handles.assign(table.Cells.size(), -1);
  set->CellTable = &table;
  set->Filter = static_cast<uint8_t>(filter);
  set->BlendKind = 7;
  set->SourcesNotOwned = 1;
  set->OwnsHandles = 1;
  const uint32_t serial = ++set->LoadSerial;
  for (size_t sheet = 0; sheet < set->Sources.size(); ++sheet) {
    auto cut = [index, serial, sheet](bool arrived) { CutSheetCells(index, serial, sheet, arrived); };
    list.Add(InitGraphicRequest(set->Sources[sheet], cut, ReleaseWhenCurrent(index, serial)));
  }
  return true;
}

bool LoadSheetImageSet(const stSpriteSheetTable& table, int index, int filter, int blendKind, uint32_t colorKey) {
  if (DxGetAsyncLoad()) DxSetAsyncLoad(0);
  stImageSet* set = SetForLoad(index);
  if (!set) return true;
  ReleaseImageSet(index);
  // The sheets bypass the graphic cache: the set owns them and deletes them with its cells.
  for (const std::u16string& sheet : table.SheetFiles) {
    ApplyColorKey(colorKey);
    set->Sources.push_back(LoadImageForCache(sheet));
  }
  set->Handles.assign(table.Cells.size(), -1);
  set->CellTable = &table;
  set->Filter = static_cast<uint8_t>(filter);
  set->BlendKind = blendKind;
  set->SourcesNotOwned = 0;
  set->OwnsHandles = 1;
  const uint32_t serial = ++set->LoadSerial;
  for (size_t sheet = 0; sheet < set->Sources.size(); ++sheet) {
    if (set->Sources[sheet] == -1) kit::LogAddUtf8("sheet image " + std::to_string(sheet) + " of image set " +
                                                   std::to_string(index) + " could not be loaded");
    CutSheetCells(index, serial, sheet, set->Sources[sheet] != -1);
  }
  return true;
}

void ReleaseImageSet(int index) {
  stImageSet* set = FindSet(index);
  if (set) ReleaseImageSet(*set);
}

void ReleaseImageSet(stImageSet& set) {
  if (!set.Handles.empty()) {
    if (set.OwnsHandles == 1) {
      // Cut cells and talk-layer images are not in the cache: those are deleted here.
      for (int handle : set.Handles)
        if (handle != -1 && !ReleaseGraphic(handle)) DxDeleteHandle(handle, 0);
    }
    if (set.SourcesNotOwned == 0) {
      for (int source : set.Sources)
        if (source != -1) DxDeleteHandle(source, 0);
    }
    set.Handles.clear();
  }
  set.Sources.clear();
  set.CellTable = nullptr;
}

void ResetImageSetState() {
  ReleaseAllImageSets();
  g_ImageSetCount = 0;
  g_TransparentColor = 0;
}

void ReleaseAllImageSets() {
  for (size_t i = 0; i < g_ImageSets.size(); ++i) ReleaseImageSet(static_cast<int>(i));
  g_ImageSets.clear();
  g_ImageSets.shrink_to_fit();
}

bool GetImageCellSize(int index, int* width, int* height, int cell) {
  const stImageSet* set = FindSet(index);
  if (!set || set->Handles.empty() || cell < 0) return false;
  if (set->CellTable) {
    if (static_cast<size_t>(cell) >= set->CellTable->Cells.size()) return false;
    *width = set->CellTable->Cells[static_cast<size_t>(cell)].FrameWidth;
    *height = set->CellTable->Cells[static_cast<size_t>(cell)].FrameHeight;
    return true;
  }
  if (static_cast<size_t>(cell) >= set->Handles.size()) return false;
  return DxGetImageSize(set->Handles[static_cast<size_t>(cell)], width, height) == 0;
}
