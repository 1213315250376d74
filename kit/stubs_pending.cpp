// Temporary kit entry points that do nothing; replaced by the window, drawing, clock, text and log code.
#include <chrono>
#include <thread>

#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/dx_text.h"
#include "kit/dx_time.h"

int DxInit() { return 0; }
void DxShutdown() {}
int DxIsInitialised() { return 1; }
int DxProcessMessages() { return 0; }
int ChangeWindowMode(int) { return 0; }
int DxSetWindowTitle(const char16_t*) { return 0; }
int DxSetRunInBackground(int) { return 0; }
int DxShowMouseCursor(int) { return 0; }
int DxSetScreenMode(int, int, int, int) { return 0; }
void DxGetScreenSize(int* w, int* h) { *w = 1920; *h = 1080; }
int DxSetFullScreenResolutionMode(int) { return 0; }
int DxSetScreenScaleFilter(int, int) { return 0; }
int DxSelectGraphicsApi(int) { return 0; }
int DxSetVSync(int) { return 0; }
int DxSetResetOnModeChange(int) { return 0; }
int DxResetDrawArea() { return 0; }
int DxSetImageLoadOption(int) { return 0; }
int DxSetDepthTest(int) { return 0; }
int DxSetDepthWrite(int) { return 0; }
void DxGetDesktopSize(int* w, int* h) { *w = 1920; *h = 1080; }
int DxSetDrawTarget(int) { return 0; }
int DxSetClearColor(int, int, int, int) { return 0; }
int DxClearDrawTarget(const void*) { return 0; }
int DxFlipScreen() { return 0; }
int DxSetBlendMode(int, int) { return 0; }
int DxSetDrawBrightness(int, int, int) { return 0; }
int DxSetDrawFilter(int) { return 0; }
int DxSetDrawDepth(float) { return 0; }
int DxDrawImageQuad(float, float, float, float, float, float, float, float, int, int) { return 0; }
int DxDrawImageCircleGauge(int, int, double, int, double, double) { return 0; }
int DxDrawBox(int, int, int, int, uint32_t, int) { return 0; }
int DxCreateSubImage(int, int, int, int, int) { return -1; }
int DxCreateRenderTarget(int, int, int) { return -1; }
int DxLoadImageFile(const char16_t*, int) { return -1; }
int DxSetTransparentColor(uint32_t) { return 0; }
int DxGetTickMs() {
  using namespace std::chrono;
  return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() & 0x7FFFFFFF);
}
int64_t DxGetTimeUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}
void DxWaitMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
int DxConvertCodePage(int, const void*, int, void*, size_t) { return -1; }
int DxFormatString(char16_t* dst, size_t capacity, const char16_t*, ...) {
  if (capacity) dst[0] = 0;
  return 0;
}
size_t DxCopyStringN(char16_t* dst, size_t capacity, const char16_t* src) {
  if (!capacity) return 0;
  size_t i = 0;
  for (; src && src[i] && i + 1 < capacity; ++i) dst[i] = src[i];
  dst[i] = 0;
  return i;
}
int DxSetLogEnabled(int) { return 0; }
int DxSetLogFolder(const char16_t*) { return 0; }
void DxLogAdd(const char16_t*) {}
void DxLogAddUtf8(const std::string&) {}

#include "kit/internal/subsystems.h"

namespace kit::detail {
bool IsHeadless() { return true; }
void StartInput() {}
void StopInput() {}
void AddEventHandler(std::function<void(const SDL_Event&)>) {}
}  // namespace kit::detail

#include "kit/internal/image_store.h"

namespace kit::detail {
namespace {
struct StubImage : HandleObject {
  StubImage() : HandleObject(HandleKind::Image) {}
  int width = 0, height = 0;
};
}  // namespace
std::shared_ptr<HandleObject> NewImageObject() { return std::make_shared<StubImage>(); }
bool UploadImagePixels(HandleObject& image, const DecodedImage& pixels) {
  auto& stub = static_cast<StubImage&>(image);
  stub.width = pixels.width;
  stub.height = pixels.height;
  return pixels.width > 0 && pixels.height > 0;
}
int CreateImageFromPixels(const DecodedImage& pixels) {
  auto object = NewImageObject();
  if (!UploadImagePixels(*object, pixels)) return -1;
  return AddHandle(object);
}
}  // namespace kit::detail

int DxGetImageSize(int image, int* width, int* height) {
  auto stub = kit::detail::FindHandleAs<kit::detail::StubImage>(image, kit::detail::HandleKind::Image);
  if (!stub || stub->LoadState() != 0) return -1;
  *width = stub->width;
  *height = stub->height;
  return 0;
}
