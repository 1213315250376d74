// Building a stage from its file and taking it down: hit boxes from the main map's chip layer, objects
// through the factory, the player start, bounds, background and chip set, the colour groups that start on;
// and the select map's markers.
#pragma once

// The stage size in pixels (60 per cell); right and bottom limits of a few movers.
extern int g_StageBoundX;
extern int g_StageBoundY;

// Builds the stage of g_CurrentWorld and g_CurrentStage. A file that cannot be read (or has no main map)
// builds nothing and keeps the bounds, background and chip set.
void LoadStage();
// Frees every hit box and stage object, kills the main effects, clears the grid, bullets and coins.
void TeardownStage();
// A hit box for a chip value (nothing for 0 or less) at a cell; marks its cell when it lies on the board.
void AddMapHitBox(int column, int row, int value);
// Fills the select-map list from "stage/0_<mapNo>.dsm"; a file that cannot be read leaves it empty.
void LoadSelectMapObjects(int mapNo);
// For tests: bounds back to 0.
void ResetStageBounds();
