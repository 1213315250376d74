// Input devices and sampling.
#include "engine/input.h"

uint8_t g_InputDisabled = 0;

// No device is read yet.
void InitInput() {}
void UpdateInput() {}
void SampleInput() {}
