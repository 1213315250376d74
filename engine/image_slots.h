// The slots of g_ImageSets the game uses, each named once here, with the sheet it holds and who fills it.
// A slot is fixed per purpose: loaders fill it, drawers name it, and a sprite from a slot no loader fills
// is dropped by the queue. Lowest user: the engine's own set-up loads and the wipe.
#pragma once

enum ImageSlot : int {
  kLoadingSet = 0,            // img/system/loading.png (game set-up)
  kTitleSet = 2,              // img/system/title_set.png: the save-slot screen (title)
  kTitleSystemSet = 3,        // img/system/title_system.png: the title's background, logo and menu (title)
  kConfigSet = 5,             // img/system/config_set.png: options overlay, key configuration (title)
  kStorySet = 6,              // img/system/story1.png (title)
  kPortraitGearSet = 7,       // img/system/varnette_haguruma.png: the gear behind the portrait (title)
  kEndingSet = 8,             // img/system/ending.png (puzzle stage)
  kStageSelectCloudSet = 10,  // img/system/stageselect_cloud.png (stage select)
  kBackgroundSet = 11,        // the stage background by id (stage_background.cpp)
  // 12 to 16 and 48: background pictures no loader fills; a new background id releases them.
  kBackgroundExtra1Set = 12,
  kBackgroundExtra2Set = 13,
  kBackgroundExtra3Set = 14,
  kBackgroundExtra4Set = 15,
  kBackgroundExtra5Set = 16,
  kBackgroundEffectSet = 17,  // the background's effect picture, for the ids that have one
  kMapChipSet = 20,           // img/dot/mapchip.png (puzzle stage)
  kChipSetImageSet = 21,      // the map tiles of the stage's chip-set id (cMapBase::SetChipSet)
  kWipeSet = 22,              // img/system/wipe.png: squares, edges and strips (game set-up)
  kCommonEnemySet = 26,       // img/dot/commonenemy.png (puzzle stage)
  kTalkTestSet = 27,          // TalkTestObj's marks; no loader fills it
  kObjectSheetSet = 28,       // img/dot/object.png: pieces, robot, onigiri, edit marks, the pointer (title)
  kEnemyBulletSet = 29,       // img/dot/enemybullet.png (puzzle stage)
  kMainSet = 33,              // img/system/main_set.png: stage panel, board frame, tooltips (puzzle stage)
  kPortraitSet = 34,          // img/system/varnette.png: the heroine's portrait (title)
  kStageSelectSet = 39,       // img/system/stageselect_system.png: map, markers, digits, glow (title)
  kStageClearSet = 41,        // img/system/stageclear.png (puzzle stage)
  kStageClearEffectSet = 42,  // img/system/stageclear_effect.png (puzzle stage)
  kStageResultSet = 43,       // img/system/stageresult.png (puzzle stage; never drawn)
  kStageAddEffectSet = 45,    // img/addeffect.png again, additive (puzzle stage)
  kAddEffectSet = 46,         // img/addeffect.png, additive: most effect sprites (game set-up)
  kBackgroundExtra6Set = 48,
  kUnfilledEffectSet = 50,      // effect kinds 37, 55 and 67; no loader fills it
  kSparklerSheetSet = 57,       // effect kind 119; no loader fills slots 57 to 87 but 64, 67, 73 and 74
  kChipSheetSet = 61,           // effect kinds 150 to 152
  kSmokeSparkSheetSet = 64,     // dot table 25: smoke (cell 0) and spark (cell 1) (puzzle stage)
  kFlickerSheetSet = 65,        // effect kind 34
  kFlareSheetSet = 66,          // effect kind 102
  kBurstSheetSet = 67,          // dot table 24: effect kind 40's bursts (puzzle stage)
  kRippleSheetSet = 69,         // effect kinds 14, 45 and 109
  kPuffSheetSet = 70,           // effect kinds 22, 70, 123 and 124
  kBloomSheetSet = 71,          // effect kind 71
  kRisingLabelSheetSet = 72,    // effect kinds 46 and 48
  kOrbitSheetSet = 73,          // dot table 26: effect kind 100's lights (puzzle stage)
  kParticleSheetSet = 74,       // dot table 23: effect kind 57's smoke, shards and embers (puzzle stage)
  kEmberSheetSet = 75,          // effect kind 101
  kLanternSheetSet = 76,        // effect kinds 28, 130 (lanterns), 105, 107 (trails) and 122
  kDangerFrameSheetSet = 77,    // effect kind 110
  kPopSheetSet = 78,            // effect kinds 106 and 108
  kGreyCellSheetSet = 79,       // effect kind 127
  kLoopingFlareSheetSet = 80,   // effect kind 128
  kGreyParticleSheetSet = 82,   // effect kind 153, sub-kind value 0
  kGreyParticle2SheetSet = 83,  // effect kind 153, any other sub-kind value
  kWipeRiserSheetSet = 84,      // effect kind 203
  kValuePopupSheetSet = 85,     // the objects' value popup and effect kind 160
  kCurtainSheetSet = 87,        // effect kind 166
  kFuseBombSheetSet = 90,       // the fuse bomb; no loader fills slots 90 to 107 but 99
  kSpikeGearSheetSet = 92,      // TogeGear
  kSpikeBallSheetSet = 93,      // Toge_Move, Togeball_Bar, ScrewTogebar
  kBreakableSheetSet = 97,      // BrakeBlock and effect kind 7's shards
  kWipeSheetSet = 99,           // dot table 0: dark square, cloud strip, particles (game set-up)
  kDamageDigitSheetSet = 104,   // effect kind 201's digits
  kDamageDigit2SheetSet = 106,  // effect kind 201's digits at angle 1
  kBannerSheetSet = 107,        // effect kind 141
  kShopPanelSet = 135,          // the shop's panel; no loader fills slots 135 to 137
  kShopKeeperSet = 136,         // the shop keeper's poses
  kShopWindowSet = 137,         // the shop's message window and marks
};
