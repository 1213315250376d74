// The handle and loading seams of kit/testing/handles.h over the kit's handle table and loading pool.
#include "kit/testing/handles.h"

#include <memory>

#include "kit/internal/async_jobs.h"
#include "kit/internal/handle_table.h"

namespace kit::testing {
namespace {

// Maps the test kinds onto the kit's own. File, and any value outside the enum, become File.
detail::HandleKind KitKind(HandleKind kind) {
  switch (kind) {
    case HandleKind::Image: return detail::HandleKind::Image;
    case HandleKind::Sound: return detail::HandleKind::Sound;
    case HandleKind::File: break;
  }
  return detail::HandleKind::File;
}

}  // namespace

int LiveHandles(HandleKind kind) { return detail::CountHandles(KitKind(kind)); }

// The raw pointer of the table's shared object serves as identity. An empty result from
// FindAnyHandle gives null.
const void* HandleIdentity(int handle) { return detail::FindAnyHandle(handle).get(); }

const void* HandleIdentity(int handle, HandleKind kind) { return detail::FindHandle(handle, KitKind(kind)).get(); }

// Shares ownership with the handle table, so the object outlives RemoveHandle until this pointer
// is released.
std::shared_ptr<const void> HoldHandleObject(int handle) { return detail::FindAnyHandle(handle); }

// The object carries only its kind and the test's load state. The table keeps it alive until
// RemoveTestHandle.
int AddTestHandle(HandleKind kind, int loadState) {
  auto object = std::make_shared<detail::HandleObject>(KitKind(kind));
  object->SetLoadState(loadState);
  return detail::AddHandle(std::move(object));
}

void SetTestHandleState(int handle, int loadState) {
  // A handle that is not live is ignored.
  if (auto object = detail::FindAnyHandle(handle)) object->SetLoadState(loadState);
}

bool RemoveTestHandle(int handle) { return detail::RemoveHandle(handle); }

void FinishPendingLoads() { detail::DrainLoads(); }

bool WaitForLoadingThreadsIdle(int timeoutMs) { return detail::WaitForWorkersIdle(timeoutMs); }

void RunFinishedLoads() { detail::PumpLoadCompletions(); }

void StopLoadWorkers() { detail::StopLoadWorkers(); }

}  // namespace kit::testing
