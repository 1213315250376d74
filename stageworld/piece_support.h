// What the puzzle pieces share: the edit controls their attribute allows, the angle of a facing
// direction, the 80 x 80 piece sprite and the hover hint.
#pragma once

#include <cstdint>

#include "engine/draw_queue.h"
#include "stageworld/cEnemyObjectBase.h"

inline constexpr uint32_t kPieceColor = 0xFF404040u;
inline constexpr uint16_t kPiecePriority = 40267;
inline constexpr uint16_t kLowHintPriority = 33272;
inline constexpr uint16_t kHighHintPriority = 39697;

// The kind numbers the pieces and the objects around them carry.
namespace piece_kinds {
inline constexpr int kRobot = 1;
inline constexpr int kOnigiri = 6;
inline constexpr int kOttilie = 7;
inline constexpr int kRoboBase = 8;
inline constexpr int kAttributeAdd = 9;
inline constexpr int kWarpPoint = 41;
}  // namespace piece_kinds

bool IsRotatable(const cEnemyObjectBase& piece);
bool IsMovable(const cEnemyObjectBase& piece);
// Run state and fragile state both at most 1.
bool InWorkingOrder(const cEnemyObjectBase& piece);

// While the piece is not broken: a turn on click when rotatable, the drag when movable.
void RunEditControls(cEnemyObjectBase& piece);
// While the piece is not broken: the drag when movable, never a turn.
void RunDragOnly(cEnemyObjectBase& piece);

// The turn angle of a facing direction (2 down, 4 left, 6 right, 8 up); any other value keeps `current`.
int DirectionAngle(int direction, int current);

// The piece's 80 x 80 sprite of the object sheet, centred on its draw position, turned by `angle`.
void DrawPieceSprite(const cEnemyObjectBase& piece, const SpriteRect& source, uint16_t priority, int angle = 0,
                     uint32_t color = kPieceColor);

// The piece's hover text beside it (draw x + 40, draw y - 15), while the mouse is over the piece and it is not held.
void DrawPieceHint(const cEnemyObjectBase& piece, const char16_t* text, uint16_t priority);

// The board cell of a piece's pixel position by the truncating formula ((p - 100) / 80).
int TruncatedCell(float p);
// The board column or row under a drop point, held within the 12 x 9 board: a drop accepted on the
// board's right or bottom edge lands in the last column or row.
int DropColumn(float x);
int DropRow(float y);

// Centre-to-centre distance of at most `reach` pixels.
bool Within(const Vec2f& a, const Vec2f& b, float reach);

// Mouse press and hold, the left button.
bool MousePressed();
bool MouseDown();
// Frees the tool slot the piece waited in, if any.
void LeaveToolSlot(const cEnemyObjectBase& piece);
