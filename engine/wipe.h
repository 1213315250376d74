// The screen wipe.
#pragma once

// Queues the wipe on top of every other sprite.
void DrawTransition();
