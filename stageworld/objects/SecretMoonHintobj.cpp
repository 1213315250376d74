// The secret-moon hint: reacts when the player record comes near.
#include "stageworld/objects/SecretMoonHintobj.h"

#include "records/player.h"
#include "records/save_data.h"
#include "records/stage_select_state.h"
#include "stageworld/character_manager.h"
#include "stageworld/stage_sounds.h"

namespace {

// Worlds outside 1 to 6 have no hint purchase, so HintBought reports false for them.
constexpr int kFirstWorld = 1, kLastWorld = 6;
constexpr int kPurchaseBeforeWorld1 = 67;  // the hint of world w needs shop purchase 67 + w
constexpr int kHintCooldown = 48;
constexpr int kHintCooldownFrames = 6;
constexpr eEffectKind kHintEffectKind = kEffect38SmallRing;

bool HintBought() {
  if (g_CurrentWorld < kFirstWorld || g_CurrentWorld > kLastWorld) return false;
  // SlotCell can give null, which counts as not bought.
  const int* bought = SlotCell(g_SaveData.ShopPurchases, g_SaveData.CurrentSlot, kPurchaseBeforeWorld1 + g_CurrentWorld);
  return bought && *bought >= 1;
}

}  // namespace

void SecretMoonHintobj::Interact() {
  if (!HintBought()) return;
  const bool near = DistanceToPlayer(0) < static_cast<float>(g_Player.Radius) + Radius;
  // Leaving reach clears Near, so the next approach fires again.
  if (!near) {
    Near = 0;
    return;
  }
  // Near stays set while the player remains in reach, so the sound and ring fire once per
  // approach, not every frame.
  if (Near) return;
  Near = 1;
  // The sound waits on the shared cooldown slot 48, but the ring effect is created on every
  // approach.
  if (g_CooldownTimers[kHintCooldown] <= 0) {
    PlaySe(g_SeSecretMoon);
    g_CooldownTimers[kHintCooldown] += kHintCooldownFrames;
  }
  cCharacterManagerObj.CreateEffect(DrawPosition.x, DrawPosition.y, kHintEffectKind, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
}
