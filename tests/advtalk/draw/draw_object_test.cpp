// Talk objects over time: the timed list folded into the base when final, SetFinal, late AddDrawEffect,
// delete countdowns, colour and alpha, composites (moves, children, effects shared by children) and the
// sentence's reveal countdown.
#include <gtest/gtest.h>

#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/pool_baseline.h"

namespace {

using DrawObjectTest = PoolBaselineTest;

void StepTimes(IDrawObject& object, int times, bool skip = false) {
  for (int i = 0; i < times; ++i) object.Step(skip);
}

std::shared_ptr<ImageDrawObject> MakeImage(float x, float y) {
  return MakeImageDrawObject(CADVPoint(x, y), nullptr, CADVRect(0, 0, 16, 8), 0xFFFFFFFF, false);
}

// The reveal set a message gives each character: hidden until `at`, then shown.
DrawEffect RevealAt(uint32_t at) {
  DrawEffect e;
  e.alpha(0, 0, -255, 0);
  e.alpha(at, 0, 255, 0);
  return e;
}

}  // namespace

TEST_F(DrawObjectTest, TimedAlphaIsFoldedIntoTheBaseWhenItEnds) {
  auto object = MakeImage(0, 0);
  {
    DrawEffect e;
    e.alpha(10, 20, -100, 0);
    object->SetDrawEffect(e);
  }
  const long lists = adv_pool::LiveOfKind<EffectList>().load();
  std::vector<uint32_t> alphas;
  for (int frame = 0; frame <= 31; ++frame) {
    object->Step(false);
    alphas.push_back(object->CurrentColor() >> 24);
    if (frame < 30) {
      EXPECT_EQ(object->GetAlpha(), 255) << frame;
    }
  }
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(alphas[frame], 255u) << frame;
  EXPECT_EQ(alphas[15], 230u);
  EXPECT_EQ(alphas[29], 160u);
  EXPECT_EQ(alphas[30], 155u);
  EXPECT_EQ(alphas[31], 155u);
  EXPECT_EQ(object->GetAlpha(), 155) << "the base took the result";
  EXPECT_FALSE(object->TimedEffects());
  EXPECT_EQ(adv_pool::LiveOfKind<EffectList>().load(), lists - 1) << "the released list went back to its pool";
}

TEST_F(DrawObjectTest, SetFinalInMidMoveLandsAtTheEnd) {
  auto object = MakeImage(100, 0);
  DrawEffect e;
  e.move(0, 30, 30, 0, 0);
  object->SetDrawEffect(e);
  StepTimes(*object, 10);
  EXPECT_EQ(object->CurrentRect().p.x, 109);
  object->SetFinal();
  object->Step(false);
  EXPECT_EQ(object->CurrentRect().p.x, 130);
  EXPECT_EQ(object->GetRect().p.x, 130);
  StepTimes(*object, 5);
  EXPECT_EQ(object->CurrentRect().p.x, 130);
}

// Start frames count from the last SetDrawEffect, so effects added at frame 50 that already ended apply in
// full at once; the object then never turns final (its frame is past the total length) and shows the same.
TEST_F(DrawObjectTest, AddDrawEffectLateAppliesEndedEffectsAtOnce) {
  auto object = MakeImage(0, 0);
  StepTimes(*object, 50);
  DrawEffect e;
  e.move(0, 30, 30, 0, 0);
  object->AddDrawEffect(e);
  object->Step(false);
  EXPECT_EQ(object->CurrentRect().p.x, 30);
  StepTimes(*object, 100);
  EXPECT_EQ(object->CurrentRect().p.x, 30);
  EXPECT_EQ(object->GetRect().p.x, 0);
  EXPECT_TRUE(object->TimedEffects());
}

TEST_F(DrawObjectTest, SetDelete) {
  struct Case { const char* name; int32_t n; int stepsBefore; };
  const Case kCases[] = {{"three steps", 3, 2}, {"zero: at once", 0, 0}, {"negative: at once", -1, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<IDrawObject> kinds[] = {MakeImage(0, 0), MakeMultiDrawObject({}), MakeStringDrawObject({})};
    for (const auto& object : kinds) {
      object->SetDelete(c.n);
      StepTimes(*object, c.stepsBefore);
      EXPECT_EQ(object->IsDeleted(), c.n <= 0);
      object->Step(false);
      EXPECT_TRUE(object->IsDeleted());
    }
  }
}

TEST_F(DrawObjectTest, SetAlphaKeepsTheColourBytes) {
  auto object = MakeImage(0, 0);
  object->SetColorValue(0x11223344);
  object->SetAlpha(128);
  EXPECT_EQ(object->GetColor(), 0x80223344u);
  EXPECT_EQ(object->GetAlpha(), 128);
}

TEST_F(DrawObjectTest, CompositesMoveAndColourTheirChildren) {
  auto group = MakeMultiDrawObject(CADVPoint(300, 400));
  auto child = MakeImage(10, 20);
  group->AddChild(child);
  group->AddChild(nullptr);
  EXPECT_EQ(child->GetRect().p.x, 310);
  EXPECT_EQ(child->GetRect().p.y, 420);
  EXPECT_EQ(group->Children().size(), 1u);

  auto text = MakeStringDrawObject(CADVPoint(100, 50));
  auto a = MakeTextDrawObject(CADVPoint(100, 50), "a", 1);
  auto b = MakeTextDrawObject(CADVPoint(120, 50), "b", 1);
  text->AddLaidOutChild(a);
  text->AddLaidOutChild(b);
  text->SetPos(CADVPoint(110, 70));
  EXPECT_EQ(a->GetRect().p.x, 110);
  EXPECT_EQ(b->GetRect().p.x, 130);
  EXPECT_EQ(b->GetRect().p.y, 70);

  text->SetColor("0xFF102030");
  EXPECT_EQ(a->GetColor(), 0xFF102030u);
  text->SetAlpha(0x40);
  EXPECT_EQ(b->GetColor(), 0x40102030u);
}

// A group's children run on their own counters; a string's children are evaluated at the string's counter.
TEST_F(DrawObjectTest, ChildCounters) {
  auto group = MakeMultiDrawObject({});
  auto body = MakeImage(0, 0), face = MakeImage(0, 0);
  group->AddChild(body);
  group->AddChild(face);
  StepTimes(*group, 5);
  face->ClearEffect();
  group->Step(false);
  EXPECT_EQ(body->GetCount(), 6);
  EXPECT_EQ(face->GetCount(), 1);
  EXPECT_EQ(group->GetCount(), 0);

  auto text = MakeStringDrawObject({});
  auto glyph = MakeTextDrawObject({}, "x", 1);
  text->AddLaidOutChild(glyph);
  DrawEffect e;
  e.move(0, 10, 10, 0, 0);
  text->SetDrawEffect(e);
  StepTimes(*text, 5);
  EXPECT_EQ(text->GetCount(), 5);
  EXPECT_EQ(glyph->GetCount(), 0);
  EXPECT_EQ(glyph->CurrentRect().p.x, 4) << "evaluated at the string's frame 4";
}

// The body and face share the entrance set's list: a move given to the character through its group grows
// that list once and moves the character once.
TEST_F(DrawObjectTest, GroupAddDrawEffectGrowsEachSharedListOnce) {
  auto group = MakeMultiDrawObject(CADVPoint(500, 0));
  auto body = MakeImage(0, 0), face = MakeImage(0, 0);
  group->AddChild(body);
  group->AddChild(face);
  DrawEffect entrance;
  entrance.alpha(0, 0, -255, 0);
  entrance.alpha(0, 10, 255, 0);
  entrance.move(0, 0, -20, 0, 0);
  entrance.move(0, 10, 20, 0, 0);
  group->AddDrawEffect(entrance);
  ASSERT_EQ(body->TimedEffects(), face->TimedEffects());
  DrawEffect shift;
  shift.move(0, 0, 20, 0, 0);
  group->AddDrawEffect(shift);
  EXPECT_EQ(entrance.Timed()->Entries.size(), 5u);
  StepTimes(*group, 12);
  EXPECT_EQ(body->GetRect().p.x, 520);
  EXPECT_EQ(face->GetRect().p.x, 520);

  // A refused loop changes no child's list.
  DrawEffect other;
  other.move(0, 5, 1, 0, 0);
  auto extra = MakeImage(0, 0);
  extra->SetDrawEffect(other);
  group->AddChild(extra);
  DrawEffect looping;
  looping.loop(0, 1, other);
  EXPECT_THROW(group->AddDrawEffect(looping), LoopRefusedError);
  EXPECT_EQ(other.Timed()->Entries.size(), 1u);
}

// The set an object already shares, added again, is appended to itself: its entries double.
TEST_F(DrawObjectTest, AddingTheSharedSetAgainDoublesIt) {
  auto object = MakeImage(0, 0);
  DrawEffect e;
  e.move(0, 0, 10, 0, 0);
  e.move(0, 4, 10, 0, 0);
  object->SetDrawEffect(e);
  object->AddDrawEffect(e);
  EXPECT_EQ(e.Timed()->Entries.size(), 4u);
  StepTimes(*object, 6);
  EXPECT_EQ(object->GetRect().p.x, 40);
}

TEST_F(DrawObjectTest, SentenceRevealAndCountdown) {
  stMessageWindowSetting setting;
  auto sentence = MakeSentStringDrawObject({}, &setting);
  auto a = MakeTextDrawObject({}, "a", 1), b = MakeTextDrawObject({}, "b", 1);
  sentence->AddLaidOutChild(a);
  sentence->AddLaidOutChild(b);
  a->SetDrawEffect(RevealAt(4));
  b->SetDrawEffect(RevealAt(8));
  sentence->SetRevealCountdown(200);
  sentence->Step(false);
  EXPECT_EQ(a->CurrentColor() >> 24, 0u);
  sentence->Step(true);
  EXPECT_EQ(a->CurrentColor() >> 24, 255u) << "skip shows every character at once";
  EXPECT_EQ(b->CurrentColor() >> 24, 255u);
  EXPECT_EQ(sentence->GetRevealCountdown(), 0);

  struct Case { const char* name; bool autoFlag; int steps; int32_t countdown; };
  const Case kCases[] = {
      {"auto off: still at the auto wait", false, 5, 120},
      {"auto off: drops to 0 once below the auto wait", false, 6, 0},
      {"auto on: keeps counting", true, 6, 119},
      {"auto on: down to 0", true, 125, 0},
      {"auto on: stays at 0", true, 130, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setting.AutoFlag = c.autoFlag;
    auto countdown = MakeSentStringDrawObject({}, &setting);
    countdown->SetRevealCountdown(125);
    StepTimes(*countdown, c.steps);
    EXPECT_EQ(countdown->GetRevealCountdown(), c.countdown);
  }
}

// Kept as the system does it: an entry appended to a set after the set went to an object joins the
// object's list unsorted and without a new total length, so the object turns final at the old length and
// finishes the late entry at once.
TEST_F(DrawObjectTest, EntriesAppendedAfterHandingOverFinishWithTheOldLength) {
  auto object = MakeImage(0, 0);
  DrawEffect e;
  e.move(0, 10, 10, 0, 0);
  object->SetDrawEffect(e);
  e.move(0, 50, 0, 50, 0);
  EXPECT_EQ(object->TotalLength(), 10);
  StepTimes(*object, 10);
  EXPECT_EQ(object->CurrentRect().p.y, 9);
  object->Step(false);
  EXPECT_EQ(object->GetRect().p.x, 10);
  EXPECT_EQ(object->GetRect().p.y, 50);
}
