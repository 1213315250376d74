// The puzzle stage's play record, the camera and the board's cell rules.
#include "stageworld/stage_play_state.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "stageworld/stage_sounds.h"

// Columns step 140 pixels from 1160; the upper row sits at y 887 and the lower row at 987.
const float kToolSlotPlaces[kToolSlotCount][2] = {{1160, 887}, {1300, 887}, {1440, 887}, {1580, 887},
                                                  {1160, 987}, {1300, 987}, {1440, 987}, {1580, 987}};

// InitStagePlayState assigns a fresh record into this same object, so the references below stay
// bound to live fields.
cStagePlayState g_StagePlayState;
int& g_OnigiriRemaining = g_StagePlayState.g_OnigiriRemaining;
int& g_StagePlaySubState = g_StagePlayState.g_StagePlaySubState;
float (&g_MapOrigin)[2] = g_StagePlayState.g_MapOrigin;
float (&g_ViewBounds)[6] = g_StagePlayState.g_ViewBounds;
int& g_UndoStepCounter = g_StagePlayState.g_UndoStepCounter;
int (&g_ToolSlots)[kToolSlotCount] = g_StagePlayState.g_ToolSlots;
int (&g_OccupancyGrid)[kGridSize][kGridSize] = g_StagePlayState.g_OccupancyGrid;
float& g_ViewWidth = g_StagePlayState.g_ViewWidth;
float& g_ViewHeight = g_StagePlayState.g_ViewHeight;
int& g_FreezeFrames = g_StagePlayState.g_FreezeFrames;
int& g_SlowMotionCounter = g_StagePlayState.g_SlowMotionCounter;

// Start values live in InitStagePlayState.
int g_CooldownTimers[kCooldownTimerCount];
float g_CameraX;
float g_CameraY;

namespace {

// The single pending talk scenario; a second request before it is taken overwrites the first.
std::optional<int> talkRequest;

}  // namespace

// The load lists are given back before the record is overwritten. ResetStageSounds then only
// forgets pointers whose players the list no longer holds.
void InitStagePlayState() {
  g_StagePlayState.ImageLoadList.Abandon();
  g_StagePlayState.SoundLoadList.Abandon();
  ResetStageSounds();  // the list owned them
  g_StagePlayState = cStagePlayState{};
  std::fill(std::begin(g_CooldownTimers), std::end(g_CooldownTimers), 0);
  g_CameraX = 0.0f;
  g_CameraY = 0.0f;
  talkRequest.reset();
}

void RequestTalkScenario(int scenario) { talkRequest = scenario; }

// std::exchange returns the request and empties it in one step, so each request is taken at most
// once.
std::optional<int> TakeTalkRequest() { return std::exchange(talkRequest, std::nullopt); }

int PixelToCell(float p) {
  // Written as a range test so NaN, which fails every comparison, lands on 0 with the other outsiders.
  if (!(p >= kBoardLeft && p < kBoardRight)) return 0;
  // For example, p = 260 gives floor(160 / 80) = 2, and p = 1059.9 gives 11, the last column.
  return static_cast<int>(std::floor((p - kBoardLeft) / kCellSize));
}

int GridCellAt(int column, int row) {
  if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return 0;
  return g_OccupancyGrid[column][row];
}

void SetGridCell(int column, int row, int value) {
  if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return;
  g_OccupancyGrid[column][row] = value;
}

// Both axes are tested against the same 100..1060 range. Column and row are written only when the
// result is true; on false they keep the caller's values.
bool BoardCellOfPoint(float x, float y, int* column, int* row) {
  if (!(x >= kBoardLeft && x < kBoardRight && y >= kBoardLeft && y < kBoardRight)) return false;
  *column = PixelToCell(x);
  *row = PixelToCell(y);
  return true;
}
