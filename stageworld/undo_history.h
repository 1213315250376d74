// The undo history: after every move a snapshot of the values moves change (every stage object, every hit
// box, the onigiri count and the tool-slot flags) is stored at step g_UndoStepCounter; an undo goes back
// one step and rebuilds the occupancy grid from it.
#pragma once

// Records the next step. A step past the last of the 500 drops the oldest one, so undo keeps working.
void RecordUndoStep();
// Releases any held piece, goes back one step (step 0 is restored again) and ends in the edit sub-state.
// Does nothing before the first step of an attempt.
void UndoStep();
