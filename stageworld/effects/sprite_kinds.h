// The sprite effect kinds, one behaviour function each, by family (one .cpp per family). Each runs once
// per frame after the record has aged; the kind table (effect_table.cpp) maps kind numbers to them.
#pragma once

// The functions take the record only by reference, so a declaration is enough here.
class cEffectRecord;

// Expanding flashes and rings (flash_ring_kinds.cpp).
void Kind1Flash(cEffectRecord& r);
void Kind5TurningRing(cEffectRecord& r);
void Kind6Burst(cEffectRecord& r);
void Kind9WideRing(cEffectRecord& r);
void Kind18FlatRing(cEffectRecord& r);
void Kind35SoftRing(cEffectRecord& r);
void Kind38SmallRing(cEffectRecord& r);
void Kind42Star(cEffectRecord& r);
void Kind43MovingBurst(cEffectRecord& r);
void Kind44RisingBurst(cEffectRecord& r);
void Kind54Glow(cEffectRecord& r);
void Kind62DriftingPuff(cEffectRecord& r);
void Kind64SpinningRing(cEffectRecord& r);
void Kind69Pillar(cEffectRecord& r);
void Kind81TintedBurst(cEffectRecord& r);
void Kind85CheckpointRing(cEffectRecord& r);
void Kind156Glint(cEffectRecord& r);

// Moving sparks and glints (spark_kinds.cpp).
void Kind4Dot(cEffectRecord& r);
void Kind8CurlingStar(cEffectRecord& r);
void Kind11Streak(cEffectRecord& r);
void Kind12GrowingDot(cEffectRecord& r);
void Kind13SmallGrowingDot(cEffectRecord& r);
void Kind15SlowingSpark(cEffectRecord& r);
// Reads the player's position every frame, so it steers toward wherever the player is when it
// runs.
void Kind17HomingStreak(cEffectRecord& r);
void Kind20SpinningPuff(cEffectRecord& r);
void Kind24ShrinkingChip(cEffectRecord& r);
void Kind25TintedDot(cEffectRecord& r);
void Kind29SpinningStar(cEffectRecord& r);
void Kind33TintedMote(cEffectRecord& r);
void Kind36Fragment(cEffectRecord& r);
void Kind41StretchingBar(cEffectRecord& r);
void Kind47SpinningFlake(cEffectRecord& r);
void Kind49ShrinkingDot(cEffectRecord& r);
void Kind58TumblingChip(cEffectRecord& r);
void Kind59Bubble(cEffectRecord& r);
void Kind60TintedSparkle(cEffectRecord& r);
// The only kind in its family that never moves; it grows in place for five frames.
void Kind63GrowingSparkle(cEffectRecord& r);
void Kind80SlowMote(cEffectRecord& r);
// Shares its start with kind 80 and differs by starting alpha and life.
void Kind93FadingMote(cEffectRecord& r);
// Cuts its picture by the record's frame counter rather than its age.
void Kind97FrozenFragment(cEffectRecord& r);

// Streaks and bands (streak_kinds.cpp).
void Kind2ScreenLine(cEffectRecord& r);
// The colour is chosen by whether the angle is zero.
void Kind3WideBand(cEffectRecord& r);
// Kinds 21, 23 and 52 share one trail step and differ by length, width and life, so 52 sits here
// out of number order.
void Kind21LongTrail(cEffectRecord& r);
void Kind23ShortTrail(cEffectRecord& r);
void Kind52QuickTrail(cEffectRecord& r);
void Kind27TintedTrail(cEffectRecord& r);
void Kind32Splash(cEffectRecord& r);
// Uses the same splash frames as kind 32, so it sits beside it.
void Kind66SplitSplash(cEffectRecord& r);
void Kind39Dash(cEffectRecord& r);
// Spins in 200..556 and cuts a different source, while kinds 77, 89 and 91 spin in −556..−223 and
// share one source.
void Kind72Ribbon(cEffectRecord& r);
void Kind77BackRibbon(cEffectRecord& r);
void Kind89ShortRibbon(cEffectRecord& r);
void Kind91QuickRibbon(cEffectRecord& r);
// Adds the player's velocity after its own move.
void Kind94PlayerSpark(cEffectRecord& r);

// Drifting motes, petals, bubbles and beams (mote_kinds.cpp).
void Kind53FallingLeaf(cEffectRecord& r);
void Kind73FallingPuff(cEffectRecord& r);
void Kind74LeftDriftingPuff(cEffectRecord& r);
void Kind75RightDriftingPuff(cEffectRecord& r);
void Kind76RisingPuff(cEffectRecord& r);
void Kind78Cloud(cEffectRecord& r);
void Kind79Arrow(cEffectRecord& r);
void Kind86RisingBubble(cEffectRecord& r);
void Kind87RisingSpeck(cEffectRecord& r);
void Kind98Firefly(cEffectRecord& r);
void Kind99Beam(cEffectRecord& r);
void Kind111EdgeBand(cEffectRecord& r);
void Kind112Snowflake(cEffectRecord& r);
void Kind116RisingPetal(cEffectRecord& r);
void Kind117ObjectPetal(cEffectRecord& r);
void Kind118ObjectBubble(cEffectRecord& r);
void Kind120BlueBlob(cEffectRecord& r);
void Kind121BluePuff(cEffectRecord& r);

// Labels, overlays and large pictures (label_kinds.cpp).
void Kind37TumblingChip(cEffectRecord& r);
void Kind55TumblingLeaf(cEffectRecord& r);
void Kind61TintedSwirl(cEffectRecord& r);
void Kind67PlayerHalo(cEffectRecord& r);
void Kind68Word(cEffectRecord& r);
void Kind82Shedder(cEffectRecord& r);
void Kind84ScreenFlash(cEffectRecord& r);
void Kind90ShrinkingGlow(cEffectRecord& r);
void Kind92GrowingArrow(cEffectRecord& r);
void Kind96Confetti(cEffectRecord& r);
void Kind113RisingLabel(cEffectRecord& r);
void Kind114RisingLabel(cEffectRecord& r);
void Kind115RisingLabel(cEffectRecord& r);
void Kind125ClearHalo(cEffectRecord& r);
void Kind126ClearSparkle(cEffectRecord& r);
void Kind155Shockwave(cEffectRecord& r);
void Kind202GearShard(cEffectRecord& r);
void Kind204LevelUpLabel(cEffectRecord& r);
