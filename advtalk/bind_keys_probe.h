// Test seam of the talk front end's placeholder key binding: how often the bindings were handed over.
#pragma once

// Calls of ADVManager::BindKeys since the program started.
int BindKeysCallCount();
