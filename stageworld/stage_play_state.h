// The puzzle stage's play record (g_StagePlayState): sub-state, board origin, view, tool slots, the
// occupancy grid, freeze and slow-motion counters and their undo arrays; the camera; the pixel-to-cell rule
// and the checked access to the grid that every grid user goes through.
#pragma once

#include <cstdint>
#include <optional>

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

// The values of g_StagePlaySubState. 4, 5, 7, 11 and 14 are switchable features that nothing enters.
enum eStagePlayState : int {
  kStageWait = 0,
  kStageEdit = 1,
  kStageRunning = 3,
  kStageFailWithLives = 4,
  kStageResult = 5,
  kStageClear = 6,
  kStageWipeOut = 7,
  kStageToSelect = 8,
  kStageToTitle = 9,
  kStageOptions = 10,
  kStageKeyConfig = 11,
  kStageTalk = 12,
  kStageEnding = 13,
  kStageEnding2 = 14,
};

// What cStagePlayState::ClearPhase holds: the clear's first frame, the picture shown, the wait for a
// click, the leaving. The two leave-at-once phases are entered by nothing.
namespace clear_phase {
inline constexpr int kBegin = 0;
inline constexpr int kShowing = 1;
inline constexpr int kWaitForClick = 2;
inline constexpr int kLeaveAtOnce = 4;
inline constexpr int kLeaveAtOnce2 = 5;
inline constexpr int kLeaving = 6;  // from the frame after the click
}  // namespace clear_phase

// What cStagePlayState::ResultPage holds.
namespace result_page {
inline constexpr int kMenu = 0;
inline constexpr int kYesNo = 1;
}  // namespace result_page

class cStagePlayState {
 public:
  // Per undo step: onigiri still to deliver, then the eight tool-slot flags.
  int OnigiriUndo[kUndoSteps] = {};
  int ToolSlotUndo[kToolSlotCount][kUndoSteps] = {};
  // Frames in a row the mouse has been over some side-panel button.
  int HoverFrames = 0;
  uint8_t RobotOnBase = 0;
  // Side-panel button under the mouse: -1 none, 0 start, 1 undo, 2 restart, 3 stage select, 4 options.
  int HoveredButton = -1;
  float TooltipScale = 0.0f;  // 0..1
  // Restored when the options overlay closes. The start value names no sub-state: opening the overlay
  // replaces it.
  int SavedSubState = 2;
  int g_OnigiriRemaining = 0;
  int g_StagePlaySubState = kStageWait;
  int PreviousSubState = kStageWait;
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
  int PanelAlpha = 255;  // 80..255, side panel and stage name
  // The result menu (a sub-state nothing enters): frames on the current page, a spare counter, the cursor
  // over its four entries, the page (result_page), the yes/no answer and two stored answer values, a
  // stored value and the menu's place.
  int ResultFrames = 0, ResultCounter = 0, ResultCursor = 0, ResultPage = result_page::kMenu;
  int ResultAnswers[3] = {2, 1, 2};  // [0] the yes/no answer: 0 yes, anything else no
  uint8_t ResultValue = 65;
  float ResultX = 360.0f, ResultY = 44.0f;
  // The clear sequence's and result screen's values (drawn by the clear sequence).
  int ClearDrawCounter = 0, ClearCounter = 0;
  float ClearScale = 1.5f;
  int ClearAlpha = 0, ClearPhase = clear_phase::kBegin, ClearFlash = 0, ClearVariant = 0;
  int g_FreezeFrames = 0;
  int g_SlowMotionCounter = 0;
  uint8_t DefeatFlag = 0;
  int DefeatTimer = 0;
  // Frames since the sub-state last changed: -1 on the frame the change is seen, then 0, 1, ...
  int SubStateTimer = 0;
  int EndingPage = 0, EndingAlpha = 0;
  int CaptionAlpha[4] = {};
  int EndingFade = 0;
  // The start button was pressed and the robots have not been started yet (fired once the running
  // sub-state's timer reads 1 or more, so a pause in the options overlay cannot skip it).
  uint8_t StartArmed = 0;
  uint8_t VolumesApplied = 0;
  // The stage images queued without waiting (the chip set among them), and the stage's sound effects.
  Tarvo::Resource::AsyncLoadResourceList ImageLoadList;
  Tarvo::Resource::AsyncLoadResourceList SoundLoadList;
  // Switch time collected by presses of the appear and hidden switches.
  int AppearBlockSwitchFrames = 0;
  int HiddenBlockSwitchFrames = 0;

  // The puzzle scene's steps on this record live with the scene, in gameflow/: RestartStage in
  // puzzle_stage_scene.cpp, the clear sequence and the ending in clear_sequence.cpp, the result screen in
  // result_screen.cpp.
  // Starts or restarts the stage of g_CurrentWorld and g_CurrentStage from its file.
  void RestartStage();
  // The clear sequence, the ending and the result screen.
  void UpdateClearSequence();
  void DrawClearSequence();
  void StartEndingMusic();
  void UpdateEnding();
  void DrawEnding();
  void QuitToTitle();
  void ResetResultScreen();
  void UpdateResultScreen();
  // The current stage's label (in the puzzle stage only) and title, by g_CurrentStage 1..50.
  void DrawStageName(float x, float y);
};

// One row of the stage-name table.
struct StageName {
  const char16_t* label;
  const char16_t* title;
  int titleDx;  // the title's x offset from the label
};
// The row of a stage number; null outside 1..50.
const StageName* StageNameOf(int stage);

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

// Program-start values of the record; pending image loads are given back; no talk is requested.
void InitStagePlayState();

// A talk trigger asks for its scenario here, since the world knows no talk engine; the puzzle scene takes
// the request after the frame's world passes and starts the talk. The last request of a frame wins.
void RequestTalkScenario(int scenario);
// The scenario asked for since the last call, if any; taking it clears it.
std::optional<int> TakeTalkRequest();

// Board column or row of a pixel coordinate: floor((p - 100) / 80) for 100 <= p < 1060, else 0 (NaN too).
int PixelToCell(float p);

// The grid cell's flag; 0 for a column or row outside 0..29.
int GridCellAt(int column, int row);
// Sets the flag; a column or row outside 0..29 is left alone.
void SetGridCell(int column, int row, int value);
// The board cell of a point, only where PixelToCell's formula applies on both axes (100 <= x, y < 1060);
// false for any other point, NaN included.
bool BoardCellOfPoint(float x, float y, int* column, int* row);
