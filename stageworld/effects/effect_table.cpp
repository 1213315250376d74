// The effect-kind table: kind number -> behaviour, every kind's row here, so a grep for a kind's number lands
// on its row. Numbers without a row (83, 95, 103, 131-140, 142-149, 154, 157-159, 161-164, 167-199, 205-299)
// have no behaviour: the frame step only ages such a record.
#include "stageworld/effects/effect_table.h"

#include "stageworld/effects/cell_kind_list.h"
#include "stageworld/effects/sprite_kinds.h"

namespace {

// Row i holds kind i's behaviour; rows never assigned stay null, which is how a number gets no
// behaviour.
struct KindTable {
  // The empty braces null all 301 rows before the constructor assigns some of them, so any row it
  // skips reads as no behaviour.
  EffectKindFn rows[kEffectKindRows] = {};
  // This runs during compilation for kTable, so an index of kEffectKindRows or more here is a
  // compile error rather than an out-of-bounds write; a kind above 300 needs kEffectKindRows
  // raised first.
  constexpr KindTable() {
    // Each assignment stores a function pointer, and the same function may fill more than one row.
    rows[1] = Kind1Flash;
    rows[2] = Kind2ScreenLine;
    rows[3] = Kind3WideBand;
    rows[4] = Kind4Dot;
    rows[5] = Kind5TurningRing;
    rows[6] = Kind6Burst;
    rows[7] = Kind7FallingShard;
    rows[8] = Kind8CurlingStar;
    rows[9] = Kind9WideRing;
    rows[10] = Kind10StarBurst;
    rows[11] = Kind11Streak;
    rows[12] = Kind12GrowingDot;
    rows[13] = Kind13SmallGrowingDot;
    rows[14] = Kind14SpinningSmoke;
    rows[15] = Kind15SlowingSpark;
    rows[16] = Kind16BombBurst;
    rows[17] = Kind17HomingStreak;
    rows[18] = Kind18FlatRing;
    rows[19] = Kind19SideSweep;
    rows[20] = Kind20SpinningPuff;
    rows[21] = Kind21LongTrail;
    rows[22] = Kind22BouncingSmoke;
    rows[23] = Kind23ShortTrail;
    rows[24] = Kind24ShrinkingChip;
    rows[25] = Kind25TintedDot;
    rows[26] = Kind26Spark;
    rows[27] = Kind27TintedTrail;
    rows[28] = Kind28Lantern;
    rows[29] = Kind29SpinningStar;
    rows[30] = Kind30StarRing;
    rows[31] = Kind31PlayerSplash;
    rows[32] = Kind32Splash;
    rows[33] = Kind33TintedMote;
    rows[34] = Kind34Flicker;
    rows[35] = Kind35SoftRing;
    rows[36] = Kind36Fragment;
    rows[37] = Kind37TumblingChip;
    rows[38] = Kind38SmallRing;
    rows[39] = Kind39Dash;
    rows[40] = Kind40DefeatBurst;
    rows[41] = Kind41StretchingBar;
    rows[42] = Kind42Star;
    rows[43] = Kind43MovingBurst;
    rows[44] = Kind44RisingBurst;
    rows[45] = Kind45WideRipple;
    rows[46] = Kind46RisingLabel;
    rows[47] = Kind47SpinningFlake;
    rows[48] = Kind48FadingPuff;
    rows[49] = Kind49ShrinkingDot;
    // Kind 50 has its own defeat burst, separate from kind 40's.
    rows[50] = Kind50DefeatBurst;
    // Kind 51 shares kind 49's function, so the two numbers behave alike.
    rows[51] = Kind49ShrinkingDot;
    rows[52] = Kind52QuickTrail;
    rows[53] = Kind53FallingLeaf;
    rows[54] = Kind54Glow;
    rows[55] = Kind55TumblingLeaf;
    rows[56] = Kind56Smoke;
    rows[57] = Kind57SheetParticle;
    rows[58] = Kind58TumblingChip;
    rows[59] = Kind59Bubble;
    rows[60] = Kind60TintedSparkle;
    rows[61] = Kind61TintedSwirl;
    rows[62] = Kind62DriftingPuff;
    rows[63] = Kind63GrowingSparkle;
    rows[64] = Kind64SpinningRing;
    rows[65] = Kind64SpinningRing;
    rows[66] = Kind66SplitSplash;
    rows[67] = Kind67PlayerHalo;
    rows[68] = Kind68Word;
    rows[69] = Kind69Pillar;
    rows[70] = Kind70GrowingPuff;
    // Kinds 70 and 71 both start from a grey tint, 64 and 128 respectively.
    rows[71] = Kind71Bloom;
    rows[72] = Kind72Ribbon;
    rows[73] = Kind73FallingPuff;
    rows[74] = Kind74LeftDriftingPuff;
    rows[75] = Kind75RightDriftingPuff;
    rows[76] = Kind76RisingPuff;
    rows[77] = Kind77BackRibbon;
    rows[78] = Kind78Cloud;
    rows[79] = Kind79Arrow;
    rows[80] = Kind80SlowMote;
    rows[81] = Kind81TintedBurst;
    rows[82] = Kind82Shedder;
    rows[84] = Kind84ScreenFlash;
    rows[85] = Kind85CheckpointRing;
    rows[86] = Kind86RisingBubble;
    rows[87] = Kind87RisingSpeck;
    rows[88] = Kind88Splash;
    rows[89] = Kind89ShortRibbon;
    rows[90] = Kind90ShrinkingGlow;
    rows[91] = Kind91QuickRibbon;
    rows[92] = Kind92GrowingArrow;
    rows[93] = Kind93FadingMote;
    rows[94] = Kind94PlayerSpark;
    rows[96] = Kind96Confetti;
    rows[97] = Kind97FrozenFragment;
    rows[98] = Kind98Firefly;
    rows[99] = Kind99Beam;
    rows[100] = Kind100Orbit;
    rows[101] = Kind101Ember;
    rows[102] = Kind102Flare;
    rows[104] = Kind104Whirl;
    rows[105] = Kind105PlayerTrail;
    rows[106] = Kind106Pop;
    rows[107] = Kind107Trail;
    rows[108] = Kind108SlowPop;
    rows[109] = Kind109TallRipple;
    // Kind 110 draws at the screen origin, whatever the record's position.
    rows[110] = Kind110DangerFrame;
    rows[111] = Kind111EdgeBand;
    rows[112] = Kind112Snowflake;
    // Rows 113 to 115 each have their own rising-label function, apart from kind 46's.
    rows[113] = Kind113RisingLabel;
    rows[114] = Kind114RisingLabel;
    rows[115] = Kind115RisingLabel;
    rows[116] = Kind116RisingPetal;
    rows[117] = Kind117ObjectPetal;
    rows[118] = Kind118ObjectBubble;
    rows[119] = Kind119Sparkler;
    rows[120] = Kind120BlueBlob;
    rows[121] = Kind121BluePuff;
    rows[122] = Kind122GrowingCell;
    rows[123] = Kind123GrowingPuff;
    rows[124] = Kind124PlayerAura;
    rows[125] = Kind125ClearHalo;
    rows[126] = Kind126ClearSparkle;
    rows[127] = Kind127GreyCell;
    rows[128] = Kind128LoopingFlare;
    rows[129] = Kind129StretchedSpark;
    rows[130] = Kind130RisingLantern;
    // Kind 141's banner is the only row between 131 and 149.
    rows[141] = Kind141Banner;
    // Rows 150 to 152 differ only in the arguments their functions pass to one shared chip step:
    // falling, flattened to half height, or floating.
    rows[150] = Kind150FallingChip;
    rows[151] = Kind151FlatChip;
    rows[152] = Kind152FloatingChip;
    rows[153] = Kind153GreyParticle;
    rows[155] = Kind155Shockwave;
    rows[156] = Kind156Glint;
    rows[160] = Kind160Tag;
    rows[165] = Kind165Curtains;
    rows[166] = Kind166Curtain;
    // Rows 200 and 203 are the wipe's motes; 203 marks its record persistent on its first frame.
    rows[200] = Kind200WipeMote;
    rows[201] = Kind201DamageNumber;
    rows[202] = Kind202GearShard;
    rows[203] = Kind203WipeRiser;
    rows[204] = Kind204LevelUpLabel;
    // This is the highest row, index kEffectKindRows - 1.
    rows[300] = Kind300Shade;
  }
};

// Built at compile time: the frame step looks a kind up for every live record, with no start-up guard.
constexpr KindTable kTable;

}  // namespace

// Returns null for numbers outside 1..300 and for rows left empty, so a caller must test the
// result before calling it.
EffectKindFn EffectKindBehaviour(int kind) {
  // Row 0 stays empty: kind 0 is a finished or never used record.
  if (kind < 1 || kind >= kEffectKindRows) return nullptr;
  // Example: kind 301 or -5 returns before this read, kind 83 reaches it and gets null, and kind
  // 201 gets Kind201DamageNumber.
  return kTable.rows[kind];
}
