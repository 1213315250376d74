// The options overlay drawn over the title, stage select and the puzzle stage: music and effect volumes and
// the window size on pairs of minus/plus gear buttons, and a back button that hands control back to the
// calling scene. It updates and draws in one routine, called from the calling scene's drawing.
#pragma once

// Horizontal offset of the whole panel; -600 at program start, slides to 155.
extern float g_OptionsSlideX;
// Alpha of every sprite of the panel, 0..255.
extern int g_OptionsAlpha;
// 16-bit turn units, kept within one turn: music minus, music plus, effect minus, effect plus, window
// minus, window plus.
extern int g_OptionsGearAngles[6];
// Frames some button has been under the mouse.
extern int g_OptionsHoverCount;

// One frame of the overlay (or of the key-configuration screen while g_KeyConfigOpen is set).
void UpdateOptionsOverlay();
// Mode 1 1920x1080 (only on a desktop at least that large), 2 1280x720, 3 960x540; other values do
// nothing. Resizes the window and stores the size by which the mouse is mapped.
void SetWindowSizeMode(int mode);

// The overlay's globals back to their program-start values.
void ResetOptionsOverlay();
