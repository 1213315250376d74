// The kit's asynchronous-load switch, load states and handle deletion, shared by every kind of handle.
#include "kit/dx_graphics.h"
#include "kit/internal/async_jobs.h"
#include "kit/internal/handle_table.h"
#include "kit/load_wait.h"

int DxSetAsyncLoad(int on) {
  kit::detail::SetAsyncLoadEnabled(on != 0);
  return 0;
}

int DxGetAsyncLoad() { return kit::detail::AsyncLoadEnabled() ? 1 : 0; }

int DxGetAsyncLoadState(int handle) {
  std::shared_ptr<kit::detail::HandleObject> object = kit::detail::FindAnyHandle(handle);
  return object ? object->LoadState() : -1;
}

int DxDeleteHandle(int handle, int) { return kit::detail::RemoveHandle(handle) ? 0 : -1; }

int kit::FinishLoadNow(int handle) {
  kit::detail::FinishOneLoad(handle);
  return DxGetAsyncLoadState(handle);
}
