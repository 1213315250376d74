// DxLoadImageFile and the transparent colour. The file is read through the installed file hooks and
// decoded on a loading worker (or at once when asynchronous loading is off); the texture is made on the
// main thread when the load finishes, so the handle reports ready only once it can be drawn.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/internal/image_decode.h"
#include "kit/internal/async_jobs.h"
#include "kit/internal/decode_limits.h"
#include "kit/internal/hooked_file.h"
#include "kit/internal/image_store.h"
#include "kit/internal/memory_counters.h"
#include "kit/internal/paths.h"
#include "kit/internal/png_decode.h"
#include "kit/internal/tga_decode.h"

namespace {

// An image file above this size is refused before it is read.
constexpr size_t kMaxImageFileBytes = size_t(64) << 20;

// 0x00RRGGBB; black, as the game's own colour key starts.
std::atomic<uint32_t> transparentColor{0};

void LogLoadFailure(const std::u16string& path, const char* reason) {
  kit::LogAddUtf8("image " + kit::detail::Utf16ToUtf8(path) + " could not be loaded: " + reason);
}

// Pixels decoded on a worker until the main thread makes them a texture, counted as a CPU copy meanwhile.
struct PendingPixels {
  kit::detail::DecodedImage image;
  kit::detail::CountedBytes counted;
};

bool ReadAndDecode(const std::u16string& path, uint32_t key, kit::detail::DecodedImage& out) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!kit::detail::ReadWholeFile(path, bytes, kMaxImageFileBytes, &reason)) {
    // No reason: the open found a folder, FIFO or device there and has logged which; a line of ours would
    // follow it calling each of them a folder.
    if (!reason.empty()) LogLoadFailure(path, ("the file " + reason).c_str());
    return false;
  }
  if (!kit::detail::DecodeImageData(bytes.data(), bytes.size(), key, out)) {
    LogLoadFailure(path, "neither a readable PNG nor a supported TGA");
    return false;
  }
  return true;
}

}  // namespace

namespace kit::detail {

bool DecodeImageData(const uint8_t* data, size_t size, uint32_t colorKey, DecodedImage& out) {
  bool hasAlpha = false;
  // Qualified: the image record comes from kit::testing, whose decoders argument lookup would also find.
  bool ok = IsPngData(data, size) ? detail::DecodePng(data, size, out, &hasAlpha)
                                  : detail::DecodeTga(data, size, out, &hasAlpha);
  if (!ok || hasAlpha) return ok;
  const uint8_t r = (colorKey >> 16) & 0xFF, g = (colorKey >> 8) & 0xFF, b = colorKey & 0xFF;
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    uint8_t* p = out.rgba.data() + i;
    if (p[0] == r && p[1] == g && p[2] == b) p[3] = 0;
  }
  return true;
}

bool ReadImageHeaderSize(const uint8_t* data, size_t size, int* width, int* height) {
  if (IsPngData(data, size)) {
    uint32_t w = 0, h = 0;
    if (!detail::ReadPngSize(data, size, &w, &h) || !ImageSizeAllowed(w, h)) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
  }
  int w = 0, h = 0;
  if (!detail::ReadTgaSize(data, size, &w, &h) || !ImageSizeAllowed(w, h)) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace kit::detail

int kit::ReadImageFileSize(const char16_t* path, int* width, int* height, std::string* reason,
                           ImageFileBytes* bytes) {
  if (reason) reason->clear();
  if (bytes) *bytes = ImageFileBytes{};
  int error = 0;
  std::unique_ptr<kit::detail::HookedFile> file = path ? kit::detail::HookedFile::Open(path, &error) : nullptr;
  if (!file) {
    if (reason) *reason = path ? kit::detail::OpenFailureReason(error) : "cannot be opened";
    return -1;
  }
  uint8_t header[kit::detail::kImageHeaderBytes];
  const size_t got = file->Read(header, sizeof header);
  if (bytes) *bytes = ImageFileBytes{got, file->Size()};
  int w = 0, h = 0;
  if (!kit::detail::ReadImageHeaderSize(header, got, &w, &h)) return 1;
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

int DxLoadImageFile(const char16_t* path, int) {
  if (!path) return -1;
  std::shared_ptr<kit::detail::HandleObject> object = kit::detail::NewImageObject();
  auto pixels = std::make_shared<PendingPixels>();
  const bool async = kit::detail::AsyncLoadEnabled();
  const uint32_t key = transparentColor.load();
  auto work = [file = std::u16string(path), key, pixels] {
    if (!ReadAndDecode(file, key, pixels->image)) return false;
    pixels->counted =
        kit::detail::CountedBytes(kit::detail::TheMemoryCounters().decodedImageBytes, pixels->image.rgba.capacity());
    return true;
  };
  // The object outlives the job that holds this finish, so a plain pointer is safe here.
  auto finish = [image = object.get(), pixels] {
    bool ok = kit::detail::UploadImagePixels(*image, pixels->image);
    pixels->image = kit::detail::DecodedImage{};
    pixels->counted.Reset();
    return ok;
  };
  auto finishBytes = [pixels] { return pixels->image.rgba.size(); };
  int handle = kit::detail::SubmitLoad(object, work, finish, finishBytes);
  // A synchronous load that failed leaves no handle behind: the caller sees -1 at once.
  if (!async && object->LoadState() != 0) {
    kit::detail::RemoveHandle(handle);
    return -1;
  }
  return handle;
}

int DxSetTransparentColor(uint32_t color) {
  transparentColor.store(color & 0xFFFFFFu);
  return 0;
}
