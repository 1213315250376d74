// The frame pump's list of step loaders; the loaders themselves are templates in async_loader.h.
#include "engine/async_loader.h"

std::vector<std::shared_ptr<Tarvo::Resource::IAsyncLoader>> g_AsyncLoaders;

void UpdateAsyncLoaders() {
  // By index: a finishing loader's callback may append new loaders, which are visited in this pass too.
  for (size_t i = 0; i < g_AsyncLoaders.size();) {
    std::shared_ptr<Tarvo::Resource::IAsyncLoader> loader = g_AsyncLoaders[i];
    loader->Update();
    if (loader->GetStatus() == 1)
      ++i;
    else
      g_AsyncLoaders.erase(g_AsyncLoaders.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void ResetAsyncLoaders() { g_AsyncLoaders.clear(); }
