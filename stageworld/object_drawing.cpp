// Stage object drawing shared by the kinds: the edit symbols and hover highlight, and the whole-image,
// rotated, animated and value-popup draws.
#include <algorithm>

#include "engine/argb.h"
#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "stageworld/cEnemyObjectBase.h"

namespace {

// Draw priorities for the edit symbols, the hover highlight and the object image; the value popup
// passes 39760 and 39752 directly.
constexpr uint16_t kSymbolPriority = 39747;
constexpr uint16_t kHighlightPriority = 39717;
constexpr uint16_t kObjectPriority = 39767;
// The top byte is alpha, as in OpaqueColor: the symbols are nearly opaque and the highlight is at
// half alpha, both in the same dark grey.
constexpr uint32_t kSymbolColor = 0xDC404040;
constexpr uint32_t kHighlightColor = 0x80404040;
// Side length of the highlight's square source; it is drawn at this size times HighlightScale,
// which is at most 0.8, giving 139.2 px.
constexpr float kHighlightSize = 174.0f;

void DrawSymbol(const SpriteRect& source, float x, float y) {
  DrawImageEx(kObjectSheetSet, source, {x, y, source.w, source.h}, kSymbolPriority, 0, 0.5f, 0.5f, kSymbolColor, 0);
}

// Opaque, in the object's colour.
uint32_t OpaqueColor(const cEnemyObjectBase& o) {
  // Each channel is masked to its low byte: a Red of 300 becomes 44.
  return 0xFF000000u | (uint32_t(o.Red & 0xFF) << 16) | (uint32_t(o.Green & 0xFF) << 8) | uint32_t(o.Blue & 0xFF);
}

}  // namespace

void cEnemyObjectBase::DrawEditSymbols() {
  // Whole pixels, as the sprites are laid out on them.
  const float x = static_cast<float>(static_cast<int>(DrawPosition.x));
  // Truncation goes toward zero, so -3.5 becomes -3, moving a negative position right.
  const float y = static_cast<float>(static_cast<int>(DrawPosition.y + DrawOffsetY));
  // A ParameterA of 1 is rotatable only, 2 is movable only and 3 is both; any other value draws no
  // symbol and no highlight.
  const bool movable = ParameterA == 2.0f || ParameterA == 3.0f;
  const bool rotatable = ParameterA == 1.0f || ParameterA == 3.0f;
  if (movable) {
    // The 80-pixel frame is centred on the object; the 25-pixel badges sit in one row 13 px below
    // centre, at x - 38, x - 12 and x + 14.
    DrawSymbol({0, 160, 80, 80}, x - 40, y - 40);
    DrawSymbol({1, 321, 25, 25}, x - 38, y + 13);
  }
  if (rotatable) DrawSymbol({27, 321, 25, 25}, x - 12, y + 13);
  if (FragileState == fragile_state::kFragile) DrawSymbol({53, 321, 25, 25}, x + 14, y + 13);

  DrawHoverHighlight(ParameterA == 1.0f || ParameterA == 2.0f || ParameterA == 3.0f, kHighlightPriority);
}

void cEnemyObjectBase::DrawHoverHighlight(bool editable, uint16_t priority) {
  if (IsMouseOver() && editable) {
    // From 0 the scale grows 0.05 a frame and reaches 0.8 after about 16 frames; it shrinks 0.1 a
    // frame, so it is gone about 8 frames after the mouse leaves, and the angle turns only while
    // the highlight is shown.
    HighlightScale = std::min(0.8f, HighlightScale + 0.05f);
    HighlightAngle += 40;
    const float size = kHighlightSize * HighlightScale;
    DrawImageEx(kObjectSheetSet, {622, 1002, kHighlightSize, kHighlightSize},
                {DrawPosition.x - size / 2, DrawPosition.y - size / 2, size, size}, priority, HighlightAngle, 0.5f,
                0.5f, kHighlightColor, 0);
  } else {
    HighlightScale = std::max(0.0f, HighlightScale - 0.1f);
  }
}

void cEnemyObjectBase::DrawImage(int imageSet) {
  // Drawn flipped when Facing's low bit is 0; DestRect is used as it stands.
  DrawImageEx(imageSet, SourceRect, DestRect, kObjectPriority, 0, 0.5f, 0.5f, OpaqueColor(*this), (Facing & 1) ? 0 : 1);
}

void cEnemyObjectBase::DrawImageRotated(int imageSet) {
  // Unlike DrawImage, this draw makes the position camera-relative.
  DrawCellEx(imageSet, SpriteCell, DrawPosition.x - g_CameraX + SpriteOffset.x,
             DrawPosition.y - g_CameraY + SpriteOffset.y, kObjectPriority, DrawAngle, (Facing & 1) ? 0 : 1, 0.5f,
             0.5f, Scale, Scale, OpaqueColor(*this), 0, true, 0.0f, 0.0f, 1.0f, 1.0f);
}

// The action mode's frozen, paused and countdown states do not exist in the puzzle stage, so the counter
// advances on every frame not held back by the freeze or an odd slow-motion frame.
void cEnemyObjectBase::DrawAnimated() {
  // Capped at 10000 so the counter cannot run on without limit.
  if (g_FreezeFrames <= 0 && (g_SlowMotionCounter % 2) == 0 && AnimationCounter < 10000) ++AnimationCounter;
  // During invulnerability, every third counter value skips the draw, which makes the object
  // blink.
  if (InvulnerableFrames > 0 && AnimationCounter % 3 == 0) return;
  DrawSelf();
}

void cEnemyObjectBase::DrawValuePopup() {
  // A PopupValue of 0, set through ShowValuePopup(0), ends the popup.
  if (PopupValue < 1) return;
  ++PopupTimer;
  // Starting from 100, the first five frames give 144, 188, 232, 255 and 255.
  if (PopupTimer <= 5) PopupAlpha = std::min(255, PopupAlpha + 44);
  // Clamped because the fade-out drives PopupAlpha below 0 before the popup ends.
  const uint32_t color = PackArgb(std::clamp(PopupAlpha, 0, 255), Red, Green, Blue);
  const float x = DrawPosition.x - g_CameraX;
  DrawCell(kValuePopupSheetSet, 0, x, Box.top - 25.0f, 39760, 0, 1.0f, 1.0f, color, 0, true, 0, 0, 1, 1);
  DrawCell(kValuePopupSheetSet, PopupValue, x, Box.top - 28.0f, 39752, 0, 1.0f, 1.0f, color, 0, true, 0, 0, 1, 1);
  if (PopupTimer >= 30) {
    // From 255 the fade takes six frames: 205, 155, 105, 55, 5, then -45 ends it.
    PopupAlpha -= 50;
    if (PopupAlpha <= 0) ShowValuePopup(0);
  }
}

void cEnemyObjectBase::ShowValuePopup(int value) {
  // Any new value restarts the fade-in from 100.
  PopupAlpha = 100;
  PopupTimer = 0;
  PopupValue = value;
}
