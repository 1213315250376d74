// The heroine portrait beside the title and the puzzle stage: a face that changes with the game's events and
// idles on its own, a slow sway, and a large gear turning behind it.
#pragma once

// The face row shown (0 neutral, 6 idle; the stage and its objects write the others) and frames since set.
extern int g_PortraitExpression;
extern int g_PortraitExpressionTimer;

// The sway: pattern 0 none, 1 small, 2 large; its frame counter; the angle in 16-bit turn units.
extern int g_PortraitSwayPattern;
extern int g_PortraitSwayCounter;
extern int g_PortraitSwayAngle;
// 16-bit turn units, kept within one turn.
extern int g_PortraitGearAngle;

// Advances the expression, sway and gear by one frame and queues body, face and gear.
void DrawPortraitDecoration();

// Returns the portrait globals to their start values.
void ResetPortraitDecoration();
