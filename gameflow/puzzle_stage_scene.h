// The puzzle-stage scene (scene 5): its per-frame update, the side-panel buttons and the draw.
#pragma once

// Side-panel buttons, by HoveredButton index.
enum eSidePanelButton : int { kButtonStart, kButtonUndo, kButtonRestart, kButtonStageSelect, kButtonOptions, kButtonCount };

void UpdatePuzzleStageScene();
// Queues the stage's images and sounds in the background; scenes call it before handing over to the stage.
void LoadStageResources();

// The side-panel pass of the edit and running sub-states: hover, tooltip timing, the buttons' actions and
// the cursor sound.
void UpdateSidePanel();
// The tooltip text of a side-panel button; null for an index outside the buttons.
const char16_t* SidePanelTooltip(int button);
// The scene's sprites into the queue (the draw between the clear and the sort).
void QueuePuzzleStageScene();
// The scene's draw; runs every frame after the update and advances the panel fade and the tooltip.
void DrawPuzzleStageScene();

// Prepares the options overlay when the options button opens it; the overlay itself (UpdateOptionsOverlay)
// is updated and drawn inside the draw.
void OpenOptionsOverlay();
