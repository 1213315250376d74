// The mouse pointer the title, stage select and puzzle stage draw: one sprite of the object sheet at the
// virtual mouse.
#pragma once

// Queues the pointer with its corner 3 pixels up and left of the virtual mouse, at priority 32767.
void DrawMousePointer();
