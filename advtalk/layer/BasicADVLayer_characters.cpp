// BasicADVLayer's character registration (the settings reader's pictures made into the layer's, their images
// loaded), character objects, backgrounds and images, and the image cache they share. Images are cached by the
// file their resolved path (ResolveScriptPath) opens, and live until ReleaseImages; the cache counts the bytes
// it holds (decoded pixels and keys) and refuses what would take it past its cap. What a script's call reads
// from files is charged to its run (ScriptHost::ChargeRead).
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "advtalk/layer/ICharaGraphicData.h"
#include "advtalk/layer/chara_setting.h"
#include "advtalk/script/lua_binder.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// What an entry holds besides its path: the map's node and the image record.
constexpr size_t kImageEntryBytes = sizeof(stImageSet) + 64;

size_t EntryBytes(const std::u16string& key) { return key.size() * sizeof(char16_t) + kImageEntryBytes; }

// Decoded bytes of a loaded image: 4 a pixel, as the kit holds them.
size_t PixelBytes(const stImageSet& image) {
  size_t bytes = 0;
  for (int handle : image.Handles) {
    int width = 0, height = 0;
    if (DxGetImageSize(handle, &width, &height) == 0 && width > 0 && height > 0) {
      bytes += size_t(width) * size_t(height) * 4;
    }
  }
  return bytes;
}

[[noreturn]] void RefuseImage(const std::string& slashed, size_t bytes, size_t cap) {
  throw LuaMessageError("the talk image %s (%zu bytes) would take the image cache past its cap of %zu bytes",
                        slashed.c_str(), bytes, cap);
}

void LogRefusal(const std::string& slashed, size_t bytes, size_t cap) {
  kit::LogAddUtf8("The talk image " + slashed + " (" + std::to_string(bytes) +
                  " bytes) would take the image cache past its cap of " + std::to_string(cap) +
                  " bytes; it is cached as empty.");
}

// reason: why the file did not open, empty when the kit has logged it.
void LogNotLoaded(const std::string& slashed, const std::string& reason) {
  kit::LogAddUtf8("The talk image " + slashed + " did not load" + (reason.empty() ? "" : ": the file " + reason) +
                  "; it is cached as empty.");
}

float F(int64_t value) { return static_cast<float>(value); }

// A body and its face, grouped at the anchor minus the body's foot point.
DrawObjectPtr NewFormatObject(const stNewFormatCharaGraphicData& data, int64_t k, const CADVPoint& anchor,
                              bool mirror) {
  if (data.SideFaceNum <= 0) return MakeNullDrawObject();
  auto group = MakeMultiDrawObject(
      CADVPoint(anchor.x - F(data.CenterX), anchor.y - F(int64_t{data.HeightSpace} + data.Height)));
  group->AddChild(MakeImageDrawObject(CADVPoint(0, 0), data.BodyImage, CADVRect(0, 0, F(data.Width), F(data.Height)),
                                      kOpaqueWhite, mirror));
  const int64_t fx = mirror ? int64_t{data.Width} - data.FaceWidth - data.FaceX : data.FaceX;
  const CADVRect source(F((int64_t{data.FaceWidth} + 1) * (k % data.SideFaceNum) + 1),
                        F((int64_t{data.FaceHeight} + 1) * (k / data.SideFaceNum) + 1), F(data.FaceWidth),
                        F(data.FaceHeight));
  group->AddChild(MakeImageDrawObject(CADVPoint(F(fx), F(data.FaceY)), data.FaceImage, source, kOpaqueWhite, mirror));
  return group;
}

// A whole-character cell. The anchor follows the position (right-hand positions measure from the right).
DrawObjectPtr OldFormatObject(const stOldFormatCharaGraphicData& data, int64_t k, int position,
                              const CADVPoint& anchor, bool mirror) {
  if (data.SideFaceNum <= 0) return MakeNullDrawObject();
  const int64_t a = position <= 1 ? data.CenterX : int64_t{data.Width} - data.CenterX;
  const CADVRect source(F(int64_t{data.Width} * (k % data.SideFaceNum)),
                        F(int64_t{data.Height} * (k / data.SideFaceNum)), F(data.Width), F(data.Height));
  return MakeImageDrawObject(CADVPoint(anchor.x - F(a), anchor.y - F(data.Height)), data.Image, source,
                             kOpaqueWhite, mirror);
}

// The fields both formats share: the picture's cell size, layout and anchor, and its faces.
template <class Record>
void FillSharedFields(Record& record, const CharaPicture& p, int32_t start) {
  record.Width = p.width;
  record.Height = p.height;
  record.SideFaceNum = p.sideFaceNum;
  record.CenterX = p.centerX;
  record.FaceNum = p.faceNum;
  record.FaceStartNum = start;
}

std::shared_ptr<ICharaGraphicData> NewFormatRecord(BasicADVLayer& layer, const CharaPicture& p, int32_t start,
                                                   const std::string& base) {
  auto record = MakePooled<stNewFormatCharaGraphicData>();
  record->BodyImage = static_cast<stImageSet*>(layer.CreateDeferredImage(base + "_template." + p.ext));
  FillSharedFields(*record, p, start);
  record->FaceImage = static_cast<stImageSet*>(layer.CreateDeferredImage(base + "_face." + p.ext));
  record->FaceX = p.faceX;
  record->FaceY = p.faceY;
  record->FaceWidth = p.faceWidth;
  record->FaceHeight = p.faceHeight;
  record->HeightSpace = p.heightSpace;
  return record;
}

std::shared_ptr<ICharaGraphicData> OldFormatRecord(BasicADVLayer& layer, const CharaPicture& p, int32_t start,
                                                   const std::string& base) {
  auto record = MakePooled<stOldFormatCharaGraphicData>();
  record->Image = static_cast<stImageSet*>(layer.CreateDeferredImage(base + "." + p.ext));
  FillSharedFields(*record, p, start);
  return record;
}

}  // namespace

void BasicADVLayer::regChara(std::string_view name, std::string_view folder, std::string_view displayName) {
  LoadCharaSetting(name, folder, displayName);
}

void BasicADVLayer::ParseTalkNode(const CharaSettingDocument& document, int32_t format, CharaSettingBuild& build) {
  for (const CharaPicture& p : document.pictures) {
    if (p.name && build.taken.count(*p.name)) continue;
    const std::string picture = p.name ? *p.name : "(no name)";
    const int64_t start = p.faceStart ? *p.faceStart : build.faceCounter;
    std::string problem = p.problem;
    if (problem.empty() && (start < -kMaxCharaFaceStart || start > kMaxCharaFaceStart)) {
      problem = SettingOutOfRange("the running face number", start, -kMaxCharaFaceStart, kMaxCharaFaceStart);
    }
    if (!problem.empty()) {
      kit::LogAddUtf8(build.file + ", picture " + picture + ": " + problem + "; the rest of the file is ignored.");
      return;
    }
    const std::string base = build.folder + *p.name;
    const auto start32 = static_cast<int32_t>(start);
    build.info.images.push_back(format == kCharaFormatNew ? NewFormatRecord(*this, p, start32, base)
                                                          : OldFormatRecord(*this, p, start32, base));
    build.info.formats.push_back(format);
    build.taken.insert(*p.name);
    build.faceCounter = start + p.faceNum;
  }
}

void BasicADVLayer::LoadCharaSetting(std::string_view name, std::string_view folder, std::string_view displayName) {
  CharaSettingBuild build;
  build.folder = ResolveScriptPath("the character path", folder);
  if (!build.folder.empty()) build.folder += '/';
  // Before any lookup (each open of a path no file could have took milliseconds); the longest path built from
  // the folder is its old settings file's.
  CheckScriptPath("the character path", build.folder + "old_setting.xml");
  build.info.name = name;
  build.info.displayName = "<tume>" + std::string(displayName) + "</tume>";
  const std::string who = "The character " + build.info.name;
  try {
    bool opened = false;
    for (const auto& [file, format] : {std::pair{"setting.xml", kCharaFormatNew}, {"old_setting.xml", kCharaFormatOld}}) {
      build.file = build.folder + file;
      size_t bytesRead = 0;
      const std::optional<CharaSettingDocument> document = ReadCharaSettingFile(build.file, format, &bytesRead);
      host_.ChargeRead(bytesRead);
      if (!document) continue;
      opened = true;
      if (document->refused) {
        kit::LogAddUtf8(who + " is not registered: " + build.file + " is refused, " + document->error + ".");
        return;
      }
      ParseTalkNode(*document, format, build);
    }
    if (!opened) throw std::runtime_error("Failed to open input file.");
    StoreCharaInfo(build.info);
  } catch (const std::exception& e) {
    kit::LogAddUtf8(who + " is not registered (" + build.folder + "setting.xml, old_setting.xml): " + e.what());
  }
}

void BasicADVLayer::drawBG(int index) {
  if (control_.skipToEnd || !drawLayer_) return;
  drawLayer_->ShowBackground(index);
}

DrawObjectPtr BasicADVLayer::drawImage(int priority, std::string_view path, const CADVPoint& position,
                                       const CADVRect& source, bool mirror) {
  // While skipping, an unlisted object without an image: it draws nothing, yet takes every image call a
  // script goes on to make.
  if (control_.skipToEnd) return MakeImageDrawObject(position, nullptr, source, kOpaqueWhite, mirror);
  // A script adding objects it never deletes would grow the list, and each add's search of it, for ever.
  if (drawList_->Size() >= kMaxDrawImageObjects) {
    throw LuaMessageError("drawImage refused: the talk already shows %zu objects, its most", drawList_->Size());
  }
  auto object = MakeImageDrawObject(position, static_cast<stImageSet*>(CreateImage(path)), source, kOpaqueWhite,
                                    mirror);
  drawList_->Add(priority, object);
  return object;
}

bool BasicADVLayer::CacheKey(std::string_view path, ImagePath& image) {
  // Resolved before anything is looked up: a path out of the data would reach any file of the machine.
  image.slashed = ResolveScriptPath("the image path", path);
  Utf8ToWide(image.slashed, image.wide);
  if (image.wide.empty() && !image.slashed.empty()) {
    kit::LogAddUtf8("The image path " + image.slashed + " is not UTF-8; no image is loaded.");
    return false;
  }
  // Keyed by the file found, not by the spelling: the file layer matches names ignoring case and finds a path
  // through the data folder's own name from the game folder, so each spelling would be an entry, a read and a
  // decode of its own. The misses of one name, whatever its case, share one empty entry.
  image.key = ReadFileIdentity(image.wide.c_str());
  if (image.key.empty()) {
    image.key = u"missing " + image.wide;
    std::transform(image.key.begin(), image.key.end(), image.key.begin(), AsciiLower);
  }
  return true;
}

std::pair<std::unordered_map<std::u16string, stImageSet*>::iterator, bool> BasicADVLayer::EmplaceImage(
    const ImagePath& image) {
  const auto found = imageCache_.find(image.key);
  if (found != imageCache_.end()) return {found, false};
  const size_t bytes = EntryBytes(image.key);
  if (!ImageCacheHasRoom(bytes)) RefuseImage(image.slashed, bytes, imageCacheCap_);
  auto placed = imageCache_.emplace(image.key, nullptr);
  imageCacheBytes_ += bytes;
  return placed;
}

stImageSet* BasicADVLayer::LoadCountedImage(const ImagePath& image, size_t& refusedBytes) {
  refusedBytes = 0;
  const std::string& slashed = image.slashed;
  const auto refuse = [&](size_t bytes) -> stImageSet* {
    LogRefusal(slashed, bytes, imageCacheCap_);
    refusedBytes = bytes;
    return nullptr;
  };
  IDrawPhysicalLayer* drawLayer = drawList_->GetDrawLayer().get();
  int width = 0, height = 0;
  std::string reason;
  kit::ImageFileBytes read;
  const int header = drawLayer->ReadImageSize(image.wide.c_str(), &width, &height, &reason, &read);
  host_.ChargeRead(read.header);
  // The load would fail the same way: one open, and one log line for a FIFO or folder there.
  if (header < 0) return LogNotLoaded(slashed, reason), nullptr;
  // Any other file would be read whole (64 MiB at most) only for its decode to fail.
  if (header > 0) return LogNotLoaded(slashed, "is no PNG or TGA the game reads, by its header"), nullptr;
  // Weighed before the decode: decoding a picture only to refuse it lets a script asking in a loop hold one
  // frame for minutes.
  const size_t headerBytes = size_t(width) * size_t(height) * 4;
  if (!ImageCacheHasRoom(headerBytes)) return refuse(headerBytes);
  // Charged before the load reads the file: a read past the budget is never made.
  host_.ChargeRead(static_cast<uint64_t>(std::max<int64_t>(read.file, 0)));
  stImageSet* loaded = drawLayer->LoadImage(image.wide.c_str());
  if (!loaded) return LogNotLoaded(slashed, {}), nullptr;
  const size_t bytes = PixelBytes(*loaded);
  if (!ImageCacheHasRoom(bytes)) {
    drawLayer->ReleaseImage(loaded);
    return refuse(bytes);
  }
  imageCacheBytes_ += bytes;
  return loaded;
}

void* BasicADVLayer::CreateImage(std::string_view path) {
  ImagePath image;
  if (!CacheKey(path, image)) return nullptr;
  auto [entry, inserted] = EmplaceImage(image);
  size_t refused = 0;
  if (inserted) {
    try {
      entry->second = LoadCountedImage(image, refused);
    } catch (...) {
      // The charge for its reads ended the run inside the load: the entry goes, so the picture is read when
      // next asked rather than staying empty.
      imageCache_.erase(entry);
      imageCacheBytes_ -= EntryBytes(image.key);
      throw;
    }
  } else {
    const auto waiting = [&image](const ImagePath& deferred) { return deferred.key == image.key; };
    if (std::any_of(deferredImages_.begin(), deferredImages_.end(), waiting)) {
      // Still deferred should the charge for its reads end the run inside the load.
      refused = LoadDeferredImage(image, *entry->second);
      std::erase_if(deferredImages_, waiting);
    }
  }
  // The refused entry stays, empty, so a script asking again in a loop costs neither a read nor a decode;
  // only the first asking hears of the refusal.
  if (refused) RefuseImage(image.slashed, refused, imageCacheCap_);
  return entry->second;
}

void* BasicADVLayer::CreateDeferredImage(std::string_view path) {
  if (talkRequested_) return CreateImage(path);
  ImagePath image;
  if (!CacheKey(path, image)) return nullptr;
  auto [entry, inserted] = EmplaceImage(image);
  if (!inserted) return entry->second;
  entry->second = new stImageSet;
  InitImageSet(*entry->second);
  deferredImages_.push_back(std::move(image));
  return entry->second;
}

void BasicADVLayer::LoadDeferredImages() {
  talkRequested_ = true;
  if (deferredImages_.empty()) return;
  std::vector<ImagePath> waiting;
  waiting.swap(deferredImages_);
  for (const ImagePath& image : waiting) {
    const auto entry = imageCache_.find(image.key);
    if (entry != imageCache_.end() && entry->second) LoadDeferredImage(image, *entry->second);
  }
}

// The record keeps its address (objects hold it): the loaded image's content moves into it. A failed or
// refused load leaves it empty, drawing nothing, as a failed image does; it is not deferred any longer, so
// it is not read again.
size_t BasicADVLayer::LoadDeferredImage(const ImagePath& image, stImageSet& record) {
  size_t refused = 0;
  stImageSet* loaded = LoadCountedImage(image, refused);
  if (!loaded) return refused;
  record = *loaded;
  InitImageSet(*loaded);
  drawList_->GetDrawLayer()->ReleaseImage(loaded);
  return 0;
}

// Cached images live until the talk manager releases them.
void BasicADVLayer::ReleaseImage(void*) {}

void BasicADVLayer::createCache(std::string_view path) { CreateImage(path); }

void BasicADVLayer::ReleaseImages() {
  for (auto& [path, image] : imageCache_) {
    if (image) drawList_->GetDrawLayer()->ReleaseImage(image);
  }
  imageCache_.clear();
  imageCacheBytes_ = 0;
  deferredImages_.clear();
}

DrawObjectPtr BasicADVLayer::getCharDrawObjByPos(std::optional<int> position) {
  if (control_.skipToEnd) return MakeNullDrawObject();
  if (!position || !drawLayer_ || *position < 0 || static_cast<size_t>(*position) >= slots_.size()) return nullptr;
  return drawLayer_->GetCharaObject(*position);
}

DrawObjectPtr BasicADVLayer::CreateCharaObject(int position, const CADVPoint& anchor, bool mirror) {
  if (position < 0 || static_cast<size_t>(position) >= slots_.size() || !slots_[position].used) return nullptr;
  const stCharaSlot& slot = slots_[position];
  const stCharaInfo info = FindChara(slot.name);
  for (size_t i = 0; i < info.images.size() && i < info.formats.size(); ++i) {
    ICharaGraphicData& data = *info.images[i];
    const int64_t start = data.GetFaceStartNum();
    if (slot.face < start || slot.face >= start + data.GetFaceNum()) continue;
    const int64_t k = slot.face - start;
    if (info.formats[i] == kCharaFormatNew) {
      return NewFormatObject(static_cast<stNewFormatCharaGraphicData&>(data), k, anchor, mirror);
    }
    return OldFormatObject(static_cast<stOldFormatCharaGraphicData&>(data), k, position, anchor, mirror);
  }
  return MakeNullDrawObject();
}
