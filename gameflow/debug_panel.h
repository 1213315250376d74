// The debug panel of the title and stage select (sub-state 9 of either).
#pragma once

void UpdateDebugPanel();
void DrawDebugPanel();
