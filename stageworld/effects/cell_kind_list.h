// The effect kinds drawn from sprite-sheet cells, the emitters and the damage number, one behaviour function
// each, by family (one .cpp per family), and the steps they share. The kind table maps numbers to them.
#pragma once

#include <cstdint>

#include "stageworld/effects/effect_kind.h"
#include "stageworld/effects/effect_steps.h"

class cEffectRecord;

// One cell of the sheet in image slot `slot`, flip as given, rotation centre 0.5/0.5, the whole cell.
// Centred on (x, y) unless `centred` is false (then (x, y) is the cell's top-left corner).
void DrawEffectCell(int slot, int cell, float x, float y, int rotation, float scaleX, float scaleY, uint32_t colour,
                    uint16_t priority = kEffectPriority, bool centred = true, int flip = 0);
// The angle field as a rotation, optionally turned by a quarter.
int AngleTurn(const cEffectRecord& r);
int QuarterPastAngle(const cEffectRecord& r);
// A child at (x, y) with alpha 255, alpha step 0, scale 1 and 0 and parameter 0.
void SpawnChild(float x, float y, int kind, float speed = 0.0f, int angle = 0, int subKind = 0);
// The alpha of kinds 40 and 124: the record's alpha step when not 0, else -10 a frame once the age passes
// 20 (parameter below 1) or parameter - 20.
void DefeatBurstAlpha(cEffectRecord& r);

// Sheet motes and puffs (cell_motes.cpp).
void Kind7FallingShard(cEffectRecord& r);
void Kind14SpinningSmoke(cEffectRecord& r);
void Kind22BouncingSmoke(cEffectRecord& r);
void Kind26Spark(cEffectRecord& r);
void Kind56Smoke(cEffectRecord& r);
void Kind129StretchedSpark(cEffectRecord& r);
void Kind28Lantern(cEffectRecord& r);
void Kind130RisingLantern(cEffectRecord& r);
void Kind34Flicker(cEffectRecord& r);
void Kind40DefeatBurst(cEffectRecord& r);
void Kind45WideRipple(cEffectRecord& r);
void Kind109TallRipple(cEffectRecord& r);
void Kind46RisingLabel(cEffectRecord& r);
void Kind48FadingPuff(cEffectRecord& r);
void Kind70GrowingPuff(cEffectRecord& r);
void Kind71Bloom(cEffectRecord& r);
void Kind100Orbit(cEffectRecord& r);
void Kind101Ember(cEffectRecord& r);

// Animated sheets, overlays and scripted cells (cell_sheets.cpp).
void Kind102Flare(cEffectRecord& r);
void Kind106Pop(cEffectRecord& r);
void Kind108SlowPop(cEffectRecord& r);
void Kind128LoopingFlare(cEffectRecord& r);
void Kind105PlayerTrail(cEffectRecord& r);
void Kind107Trail(cEffectRecord& r);
void Kind110DangerFrame(cEffectRecord& r);
void Kind119Sparkler(cEffectRecord& r);
void Kind122GrowingCell(cEffectRecord& r);
void Kind123GrowingPuff(cEffectRecord& r);
void Kind124PlayerAura(cEffectRecord& r);
void Kind127GreyCell(cEffectRecord& r);
void Kind141Banner(cEffectRecord& r);
void Kind150FallingChip(cEffectRecord& r);
void Kind151FlatChip(cEffectRecord& r);
void Kind152FloatingChip(cEffectRecord& r);
void Kind160Tag(cEffectRecord& r);
void Kind166Curtain(cEffectRecord& r);
void Kind200WipeMote(cEffectRecord& r);
void Kind203WipeRiser(cEffectRecord& r);
void Kind300Shade(cEffectRecord& r);

// Sheet particles with variants (sheet_particles.cpp).
void Kind57SheetParticle(cEffectRecord& r);
void Kind153GreyParticle(cEffectRecord& r);

// The damage number (damage_number.cpp).
void Kind201DamageNumber(cEffectRecord& r);

// Emitters (emitters.cpp).
void Kind10StarBurst(cEffectRecord& r);
void Kind16BombBurst(cEffectRecord& r);
void Kind19SideSweep(cEffectRecord& r);
void Kind30StarRing(cEffectRecord& r);
void Kind31PlayerSplash(cEffectRecord& r);
void Kind50DefeatBurst(cEffectRecord& r);
void Kind88Splash(cEffectRecord& r);
void Kind104Whirl(cEffectRecord& r);
void Kind165Curtains(cEffectRecord& r);
