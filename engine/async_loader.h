// Per-frame step loaders over file handles, advanced by the frame pump.
#pragma once

// The pump's pass: each loader steps once; finished ones leave the list.
void UpdateAsyncLoaders();
