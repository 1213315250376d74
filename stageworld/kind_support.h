// Small services the stage-object kinds share: the board cell a kind writes, the sprites of the object
// sheet, colours, angles, and the player riding a block.
#pragma once

#include <cstdint>

#include "engine/argb.h"
#include "engine/draw_queue.h"
#include "stageworld/cEnemyObjectBase.h"

inline constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Sets the occupancy flag of the board cell under a point. Kinds that free or take their cell by pixel
// position write only on the board: a point beside it names no cell and writes nothing.
void SetBoardCellUnder(const Vec2f& point, int value);

// A source rectangle of the object sheet, unscaled, with its top-left corner at (left, top) truncated to
// whole pixels.
void DrawObjectSprite(const SpriteRect& source, float left, float top, uint16_t priority, uint32_t color);

// RandomU32 shifted right by one, modulo 65,537.
int RandomAngle();

// A 16-bit turn angle advanced by `step`: the sum wrapped into -65,535..65,535 without overflowing, so an
// angle that grows every frame stays bounded.
int AdvanceAngle(int angle, double step);
// A float angle wrapped into -65,535..65,535 (NaN and infinities give 0).
float WrapAngle(float angle);

// The player standing on a block: the rider checks of the rail and ice blocks, against the player's box.
bool PlayerOverlapsHorizontally(const ObjectBox& block);
// The landing of the player on a block's top: true when it lands (the player's box and logical centre are
// set on the top and the standing-on-block flag raised).
bool LandPlayerOn(const ObjectBox& block);
// Carries a riding player by a block's step (speed, vertical speed), as the floating blocks do.
void CarryRidingPlayer(float speed, float verticalSpeed);
// The player's radius and aim back to their base values and its box from its logical centre.
void RefreshPlayerBox();
