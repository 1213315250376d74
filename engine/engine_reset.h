// The engine's globals kept outside a record, all back to their start values in one call: the frame pump,
// input, the draw queue, the image sets, the file mounts, the version check and the text encodings.
#pragma once

// The program's first step; harnesses, tools, benchmarks and fuzz targets that run engine code without the
// program's start-up call it first. Makes no kit call, so it may run before the kit starts.
void ResetEngineGlobals();
