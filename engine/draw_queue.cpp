// The sprite draw queue.
#include "engine/draw_queue.h"

std::vector<stDrawCommand> g_DrawQueue;

// Nothing is queued yet, so nothing is drawn.
void SortDrawQueue() {}
void ExecuteDrawCommand(const stDrawCommand&) {}
