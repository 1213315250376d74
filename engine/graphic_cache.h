// The graphic cache, which shares one kit image handle among every user of a path, and the load-request
// lists through which a scene waits for its background loads (images, sounds, step loaders), runs a
// callback as each arrives and finally gives everything back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SoundPlayer {
class ISound;
}
namespace Tarvo::Resource {
class IAsyncLoader;
}

// The load state of a sound (1 loading, 0 ready, -1 failed) and its deletion, for sound requests. They are
// defined beside the sound players, where the sound type is complete.
int CheckSoundRequestLoad(SoundPlayer::ISound* sound);
void DeleteRequestSound(SoundPlayer::ISound* sound);

// Returns the handle cached for path, or loads it with loader and caches it (a failed load's -1 too).
// The loader runs under the cache mutex. Each call takes one reference.
int AcquireGraphic(const std::function<int(const std::u16string&)>& loader,
                   const std::function<int(int)>& deleter, const std::u16string& path);
// Gives one reference back; the last one calls the deleter. False when the cache does not hold the handle.
bool ReleaseGraphic(int handle);
// True when the cache holds the handle (cut cells and talk-layer images are not cached).
bool IsCachedGraphic(int handle);
// Forgets every entry without calling deleters, as the process exit does.
void ClearGraphicCache();

enum eLoadRequestKind : int { kRequestGraphic = 1, kRequestSound = 2, kRequestLoader = 3 };

struct stLoadRequest {
  using Callback = std::function<void(bool success)>;

  int Kind = kRequestGraphic;
  int Handle = -1;
  SoundPlayer::ISound* Sound = nullptr;  // owned by the request
  std::shared_ptr<Tarvo::Resource::IAsyncLoader> Loader;
  Callback OnComplete;
  bool Finished = false;
  Callback OnRelease;
  bool Success = false;

  stLoadRequest() = default;
  stLoadRequest(stLoadRequest&& other) noexcept;
  stLoadRequest& operator=(stLoadRequest&& other) noexcept;
  // One owner for the sound, so requests move and never copy.
  stLoadRequest(const stLoadRequest&) = delete;
  stLoadRequest& operator=(const stLoadRequest&) = delete;

  // Tells the on-release callback the outcome, then gives the resource back.
  void Release();
};

stLoadRequest InitGraphicRequest(int handle, stLoadRequest::Callback onComplete, stLoadRequest::Callback onRelease);
stLoadRequest InitSoundRequest(SoundPlayer::ISound* sound, stLoadRequest::Callback onComplete,
                               stLoadRequest::Callback onRelease);
stLoadRequest InitLoaderRequest(std::shared_ptr<Tarvo::Resource::IAsyncLoader> loader,
                                stLoadRequest::Callback onComplete, stLoadRequest::Callback onRelease);

namespace Tarvo::Resource {

// A scene's pending loads. Main thread only. Destroying a list drops its records without giving their
// resources back; Finish is the way to give them back.
class AsyncLoadResourceList {
 public:
  void Add(stLoadRequest request) { requests_.push_back(std::move(request)); }
  size_t Size() const { return requests_.size(); }
  const stLoadRequest& At(size_t index) const { return requests_[index]; }

  // Polls the requests in order, stopping at the first that is still loading; runs each request's
  // on-complete callback once, as it arrives. True when every request has arrived.
  bool IsAllLoaded();
  // The same, after finishing every image and step loader of the list at once on this thread rather than
  // over the coming frames (a sound still loading is left to the frame pump). For a caller that is about
  // to show what the list loads and must not show it half-loaded.
  bool LoadAllNow();
  // Gives every request back and empties the list. Throws the integer 0, changing nothing, while any
  // request is still loading.
  void Finish();
  // Gives every request back whether or not it has arrived (deleting a loading image waits for its
  // worker): for a shutdown that cannot wait any longer.
  void Abandon();

 private:
  std::vector<stLoadRequest> requests_;
};

}  // namespace Tarvo::Resource
