// The stage names: each stage number's label and title, drawn on the puzzle stage's side panel (label and
// title) and by the stage-select markers (title only).
#include <iterator>

#include "engine/argb.h"
#include "engine/font.h"
#include "engine/scene_frame.h"
#include "records/stage_select_state.h"
#include "stageworld/stage_play_state.h"

namespace {

// Indexes into g_Fonts. DrawStageName checks each slot before use, so a font that is not loaded
// skips only its own line.
constexpr int kTitleFont = 3;  // "font_stasel.lfw"
constexpr int kLabelFont = 4;  // "font_stasel_s.lfw"
// Vertical gap from label to title: with y = 500 the label is drawn at 500 and the title at 528.
constexpr int kTitleDy = 28;
constexpr uint16_t kNamePriority = 33257;

// By stage number 1..50. Some labels end in a space or an ideographic space; they are kept as they are.
const StageName kStageNames[] = {
    {u"肩慣らし-1 ", u"「始」を押しましょう", 120},
    {u"肩慣らし-2", u"回転できるカラクリ", 100},
    {u"肩慣らし-3", u"移動できるカラクリ", 100},
    {u"肩慣らし-4", u"壊れるカラクリ", 100},
    {u"肩慣らし-5", u"からくり兵の向きを変えましょう", 30},
    {u"肩慣らし-6", u"移動床に注意", 130},
    {u"肩慣らし-7", u"便利な跳ねしめじですわ", 80},
    {u"肩慣らし-8", u"爆弾で破壊ですわ", 100},
    {u"肩慣らし-9", u"不思議な力で転移です", 70},
    {u"肩慣らし-10", u"おにぎりが焼けぬよう", 90},
    {u"大祷樹の森-1　", u"兵の向きとしめじの位置", 100},
    {u"大祷樹の森-2　", u"さてどこから始めましょう", 60},
    {u"大祷樹の森-3　", u"おにぎりは壊さずに", 100},
    {u"大祷樹の森-4　", u"あなたのもとに飛び込んで", 50},
    {u"大祷樹の森-5　", u"壊して回して", 130},
    {u"大祷樹の森-6　", u"流れに乗りますか？", 100},
    {u"大祷樹の森-7　", u"選ぶべき道", 150},
    {u"大祷樹の森-8　", u"2機での分担", 130},
    {u"大祷樹の森-9　", u"爆弾を消す方法色々", 100},
    {u"大祷樹の森-10　", u"弾んで活路を見出します", 70},
    {u"Fennick千水峡-1　", u"三叉の鉾", 160},
    {u"Fennick千水峡-2　", u"水惑いの道", 150},
    {u"Fennick千水峡-3　", u"壊す時間差", 150},
    {u"Fennick千水峡-4　", u"属性上書きのからくり", 70},
    {u"Fennick千水峡-5　", u"移動の選択肢", 130},
    {u"Fennick千水峡-6　", u"開拓道作り", 150},
    {u"Fennick千水峡-7　", u"峡谷を往く", 150},
    {u"Fennick千水峡-8　", u"転移を使いたいですね", 70},
    {u"Fennick千水峡-9　", u"砕いて砕いて", 130},
    {u"Fennick千水峡-10　", u"氷に阻まれOttilieさん", 70},
    {u"赤耀山-1　", u"合わせ矢印の山", 100},
    {u"赤耀山-2　", u"危険物を取り除きます", 70},
    {u"赤耀山-3　", u"無限参道", 160},
    {u"赤耀山-4　", u"苦悩の鞍の道", 130},
    {u"赤耀山-5　", u"棘に囲まれた地", 120},
    {u"赤耀山-6　", u"爆弾路", 170},
    {u"赤耀山-7　", u"棘の壁を超えましょう", 80},
    {u"赤耀山-8　", u"流れし赤い風", 130},
    {u"赤耀山-9　", u"転移を把握しましょう", 80},
    {u"赤耀山-10　", u"ねじれた山頂", 130},
    {u"霧厳城-1　", u"爆弾砦", 170},
    {u"霧厳城-2　", u"霧厳の回廊", 150},
    {u"霧厳城-3　", u"飛び石の双路", 130},
    {u"霧厳城-4", u"時の差を詠む", 130},
    {u"霧厳城-5", u"地下洞に潜む渦", 110},
    {u"霧厳城-6", u"惑いの廊下", 150},
    {u"霧厳城-7", u"踏み越える者", 130},
    {u"霧厳城-8", u"幾重にも歩みを刻みて", 90},
    {u"霧厳城-9", u"流るる天の間", 130},
    {u"霧厳城-10", u"Fennickを見渡す天守閣", 70},
};

}  // namespace

// One-based: stage 1 reads row 0 and stage 50 reads row 49; 0, negatives and 51 give null. The
// upper bound comes from the table's size, so added rows widen the range.
const StageName* StageNameOf(int stage) {
  if (stage < 1 || stage > static_cast<int>(std::size(kStageNames))) return nullptr;
  return &kStageNames[stage - 1];
}

// The stage comes from g_CurrentStage, not a parameter, and a stage outside the table draws
// nothing. x and y are truncated to whole pixels.
void cStagePlayState::DrawStageName(float x, float y) {
  const StageName* name = StageNameOf(g_CurrentStage);
  if (!name) return;
  // White with the record's PanelAlpha, so the name fades in step with the side panel.
  const uint32_t color = WithAlpha(PanelAlpha, 0xFFFFFFu);
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // The label appears only in the puzzle-stage scene. The title below is drawn in any scene that
  // calls this, which is how the select markers show the title alone.
  if (g_Scene == kScenePuzzleStage && g_Fonts[kLabelFont])
    g_Fonts[kLabelFont]->DrawStringProportional(name->label, ix, iy, kNamePriority, color);
  // The title sits titleDx to the right of the label and kTitleDy lower: stage 1 drawn at x = 1000
  // puts its title at 1120.
  if (g_Fonts[kTitleFont])
    g_Fonts[kTitleFont]->DrawStringProportional(name->title, ix + name->titleDx, iy + kTitleDy, kNamePriority, color);
}
