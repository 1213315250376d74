// Per-frame step loaders.
#include "engine/async_loader.h"

// No step loader exists yet.
void UpdateAsyncLoaders() {}
