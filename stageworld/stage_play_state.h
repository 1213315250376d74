// The puzzle stage's play record (g_StagePlayState): sub-state, board origin, view, tool slots, the
// occupancy grid, freeze and slow-motion counters and their undo arrays; the camera; the pixel-to-cell rule
// and the checked access to the grid that every grid user goes through.
#pragma once

#include <cstdint>

#include "engine/graphic_cache.h"

inline constexpr int kUndoSteps = 500;
inline constexpr int kToolSlotCount = 8;
// The grid is 30 x 30 cells; only the 12 x 9 board is ever reached through PixelToCell.
inline constexpr int kGridSize = 30;
inline constexpr float kBoardLeft = 100.0f;   // the map origin
inline constexpr float kBoardRight = 1060.0f;  // 12 columns of 80 pixels (PixelToCell maps up to here)
inline constexpr float kCellSize = 80.0f;

// Places of the eight tool slots (x, y): 0-3 on the upper row, 4-7 below.
extern const float kToolSlotPlaces[kToolSlotCount][2];

class cStagePlayState {
 public:
  // Per undo step: onigiri still to deliver, then the eight tool-slot flags.
  int OnigiriUndo[kUndoSteps] = {};
  int ToolSlotUndo[kToolSlotCount][kUndoSteps] = {};
  int g_OnigiriRemaining = 0;
  int g_StagePlaySubState = 0;
  float g_MapOrigin[2] = {100.0f, 100.0f};
  uint8_t RunFinished = 0;
  // left, right, top, bottom, centre x, centre y of the visible area
  float g_ViewBounds[6] = {};
  // Index of the newest undo step; -1 before the first step of an attempt.
  int g_UndoStepCounter = 0;
  int g_ToolSlots[kToolSlotCount] = {};
  // [column][row]; 1 = the board cell is taken.
  int g_OccupancyGrid[kGridSize][kGridSize] = {};
  int StageLevel = 0;
  float g_ViewWidth = 1920.0f;
  float g_ViewHeight = 1080.0f;
  int g_FreezeFrames = 0;
  int g_SlowMotionCounter = 0;
  // Set once the effect and voice volumes have been applied for the loaded images.
  uint8_t VolumesApplied = 0;
  // The stage images queued without waiting (the chip set among them).
  Tarvo::Resource::AsyncLoadResourceList ImageLoadList;

  // Starts or restarts the stage of g_CurrentWorld and g_CurrentStage.
  void RestartStage();
};

extern cStagePlayState g_StagePlayState;
// The record's fields as the stage code names them.
extern int& g_OnigiriRemaining;
extern int& g_StagePlaySubState;
extern float (&g_MapOrigin)[2];
extern float (&g_ViewBounds)[6];
extern int& g_UndoStepCounter;
extern int (&g_ToolSlots)[kToolSlotCount];
extern int (&g_OccupancyGrid)[kGridSize][kGridSize];
extern float& g_ViewWidth;
extern float& g_ViewHeight;
extern int& g_FreezeFrames;
extern int& g_SlowMotionCounter;

// Per-purpose cooldown counters in frames, lowered by the scene each frame; kinds set them to keep a sound
// or effect from repeating every frame (index 6 the player's button action).
inline constexpr int kCooldownTimerCount = 56;
extern int g_CooldownTimers[kCooldownTimerCount];

extern float g_CameraX;
extern float g_CameraY;

// Program-start values of the record; pending image loads are given back.
void InitStagePlayState();

// Board column or row of a pixel coordinate: floor((p - 100) / 80) for 100 <= p < 1060, else 0 (NaN too).
int PixelToCell(float p);

// The grid cell's flag; 0 for a column or row outside 0..29.
int GridCellAt(int column, int row);
// Sets the flag; a column or row outside 0..29 is left alone.
void SetGridCell(int column, int row, int value);
// The board cell of a point, only where PixelToCell's formula applies on both axes (100 <= x, y < 1060);
// false for any other point, NaN included.
bool BoardCellOfPoint(float x, float y, int* column, int* row);
