// The sprite draw queue: sprites queued by the scenes, sorted by priority and executed through the kit.
#pragma once

#include <vector>

struct stDrawCommand {};

extern std::vector<stDrawCommand> g_DrawQueue;

void SortDrawQueue();
void ExecuteDrawCommand(const stDrawCommand& command);
