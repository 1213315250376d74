// The graphic cache and the load-request lists; see graphic_cache.h.
#include "engine/graphic_cache.h"

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>
#include <mutex>

#include "engine/async_loader.h"
#include "kit/dx_graphics.h"
#include "kit/load_wait.h"

namespace {

struct stGraphicCacheEntry {
  int Handle;
  std::u16string Path;  // exactly as the loader received it: no case folding, no separator change
  int RefCount;
  std::function<int(int)> Deleter;
};

struct ByPath {};
struct ByHandle {};

namespace bmi = boost::multi_index;
// Every failed path caches the handle -1, so the handle index cannot be unique.
using GraphicCache = bmi::multi_index_container<
    stGraphicCacheEntry,
    bmi::indexed_by<
        bmi::hashed_unique<bmi::tag<ByPath>, bmi::member<stGraphicCacheEntry, std::u16string, &stGraphicCacheEntry::Path>,
                           std::hash<std::u16string>>,
        bmi::hashed_non_unique<bmi::tag<ByHandle>, bmi::member<stGraphicCacheEntry, int, &stGraphicCacheEntry::Handle>>>>;

GraphicCache g_GraphicCache;
std::mutex g_GraphicCacheMutex;

}  // namespace

int AcquireGraphic(const std::function<int(const std::u16string&)>& loader,
                   const std::function<int(int)>& deleter, const std::u16string& path) {
  std::lock_guard<std::mutex> lock(g_GraphicCacheMutex);
  auto& byPath = g_GraphicCache.get<ByPath>();
  auto it = byPath.find(path);
  if (it != byPath.end()) {
    byPath.modify(it, [](stGraphicCacheEntry& e) { ++e.RefCount; });
    return it->Handle;
  }
  int handle = loader(path);
  g_GraphicCache.insert(stGraphicCacheEntry{handle, path, 1, deleter});
  return handle;
}

bool ReleaseGraphic(int handle) {
  // A failed load's -1 names no single entry (every failed path shares it), so failed paths stay cached.
  if (handle == -1) return false;
  std::lock_guard<std::mutex> lock(g_GraphicCacheMutex);
  auto& byHandle = g_GraphicCache.get<ByHandle>();
  auto it = byHandle.find(handle);
  if (it == byHandle.end()) return false;
  if (it->RefCount >= 2) {
    byHandle.modify(it, [](stGraphicCacheEntry& e) { --e.RefCount; });
    return true;
  }
  if (it->Deleter) it->Deleter(handle);
  byHandle.erase(it);
  return true;
}

bool IsCachedGraphic(int handle) {
  std::lock_guard<std::mutex> lock(g_GraphicCacheMutex);
  return handle != -1 && g_GraphicCache.get<ByHandle>().count(handle) != 0;
}

void ClearGraphicCache() {
  std::lock_guard<std::mutex> lock(g_GraphicCacheMutex);
  g_GraphicCache.clear();
}

stLoadRequest::stLoadRequest(stLoadRequest&& other) noexcept { *this = std::move(other); }

stLoadRequest& stLoadRequest::operator=(stLoadRequest&& other) noexcept {
  if (this == &other) return *this;
  Kind = other.Kind;
  Handle = other.Handle;
  Sound = other.Sound;
  other.Sound = nullptr;
  Loader = std::move(other.Loader);
  OnComplete = std::move(other.OnComplete);
  Finished = other.Finished;
  OnRelease = std::move(other.OnRelease);
  Success = other.Success;
  return *this;
}

void stLoadRequest::Release() {
  // Told before anything is freed, so the callback still sees a valid handle.
  if (OnRelease) OnRelease(Success);
  switch (Kind) {
    case kRequestGraphic:
      ReleaseGraphic(Handle);
      Handle = -1;
      break;
    case kRequestSound:
      if (Sound) DeleteRequestSound(Sound);
      Sound = nullptr;
      break;
    case kRequestLoader:
      Loader.reset();
      break;
    default:
      break;
  }
  OnComplete = nullptr;
  OnRelease = nullptr;
  Finished = false;
}

namespace {

stLoadRequest MakeRequest(int kind, stLoadRequest::Callback onComplete, stLoadRequest::Callback onRelease) {
  stLoadRequest request;
  request.Kind = kind;
  request.OnComplete = std::move(onComplete);
  request.OnRelease = std::move(onRelease);
  return request;
}

// 1 loading, 0 ready, -1 failed; a kind the list does not know counts as loading for ever.
int RequestLoadState(const stLoadRequest& request) {
  switch (request.Kind) {
    case kRequestGraphic: return DxGetAsyncLoadState(request.Handle);
    case kRequestSound: return request.Sound ? CheckSoundRequestLoad(request.Sound) : -1;
    case kRequestLoader: return request.Loader ? request.Loader->GetStatus() : -1;
    default: return 1;
  }
}

}  // namespace

stLoadRequest InitGraphicRequest(int handle, stLoadRequest::Callback onComplete, stLoadRequest::Callback onRelease) {
  stLoadRequest request = MakeRequest(kRequestGraphic, std::move(onComplete), std::move(onRelease));
  request.Handle = handle;
  return request;
}

stLoadRequest InitSoundRequest(SoundPlayer::ISound* sound, stLoadRequest::Callback onComplete,
                               stLoadRequest::Callback onRelease) {
  stLoadRequest request = MakeRequest(kRequestSound, std::move(onComplete), std::move(onRelease));
  request.Sound = sound;
  return request;
}

stLoadRequest InitLoaderRequest(std::shared_ptr<Tarvo::Resource::IAsyncLoader> loader,
                                stLoadRequest::Callback onComplete, stLoadRequest::Callback onRelease) {
  stLoadRequest request = MakeRequest(kRequestLoader, std::move(onComplete), std::move(onRelease));
  request.Loader = std::move(loader);
  return request;
}

namespace Tarvo::Resource {

bool AsyncLoadResourceList::IsAllLoaded() {
  // By index: an on-complete callback may add requests to this very list.
  for (size_t i = 0; i < requests_.size(); ++i) {
    if (requests_[i].Finished) continue;
    int state = RequestLoadState(requests_[i]);
    if (state == 1) return false;
    requests_[i].Success = state == 0;
    requests_[i].Finished = true;
    stLoadRequest::Callback onComplete = requests_[i].OnComplete;
    if (onComplete) onComplete(state == 0);
  }
  return true;
}

bool AsyncLoadResourceList::LoadAllNow() {
  // By index, copying what a request needs first: a loader's last step may add requests to this list.
  for (size_t i = 0; i < requests_.size(); ++i) {
    if (requests_[i].Finished) continue;
    const int kind = requests_[i].Kind;
    const int handle = requests_[i].Handle;
    std::shared_ptr<IAsyncLoader> loader = requests_[i].Loader;
    if (kind == kRequestGraphic) kit::FinishLoadNow(handle);
    else if (kind == kRequestLoader && loader) loader->RunToEnd();
  }
  return IsAllLoaded();
}

void AsyncLoadResourceList::Finish() {
  // The integer 0, as the list's contract says (graphic_cache.h): a caller's mistake, with nothing released.
  if (!IsAllLoaded()) throw 0;
  Abandon();
}

void AsyncLoadResourceList::Abandon() {
  std::vector<stLoadRequest> requests;
  requests.swap(requests_);
  for (stLoadRequest& request : requests) request.Release();
}

}  // namespace Tarvo::Resource
