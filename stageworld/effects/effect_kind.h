// Effect kinds: the names of the kinds the game's code spawns or singles out, and the shape of one kind's
// behaviour (a function run once per frame on a live record, after aging).
#pragma once

#include <cstdint>

class cEffectRecord;

using EffectKindFn = void (*)(cEffectRecord&);

// Kinds are numbered 1..300; the dispatch table has a row for every number 0..300.
inline constexpr int kEffectKindRows = 301;

// A record's kind. Only the kinds the code names have a name here, each after its behaviour function
// (stageworld/effects/), number included, so a grep for a number finds its spawners and its table row.
// The underlying int32 holds every other number too: talk scripts may spawn any kind.
enum eEffectKind : int32_t {
  kEffectNone = 0,  // a finished or never used record
  kEffect3WideBand = 3,
  kEffect7FallingShard = 7,
  kEffect8CurlingStar = 8,
  kEffect9WideRing = 9,
  kEffect10StarBurst = 10,
  kEffect12GrowingDot = 12,
  kEffect14SpinningSmoke = 14,
  kEffect15SlowingSpark = 15,
  kEffect16BombBurst = 16,
  kEffect18FlatRing = 18,
  kEffect20SpinningPuff = 20,
  kEffect21LongTrail = 21,
  kEffect22BouncingSmoke = 22,
  kEffect26Spark = 26,
  kEffect27TintedTrail = 27,
  kEffect28Lantern = 28,
  kEffect29SpinningStar = 29,
  kEffect36Fragment = 36,
  kEffect38SmallRing = 38,
  kEffect40DefeatBurst = 40,
  kEffect46RisingLabel = 46,
  kEffect48FadingPuff = 48,
  kEffect52QuickTrail = 52,
  kEffect56Smoke = 56,
  kEffect57SheetParticle = 57,
  kEffect58TumblingChip = 58,
  kEffect59Bubble = 59,
  kEffect60TintedSparkle = 60,
  kEffect64SpinningRing = 64,
  kEffect65SpinningRing = 65,  // kind 64's behaviour under a second number
  kEffect66SplitSplash = 66,
  kEffect70GrowingPuff = 70,
  kEffect71Bloom = 71,
  kEffect77BackRibbon = 77,
  kEffect83Shed = 83,  // what kind 82 sheds; no behaviour, so the records only age
  kEffect85CheckpointRing = 85,
  kEffect100Orbit = 100,
  kEffect101Ember = 101,
  kEffect102Flare = 102,
  kEffect104Whirl = 104,
  kEffect109TallRipple = 109,
  kEffect110DangerFrame = 110,
  kEffect111EdgeBand = 111,
  kEffect116RisingPetal = 116,
  kEffect118ObjectBubble = 118,
  kEffect119Sparkler = 119,
  kEffect120BlueBlob = 120,
  kEffect123GrowingPuff = 123,
  kEffect125ClearHalo = 125,
  kEffect127GreyCell = 127,
  kEffect141Banner = 141,
  kEffect166Curtain = 166,
  kEffect200WipeMote = 200,
  kEffect201DamageNumber = 201,
  kEffect203WipeRiser = 203,
  kEffect204LevelUpLabel = 204,
};
