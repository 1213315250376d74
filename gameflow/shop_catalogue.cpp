// The shop's catalogue and lines, as tables.
#include "gameflow/shop_catalogue.h"

#include "gameflow/cShopManager.h"

namespace {

// The six lines differ only in the world number. Items 68 to 73 use them in order.
constexpr const char16_t* kHintLines[6] = {
    u"ふむふむ…？捜し物のヒントをくれるみたいやね～♪\n1Wを探してくれるみたいでっせ♪",
    u"ふむふむ…？捜し物のヒントをくれるみたいやね～♪\n2Wを探してくれるみたいでっせ♪",
    u"ふむふむ…？捜し物のヒントをくれるみたいやね～♪\n3Wを探してくれるみたいでっせ♪",
    u"ふむふむ…？捜し物のヒントをくれるみたいやね～♪\n4Wを探してくれるみたいでっせ♪",
    u"ふむふむ…？捜し物のヒントをくれるみたいやね～♪\n5Wを探してくれるみたいでっせ♪",
    u"ふむふむ…？捜し物のヒントをくれるみたいやね～♪\n6Wを探してくれるみたいでっせ♪",
};

// Items 41 and 42 add lives, which play no part in this game: they only take the gems.
const ShopItem kShopItems[] = {
    {41, 41, u"１あっぷ！", u"Wendleさんの残機がひとつふえます！", ShopEffect::None, 0, 0},
    {42, 42, u"１０あっぷ！", u"Wendleさんの残機が１０ふえますよ！", ShopEffect::None, 0, 0},
    {43, 43, u"いもようかん", u"美味しいおいしい芋ようかんです♪\n戦いに備えてくださいな！", ShopEffect::MaxHpUp, 0, 0},
    {45, 45, u"うめこぶちゃ", u"少し休憩していきはります？\n元気になりますよ～♪", ShopEffect::Refill, 0, 0},
    {46, 46, u"中間ポイント！",
     u"これで安心。中間ポイントです。\nもしミスしてしまってもここからスタートできまっせ～。", ShopEffect::Checkpoint, 0,
     0},
    {47, 47, u"敵さんレベルアップ", u"敵さんのレベルが上がります。\nレベル上げが好きなあなたに♪",
     ShopEffect::EnemyLevelUp, 0, 0},
    {48, 51, u"炎の精霊の加護", u"Wendleさんの炎のチカラを強くしまっせ～。\n炎系の攻撃力がアップします！",
     ShopEffect::Multiplier, 0, 49},
    {52, 55, u"水の精霊の加護", u"Wendleさんの水のチカラを強くしまっせ～。\n水、氷系の攻撃力がアップします！",
     ShopEffect::Multiplier, 1, 53},
    {56, 59, u"雷の精霊の加護", u"Wendleさんの雷のチカラを強くしまっせ～。\n雷・光系の攻撃力がアップします！",
     ShopEffect::Multiplier, 2, 57},
    {60, 63, u"魔法武器指南書",
     u"Wendleさんの魔法の武器のチカラを強くしまっせ～。\n魔法武器系の攻撃力がアップします！", ShopEffect::Multiplier,
     3, 61},
    {64, 67, u"時の精霊の加護",
     u"Wendleさんの時間を操るチカラを強くしまっせ～。\n時間操作系の魔法時間がアップします！",
     ShopEffect::Multiplier, 5, 64},
    {68, 68, u"海辺の絆", kHintLines[0], ShopEffect::MarkOnly, 0, 68},
    {69, 69, u"サンゴの絆", kHintLines[1], ShopEffect::MarkOnly, 0, 69},
    {70, 70, u"海の火の絆", kHintLines[2], ShopEffect::MarkOnly, 0, 70},
    {71, 71, u"夢の絆", kHintLines[3], ShopEffect::MarkOnly, 0, 71},
    {72, 72, u"氷河の絆", kHintLines[4], ShopEffect::MarkOnly, 0, 72},
    {73, 73, u"水底の絆", kHintLines[5], ShopEffect::MarkOnly, 0, 73},
    {74, 74, u"海辺の絆", nullptr, ShopEffect::None, 0, 0},
    {75, 75, u"ヨクミエール", u"これを使えばWendleさんが与えたダメージが\n見えまっせ♪不思議ですな～",
     ShopEffect::MarkOnly, 0, 75},
};

// The ids 76 to 82 lie outside every item range, so ShopLine's lookup order never decides between
// a line and an item. A pose of kPoseUnchanged leaves that pose as it is, and frames 0 keeps the
// line.
const ShopLineEntry kShopLines[] = {
    {76, u"おいでやす～。ええもの揃うてますで～♪", kPoseUnchanged, kPoseUnchanged, 150},
    {77, u"まいどおおきに～♪", 2, 1, 120},
    {78, u"おっとぉ？おかねが足らんへんみたいですな～？", 1, 2, 120},
    {79, u"もう元気いっぱいみたいやなぁ♪", 2, kPoseUnchanged, 120},
    {80, u"そりゃ食べ過ぎやわ～", 1, kPoseUnchanged, 120},
    {81, u"今後ともごひいきに～", 2, kPoseUnchanged, 0},
    {82, u"売り切れなんですわ～。かんにんな～。", 1, 0, 0},
};

}  // namespace

// A linear search for the first item whose inclusive range holds the id. For example, 50 falls in
// 48..51 and returns the fire item, while 44 lies between 43 and 45 and returns null. No ranges
// overlap, so the order of the table does not change the result.
const ShopItem* FindShopItem(int id) {
  for (const ShopItem& item : kShopItems)
    if (id >= item.firstId && id <= item.lastId) return &item;
  return nullptr;
}

const ShopLineEntry* FindShopLine(int id) {
  for (const ShopLineEntry& entry : kShopLines)
    if (entry.id == id) return &entry;
  return nullptr;
}

// Null for an id outside the catalogue.
const char16_t* ShopItemName(int id) {
  const ShopItem* item = FindShopItem(id);
  return item ? item->name : nullptr;
}

// The shopkeeper's lines are searched before the items. The result is null for an id found in
// neither, and for an item with no line, such as 74.
const char16_t* ShopLine(int id) {
  if (const ShopLineEntry* entry = FindShopLine(id)) return entry->line;
  const ShopItem* item = FindShopItem(id);
  return item ? item->line : nullptr;
}
