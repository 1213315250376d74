// The stage background: the picture a background id names, loaded into fixed image slots while the puzzle
// stage loads, and its measured size.
#pragma once

// Id whose pictures are in the slots; the title sets it to 1 to force the next stage to reload.
extern int g_LoadedBackgroundId;
// Id last requested.
extern int g_BackgroundId;
// Size of the picture in slot 11, in pixels; 2048 each from a new id until the picture has been measured.
extern float g_BackgroundWidth;
extern float g_BackgroundHeight;

// Queues the pictures of a new id into the puzzle stage's image list (releasing the old ones), then
// measures slot 11. The same id again only measures, so a restart keeps its picture.
void LoadStageBackground(int id);

// Returns the background globals to their start values.
void ResetStageBackground();
