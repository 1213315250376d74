// The base of every stage object: one generous record shared by the grid puzzle and the action mode, its
// per-step undo copies, and 58 virtual slots in a fixed order. Kinds override the few slots they need.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/draw_queue.h"
#include "stageworld/stage_play_state.h"

// Facing directions as numpad codes: what a piece's or a robot's State, a belt's push, a lift's or a
// spike's direction hold.
namespace facing {
inline constexpr int kDown = 2;
inline constexpr int kLeft = 4;
inline constexpr int kRight = 6;
inline constexpr int kUp = 8;
}  // namespace facing

// What RunState holds. A piece is idle in the edit sub-state, running once set off, then triggered or used
// up; the robot reads the third as destroyed and alone has a fourth, delivered to Ottilie.
namespace run_state {
inline constexpr int kIdle = 0;
inline constexpr int kRunning = 1;
inline constexpr int kUsedUp = 2;
inline constexpr int kDestroyed = kUsedUp;  // the robot's name for it
inline constexpr int kDelivered = 3;
}  // namespace run_state

// What FragileState holds: set from parameter B by the factory, so a stage file may give any number; the
// rules read every value above kFragile as broken.
namespace fragile_state {
inline constexpr int kSturdy = 0;
inline constexpr int kFragile = 1;  // breaks when shattered
inline constexpr int kBroken = 2;
}  // namespace fragile_state

struct Vec2f {
  float x = 0.0f, y = 0.0f;
};

struct CellPos {
  int column = 0, row = 0;
};

struct ObjectBox {
  float top = 0.0f, left = 0.0f, right = 0.0f, bottom = 0.0f;
};

// The eight values of one object that each undo step keeps. Draw x and y are kept as the floats
// themselves. An object made after a step was recorded holds these defaults in it (tool slot 1).
struct stUndoHistory {
  int State[kUndoSteps] = {};
  int RunState[kUndoSteps] = {};
  int ParameterA[kUndoSteps] = {};  // parameter A truncated to an integer
  int FragileState[kUndoSteps] = {};
  int CarriedCount[kUndoSteps] = {};
  float DrawX[kUndoSteps] = {};
  float DrawY[kUndoSteps] = {};
  int ToolSlot[kUndoSteps];
  stUndoHistory();
};

// An object's undo history, made on first use: steps are recorded for the stage's objects only, so pooled
// bullets and coins never need one, and 16 KB held inline in each came to 18 MB for the pools alone.
// Copies are deep.
class UndoHistoryHold {
 public:
  UndoHistoryHold() = default;
  UndoHistoryHold(const UndoHistoryHold& other) { *this = other; }
  UndoHistoryHold& operator=(const UndoHistoryHold& other) {
    if (this != &other) history_ = other.history_ ? std::make_unique<stUndoHistory>(*other.history_) : nullptr;
    return *this;
  }
  UndoHistoryHold(UndoHistoryHold&&) noexcept = default;
  UndoHistoryHold& operator=(UndoHistoryHold&&) noexcept = default;

  // The history, holding its start values until a step is recorded.
  stUndoHistory& History() {
    if (!history_) history_ = std::make_unique<stUndoHistory>();
    return *history_;
  }
  const stUndoHistory& History() const;

 private:
  std::unique_ptr<stUndoHistory> history_;
};

class alignas(64) cEnemyObjectBase {
 public:
  // Pixels of the 1920x1080 virtual screen; angles in 65,536 units a turn; directions as numpad codes.
  // Laid out by use, on a 64-byte boundary. The first cache line (the vtable pointer, then Active to State)
  // holds every base field a pooled bullet's passes read; with the next two it holds every field the coins'
  // passes and the collision tests against stage objects read each frame, and the kind number the stage
  // object passes test, so those touch three cache lines of the record rather than all eight.
  uint8_t Active = 0;
  uint8_t OffScreenCull = 0;
  uint8_t Inert = 0;
  uint8_t IgnoresSolidObjects = 0;
  int FrameTimer = 0;  // a waiting respawner counts up from a negative value
  int AnimationCounter = 0;
  int Facing = 0;  // bit 0 set = facing right; bullets use it as their phase
  int Heading = 0;
  // run_state::kIdle 0, kRunning 1, kUsedUp 2 (the robot: kDestroyed), kDelivered 3 (the robot only).
  int RunState = 0;
  int BulletDamage = 0;
  float Radius = 40.0f;
  float Speed = 0.0f;
  Vec2f Position;
  Vec2f DrawPosition;  // follows the position once per frame
  // Pieces and the robot: the facing, facing::kDown 2, kLeft 4, kRight 6, kUp 8. The onigiri: its
  // onigiri_state, kOnBoard 0, kCarried 1, kDelivered 2, kEaten 3, kBurnt 4.
  int State = 0;
  uint8_t KeepVerticalSpeed = 1;
  uint8_t StatusFlag = 0;
  uint8_t ColorHold = 0;
  uint8_t Respawner = 0;
  uint8_t Touching[2] = {};
  uint8_t SideContact = 0, Landed = 0, Standing = 0;
  uint8_t Killable = 0;
  uint8_t Bounced = 0;
  uint8_t Solid = 0, OneWay = 0, Solid2 = 0;
  int LastHitDamage = 0;
  int InvulnerableFrames = 0;
  int StatusCounter = 0;
  int StunFrames = 0;
  int WallContacts[2] = {};
  float HalfWidth = 40.0f, HalfHeight = 40.0f;
  float ParameterA = 0.0f;  // pieces: edit attribute (1 rotatable, 2 movable, 3 both)
  float VerticalSpeed = 0.0f;
  float HitPoints = 1.0f, MaxHitPoints = 1.0f;
  float Restitution = 0.0f;
  Vec2f KnockBack;
  ObjectBox Box;
  CellPos PreviousCell;
  CellPos BoardCell;
  int Red = 64, Green = 64, Blue = 64;  // 64 is the normal colour
  int KindNumber = 0;
  SpriteRect SourceRect;
  SpriteRect DestRect;
  int FragileState = fragile_state::kSturdy;
  uint8_t Held = 0;
  int ToolSlot = -1;  // 0..7, or -1 on the board
  int ClickFrames = 0;
  int DragFrames = 0;
  float DrawOffsetY = 0.0f;
  int HighlightAngle = 0;
  float HighlightScale = 0.0f;
  uint8_t RemovalFlag = 0;
  int Serial = 0;  // from the object world; pooled bullets and coins take -1
  int DefeatFrames = 0;
  uint8_t DropsOnigiri = 0;
  uint8_t BigDefeat = 0;
  int Alpha = 255;
  int CarriedCount = 0;
  UndoHistoryHold Undo;
  CellPos CellAtPlacement;
  int HomeState = 0;
  float Scale = 1.0f;
  int ExperienceValue = 1;
  float ParameterB = 0.0f;  // pieces: the fragile value
  int16_t SpriteCell = 0;
  int KindInts[7] = {};      // creation values 8, 8, 9, 10, 5, 6, 7
  float KindFloats[5] = {};  // creation values 11..15
  int DropCounts[6] = {};    // coins of type 0, 1, 2; objects of map id 430, 431, 15
  int DrawAngle = 0;
  Vec2f SpawnPoint;
  Vec2f SpriteOffset;
  CellPos SolidCell{-1, -1};
  float BaseSpeed = 0.0f;
  float TerminalFallSpeed = 12.0f;
  float Gravity = 0.5f;
  uint8_t BoxCollision = 0;
  uint8_t RotatedBoxCollision = 0;
  uint8_t PassesOneWayFloors = 0;
  uint8_t Dying = 0;
  uint8_t SurfaceProperty = 0;
  uint8_t QuietDefeat = 0;
  uint8_t BounceSideways = 1;
  uint8_t ReflectHeading = 0;
  uint8_t BounceInView = 1;
  uint8_t LedgeSupport = 1;
  Vec2f HitPoint;
  int KnockBackAngle = 0;
  uint8_t BlockedLeft = 0, BlockedRight = 0;
  uint8_t BulletHit = 0;
  int LastDamage = 0;
  int PopupValue = 0, PopupAlpha = 0, PopupTimer = 0;
  int DefeatStyle = 0;

  cEnemyObjectBase() = default;

  // The virtual slots, in slot order.
  virtual ~cEnemyObjectBase() = default;
  virtual void ReservedHook1();
  virtual void ActionStep();
  virtual void Update();
  virtual void CommonStep();
  virtual void MoveHorizontal();
  virtual void MoveByAngle();
  virtual void DragWithMouse();
  virtual void RotateOnClick();
  virtual bool ReturnToToolSlot();
  virtual void DrawEditSymbols();
  virtual void PatrolHorizontal(float acceleration);
  virtual void PatrolVertical(float acceleration);
  virtual void MoveByAngleWithArg(int ignored);
  virtual void MoveSlope();
  virtual void MoveBounceInView();
  virtual void MoveHoming(int step);
  virtual void MoveCurving(float step);
  virtual void MoveFallWithFriction();
  virtual void MoveFall();
  virtual void Defeat();
  virtual void DefeatAndRespawn();
  virtual void DefeatBig();
  virtual void FallAway();
  virtual void MoveInDirection();
  virtual void MoveByAngleKeepVy();
  virtual void MoveWithScroll();
  virtual void MoveTowardPoint(float x, float y, float speed);
  virtual void SetColor(int red, int green, int blue);
  virtual void ResetToHomeCell();
  virtual void ReservedHook30(int value);
  virtual void Interact();
  virtual void ClearContacts();
  virtual void CheckBulletHits();
  virtual bool IsAtLedge();
  virtual void OnPlaced();
  virtual float DistanceToPlayer(int flag);
  virtual float HorizontalDistanceToPlayer(int flag);
  virtual float VerticalDistanceToPlayer(int flag);
  virtual bool IsRightOfPlayer(int flag);
  virtual int AngleToPlayer(int flag);
  virtual void CollideWithSolids();
  virtual void SnapToFloor(float y);
  virtual void LandWithBounce();
  virtual void UpdateBox();
  virtual void EmitStatusEffect();
  virtual void TakeDamage(float amount);
  virtual void DrawAnimated();
  virtual void DrawSelf();
  virtual void DrawImage(int imageSet);
  virtual void DrawImageRotated(int imageSet);
  virtual void ReservedHook51();
  virtual void DrawValuePopup();
  virtual void ShowValuePopup(int value);
  virtual void DrawOverlayA();
  virtual void ReservedHook55();
  virtual void DrawOverlayB();
  virtual void SetPosition(float x, float y);

  // Not virtual.
  bool IsMouseOver() const;
  // The turning highlight under an editable object while the mouse is over it: it grows to 0.8 and
  // shrinks away when the mouse leaves.
  void DrawHoverHighlight(bool editable, uint16_t priority);
  void Shatter();

 private:
  // The release of a held piece at the mouse point (DragWithMouse).
  void Release(float mouseX, float mouseY);
};
