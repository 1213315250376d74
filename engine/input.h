// Input devices read once per frame inside the pump, and the per-frame sampling the scenes read.
#pragma once

#include <cstdint>

// Set while input must be ignored; the background-task poll clears it every frame.
extern uint8_t g_InputDisabled;

void InitInput();
void UpdateInput();
void SampleInput();
