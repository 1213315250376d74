// The title's save-slot screen (sub-state 6): choose, copy and delete the three save slots with player 1's
// keys. Nothing in the game enters it.
#pragma once

// One frame of the screen's keys, and its falling sparkles.
void UpdateSaveSlotScreen();
// Queues the panel, the slot rows with their world plates and play times, and the buttons.
void DrawSaveSlotScreen();
// Moves the slot cursor by delta within slots 0..2, wrapping, and plays the cursor sound.
void MoveSaveSlotCursor(int delta);
// Clears a slot as deleting it does (lives 10, maximum HP 3, level 1, growth 10.0, next experience 10).
void DeleteSaveSlot(int slot);
