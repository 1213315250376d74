// Effect kinds drawn from sheet cells, the emitters and the damage number: their rows of the kind table and
// the steps they share.
#include "stageworld/effects/cell_kinds.h"

#include "engine/draw_queue.h"
#include "stageworld/cEffectRecord.h"
#include "stageworld/character_manager.h"
#include "stageworld/effects/cell_kind_list.h"

// The rotation centre is always 0.5/0.5, and the trailing 0, 0, 1, 1 select the whole cell. Only
// flip and centred vary per call, and both default as declared in the header.
void DrawEffectCell(int slot, int cell, float x, float y, int rotation, float scaleX, float scaleY, uint32_t colour,
                    uint16_t priority, bool centred, int flip) {
  DrawCellEx(slot, cell, x, y, priority, rotation, flip, 0.5f, 0.5f, scaleX, scaleY, colour, 0, centred, 0.0f, 0.0f,
             1.0f, 1.0f);
}

// This turns the float angle field into a rotation through TurnOf, for use as DrawEffectCell's
// rotation argument.
int AngleTurn(const cEffectRecord& r) { return TurnOf(r.Angle); }

// Adding 16384 turns the angle by a quarter, and WrapTurn brings the sum back into range. For
// example, a turn of 60000 becomes 76384 before wrapping.
int QuarterPastAngle(const cEffectRecord& r) { return WrapTurn(TurnOf(r.Angle) + 16384); }

// The child is spawned through CreateEffect, so it never allocates. It may overwrite an active
// record after four skips, but never the record being stepped. The returned cursor is discarded,
// and the fixed values give alpha 255, scale 1 by 0 and parameter 0.
void SpawnChild(float x, float y, int kind, float speed, int angle, int subKind) {
  cCharacterManagerObj.CreateEffect(x, y, kind, speed, angle, subKind, 255, 0, 1.0f, 0.0f, 0);
}

// Only the rows listed here are written, so rows set by other adders stay as they are. The highest
// row written is 300, so kEffectKindRows must be above 300.
void AddCellEffectKinds(EffectKindFn (&table)[kEffectKindRows]) {
  table[7] = Kind7FallingShard;
  table[10] = Kind10StarBurst;
  table[14] = Kind14SpinningSmoke;
  table[16] = Kind16BombBurst;
  table[19] = Kind19SideSweep;
  table[22] = Kind22BouncingSmoke;
  table[26] = Kind26Spark;
  table[28] = Kind28Lantern;
  table[30] = Kind30StarRing;
  table[31] = Kind31PlayerSplash;
  table[34] = Kind34Flicker;
  table[40] = Kind40DefeatBurst;
  table[45] = Kind45WideRipple;
  table[46] = Kind46RisingLabel;
  table[48] = Kind48FadingPuff;
  table[50] = Kind50DefeatBurst;
  table[56] = Kind56Smoke;
  table[57] = Kind57SheetParticle;
  table[70] = Kind70GrowingPuff;
  table[71] = Kind71Bloom;
  table[88] = Kind88Splash;
  table[100] = Kind100Orbit;
  table[101] = Kind101Ember;
  table[102] = Kind102Flare;
  table[104] = Kind104Whirl;
  table[105] = Kind105PlayerTrail;
  table[106] = Kind106Pop;
  table[107] = Kind107Trail;
  table[108] = Kind108SlowPop;
  table[109] = Kind109TallRipple;
  table[110] = Kind110DangerFrame;
  table[119] = Kind119Sparkler;
  table[122] = Kind122GrowingCell;
  table[123] = Kind123GrowingPuff;
  table[124] = Kind124PlayerAura;
  table[127] = Kind127GreyCell;
  table[128] = Kind128LoopingFlare;
  table[129] = Kind129StretchedSpark;
  table[130] = Kind130RisingLantern;
  table[141] = Kind141Banner;
  table[150] = Kind150FallingChip;
  table[151] = Kind151FlatChip;
  table[152] = Kind152FloatingChip;
  table[153] = Kind153GreyParticle;
  table[160] = Kind160Tag;
  table[165] = Kind165Curtains;
  table[166] = Kind166Curtain;
  // Rows 200 and 203 hold the wipe's mote and riser, which SpawnWipeEffect spawns into the main
  // effect ring.
  table[200] = Kind200WipeMote;
  table[201] = Kind201DamageNumber;
  table[203] = Kind203WipeRiser;
  table[300] = Kind300Shade;
}
