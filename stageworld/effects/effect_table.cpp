// The effect-kind table: kind number -> behaviour. A grep for a kind's number lands on its row here. Numbers
// without a row (83, 95, 103, 131-140, 142-149, 154, 157-159, 161-164, 167-199, 205-299 among them) have no
// behaviour: the frame step only ages such a record.
#include "stageworld/effects/effect_table.h"

#include "stageworld/effects/cell_kinds.h"
#include "stageworld/effects/sprite_kinds.h"

namespace {

struct KindTable {
  EffectKindFn rows[kEffectKindRows] = {};
  KindTable() {
    AddSpriteKinds(rows);
    AddCellEffectKinds(rows);
  }

  static void AddSpriteKinds(EffectKindFn (&table)[kEffectKindRows]) {
  table[1] = Kind1Flash;
  table[2] = Kind2ScreenLine;
  table[3] = Kind3WideBand;
  table[4] = Kind4Dot;
  table[5] = Kind5TurningRing;
  table[6] = Kind6Burst;
  table[8] = Kind8CurlingStar;
  table[9] = Kind9WideRing;
  table[11] = Kind11Streak;
  table[12] = Kind12GrowingDot;
  table[13] = Kind13SmallGrowingDot;
  table[15] = Kind15SlowingSpark;
  table[17] = Kind17HomingStreak;
  table[18] = Kind18FlatRing;
  table[20] = Kind20SpinningPuff;
  table[21] = Kind21LongTrail;
  table[23] = Kind23ShortTrail;
  table[24] = Kind24ShrinkingChip;
  table[25] = Kind25TintedDot;
  table[27] = Kind27TintedTrail;
  table[29] = Kind29SpinningStar;
  table[32] = Kind32Splash;
  table[33] = Kind33TintedMote;
  table[35] = Kind35SoftRing;
  table[36] = Kind36Fragment;
  table[37] = Kind37TumblingChip;
  table[38] = Kind38SmallRing;
  table[39] = Kind39Dash;
  table[41] = Kind41StretchingBar;
  table[42] = Kind42Star;
  table[43] = Kind43MovingBurst;
  table[44] = Kind44RisingBurst;
  table[47] = Kind47SpinningFlake;
  table[49] = Kind49ShrinkingDot;
  table[51] = Kind49ShrinkingDot;
  table[52] = Kind52QuickTrail;
  table[53] = Kind53FallingLeaf;
  table[54] = Kind54Glow;
  table[55] = Kind55TumblingLeaf;
  table[58] = Kind58TumblingChip;
  table[59] = Kind59Bubble;
  table[60] = Kind60TintedSparkle;
  table[61] = Kind61TintedSwirl;
  table[62] = Kind62DriftingPuff;
  table[63] = Kind63GrowingSparkle;
  table[64] = Kind64SpinningRing;
  table[65] = Kind64SpinningRing;
  table[66] = Kind66SplitSplash;
  table[67] = Kind67PlayerHalo;
  table[68] = Kind68Word;
  table[69] = Kind69Pillar;
  table[72] = Kind72Ribbon;
  table[73] = Kind73FallingPuff;
  table[74] = Kind74LeftDriftingPuff;
  table[75] = Kind75RightDriftingPuff;
  table[76] = Kind76RisingPuff;
  table[77] = Kind77BackRibbon;
  table[78] = Kind78Cloud;
  table[79] = Kind79Arrow;
  table[80] = Kind80SlowMote;
  table[81] = Kind81TintedBurst;
  table[82] = Kind82Shedder;
  table[84] = Kind84ScreenFlash;
  table[85] = Kind85CheckpointRing;
  table[86] = Kind86RisingBubble;
  table[87] = Kind87RisingSpeck;
  table[89] = Kind89ShortRibbon;
  table[90] = Kind90ShrinkingGlow;
  table[91] = Kind91QuickRibbon;
  table[92] = Kind92GrowingArrow;
  table[93] = Kind93FadingMote;
  table[94] = Kind94PlayerSpark;
  table[96] = Kind96Confetti;
  table[97] = Kind97FrozenFragment;
  table[98] = Kind98Firefly;
  table[99] = Kind99Beam;
  table[111] = Kind111EdgeBand;
  table[112] = Kind112Snowflake;
  table[113] = Kind113RisingLabel;
  table[114] = Kind114RisingLabel;
  table[115] = Kind115RisingLabel;
  table[116] = Kind116RisingPetal;
  table[117] = Kind117ObjectPetal;
  table[118] = Kind118ObjectBubble;
  table[120] = Kind120BlueBlob;
  table[121] = Kind121BluePuff;
  table[125] = Kind125ClearHalo;
  table[126] = Kind126ClearSparkle;
  table[155] = Kind155Shockwave;
  table[156] = Kind156Glint;
  table[202] = Kind202GearShard;
  table[204] = Kind204LevelUpLabel;
  }
};

const KindTable& Table() {
  static const KindTable table;
  return table;
}

}  // namespace

EffectKindFn EffectKindBehaviour(int kind) {
  // Row 0 stays empty: kind 0 is a finished or never used record.
  if (kind < 1 || kind >= kEffectKindRows) return nullptr;
  return Table().rows[kind];
}
