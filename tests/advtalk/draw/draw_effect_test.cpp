// Draw effects: each kind's value frame by frame, loops and their periods, the refused loops, and the
// number rules at the edges of their ranges (saturated frame sums, clamped deltas, stable order).
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "advtalk/draw/DrawEffect.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/pool_baseline.h"

namespace {

enum class Channel { kX, kAlpha, kColor, kAngle };

// The object's current value of one channel after evaluating `e` at frame t, from the given base colour.
double Evaluate(const DrawEffect& e, uint32_t t, Channel channel, uint32_t baseColor = 0xFFFFFFFF) {
  auto object = MakeNullDrawObject();
  object->SetColorValue(baseColor);
  object->SetDrawEffect(e);
  object->Update(t);
  switch (channel) {
    case Channel::kX: return object->CurrentRect().p.x;
    case Channel::kAlpha: return object->CurrentColor() >> 24;
    case Channel::kColor: return object->CurrentColor();
    case Channel::kAngle: return object->CurrentAngle();
  }
  return 0;
}

using DrawEffectTest = PoolBaselineTest;

constexpr std::array<uint32_t, 7> kFrames = {0, 2, 3, 5, 29, 30, 31};

struct EffectCase {
  const char* name;
  std::function<void(DrawEffect&)> build;
  Channel channel;
  uint32_t baseColor;
  std::array<double, 7> expected;  // at kFrames
};

const EffectCase kEffectCases[] = {
    {"move +10 over 30", [](DrawEffect& e) { e.move(0, 30, 10, 0, 0); }, Channel::kX, 0xFFFFFFFF,
     {0, 0, 1, 1, 9, 10, 10}},
    {"move -10 over 30", [](DrawEffect& e) { e.move(0, 30, -10, 0, 0); }, Channel::kX, 0xFFFFFFFF,
     {0, 0, -1, -1, -9, -10, -10}},
    {"alpha +100 over 10 from 200", [](DrawEffect& e) { e.alpha(0, 10, 100, 0); }, Channel::kAlpha, 0xC8FFFFFF,
     {200, 220, 230, 250, 255, 255, 255}},
    {"colour -300 over 30 clamps red, green, blue, not alpha", [](DrawEffect& e) { e.color(0, 30, -300, 0); },
     Channel::kColor, 0x80FF8040, {0x80FF8040, 0x80EB6C2C, 0x80E16222, 0x80CD4E0E, 0x80000000, 0x80000000, 0x80000000}},
    {"rotate 3 rad over 30", [](DrawEffect& e) { e.rotate(0, 30, 3.0, 0); }, Channel::kAngle, 0xFFFFFFFF,
     {0, 0.2, 0.3, 0.5, 2.9, 3.0, 3.0}},
    {"duration-0 switches: hidden, then shown from frame 30",
     [](DrawEffect& e) { e.alpha(0, 0, -255, 0); e.alpha(30, 0, 255, 0); }, Channel::kAlpha, 0xFFFFFFFF,
     {0, 0, 0, 0, 0, 255, 255}},
    {"duration-0 move switches on at its start", [](DrawEffect& e) { e.move(3, 0, 7, 0, 0); }, Channel::kX,
     0xFFFFFFFF, {0, 0, 7, 7, 7, 7, 7}},
    {"persistent move drifts past its duration", [](DrawEffect& e) { e.movePersistent(0, 30, 30, 0, 0); },
     Channel::kX, 0xFFFFFFFF, {0, 2, 3, 5, 29, 30, 31}},
    {"persistent effect of duration 0 does nothing", [](DrawEffect& e) { e.movePersistent(0, 0, 30, 0, 0); },
     Channel::kX, 0xFFFFFFFF, {0, 0, 0, 0, 0, 0, 0}},
    {"persistent alpha runs into its clamp", [](DrawEffect& e) { e.alphaPersistent(0, 10, -100, 0); },
     Channel::kAlpha, 0xFFFFFFFF, {255, 235, 225, 205, 0, 0, 0}},
    {"persistent rotation keeps turning", [](DrawEffect& e) { e.rotatePersistent(2, 10, 1.0, 0); },
     Channel::kAngle, 0xFFFFFFFF, {0, 0, 0.1, 0.3, 2.7, 2.8, 2.9}},
};

}  // namespace

TEST_F(DrawEffectTest, KindsFrameByFrame) {
  for (const EffectCase& c : kEffectCases) {
    SCOPED_TRACE(c.name);
    DrawEffect e;
    c.build(e);
    for (std::size_t i = 0; i < kFrames.size(); ++i)
      EXPECT_NEAR(Evaluate(e, kFrames[i], c.channel, c.baseColor), c.expected[i], 1e-9) << "frame " << kFrames[i];
  }
}

TEST_F(DrawEffectTest, Loops) {
  DrawEffect inner;
  inner.move(0, 30, 30, 0, 0);
  DrawEffect timed;
  timed.loop(0, 2, inner);
  const auto& loop = static_cast<const LoopDrawEffectObject&>(*timed.Timed()->Entries[0]);
  EXPECT_EQ(loop.Period(), 30u);
  EXPECT_EQ(loop.Duration(), 60u);
  DrawEffect endless;
  endless.loopPersistent(10, inner);
  DrawEffect empty, reservedEmpty(5);
  DrawEffect overEmpty;
  overEmpty.loop(0, 3, empty);
  overEmpty.loop(0, 3, reservedEmpty);
  overEmpty.loopPersistent(0, empty);
  struct Case { const char* name; const DrawEffect& e; uint32_t frame; double x; };
  const Case kCases[] = {
      {"moves during the first cycle", timed, 29, 29},     {"the cycle's last frame is finished", timed, 30, 30},
      {"the second cycle starts again", timed, 31, 0},     {"second cycle", timed, 59, 28},
      {"final from the loop's end", timed, 60, 30},        {"final long after", timed, 1000, 30},
      {"persistent loop before its start", endless, 9, 0}, {"persistent loop starts", endless, 10, 0},
      {"persistent loop finishes a cycle", endless, 40, 30}, {"and starts the next", endless, 41, 0},
      {"and never stops", endless, 10 + 31 * 1000 + 5, 5}, {"loops over empty sets do nothing", overEmpty, 7, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Evaluate(c.e, c.frame, Channel::kX), c.x);
  }
}

// The loop shares the set's list: later entries join it, but the period was fixed when it was made.
TEST_F(DrawEffectTest, EntriesAddedAfterALoopJoinItWithoutChangingItsPeriod) {
  DrawEffect inner;
  inner.move(0, 30, 30, 0, 0);
  DrawEffect outer;
  outer.loopPersistent(0, inner);
  inner.move(0, 60, 0, 60, 0);
  EXPECT_EQ(static_cast<const PersistentLoopDrawEffectObject&>(*outer.Persistent()->Entries[0]).Period(), 30u);
  auto object = MakeNullDrawObject();
  object->SetDrawEffect(outer);
  object->Update(20);
  EXPECT_EQ(object->CurrentRect().p.x, 20);
  EXPECT_EQ(object->CurrentRect().p.y, 20);
  object->Update(31);  // a new cycle
  EXPECT_EQ(object->CurrentRect().p.y, 0);
}

// Each refusal leaves every set as it was.
TEST_F(DrawEffectTest, LoopsThatWouldReachThemselvesAreRefused) {
  DrawEffect self;
  self.move(0, 10, 1, 0, 0);
  EXPECT_THROW(self.loop(0, 2, self), LoopRefusedError);
  EXPECT_EQ(self.Timed()->Entries.size(), 1u);

  DrawEffect a, b;
  a.move(0, 10, 1, 0, 0);
  b.move(0, 10, 1, 0, 0);
  a.loop(0, 1, b);
  EXPECT_THROW(b.loop(0, 1, a), LoopRefusedError) << "two sets looping over each other";
  EXPECT_EQ(b.Timed()->Entries.size(), 1u);

  DrawEffect c;
  c.loop(0, 1, a);
  EXPECT_THROW(b.loop(0, 1, c), LoopRefusedError) << "reached through a second set";

  // A persistent loop over the set's own timed list reaches no list it joins.
  self.loopPersistent(0, self);
  EXPECT_EQ(Evaluate(self, 10, Channel::kX), 2);

  // A set without a timed list loops over nothing rather than over the list the loop then creates.
  DrawEffect fresh;
  fresh.loop(0, 3, fresh);
  EXPECT_EQ(Evaluate(fresh, 100, Channel::kX), 0);
}

// The object's list is checked too: a loop over the very list an object shares cannot join that list.
TEST_F(DrawEffectTest, AddDrawEffectRefusesALoopOverTheObjectsOwnList) {
  DrawEffect e;
  e.move(0, 10, 10, 0, 0);
  DrawEffect f;
  f.loop(0, 1, e);
  auto object = MakeNullDrawObject();
  object->SetDrawEffect(e);
  object->Step(false);
  EXPECT_THROW(object->AddDrawEffect(f), LoopRefusedError);
  EXPECT_EQ(e.Timed()->Entries.size(), 1u);
  EXPECT_EQ(object->GetCount(), 1);
  EXPECT_EQ(object->TotalLength(), 10);
}

TEST_F(DrawEffectTest, LoopNestingIsBounded) {
  // Built in a loop as a script would: the builder refuses the level past the bound.
  std::vector<DrawEffect> chain(10000);
  chain[0].move(0, 0, 5, 0, 0);
  std::size_t built = 1;
  try {
    for (; built < chain.size(); ++built) chain[built].loop(0, 1, chain[built - 1]);
  } catch (const LoopRefusedError&) {
  }
  EXPECT_EQ(built, std::size_t(kMaxLoopNesting) + 1);
  EXPECT_EQ(Evaluate(chain[kMaxLoopNesting], 0, Channel::kX), 5) << "the deepest allowed nesting is evaluated";

  // Appending to the bottom of a full chain nests deeper than any builder allows; evaluation leaves the
  // levels past the bound out instead of descending without end.
  std::vector<DrawEffect> other(kMaxLoopNesting);
  other[0].move(0, 0, 7, 0, 0);
  for (int i = 1; i < kMaxLoopNesting; ++i) other[i].loop(0, 1, other[i - 1]);
  chain[0].loop(0, 1, other[kMaxLoopNesting - 1]);
  EXPECT_EQ(Evaluate(chain[0], 0, Channel::kX), 12);
  EXPECT_EQ(Evaluate(chain[kMaxLoopNesting], 0, Channel::kX), 5);
}

TEST_F(DrawEffectTest, FrameSumsSaturateAt32Bits) {
  EXPECT_EQ(MoveDrawEffectObject(0xFFFFFFF0u, 0x20, 1, 0).End(), 0xFFFFFFFFu);
  DrawEffect inner;
  inner.move(0, 0x10000, 1, 0, 0);
  DrawEffect many;
  many.loop(5, 0x10000, inner);
  const IDrawEffectObject& loop = *many.Timed()->Entries[0];
  EXPECT_EQ(loop.Duration(), 0xFFFFFFFFu);
  EXPECT_EQ(loop.End(), 0xFFFFFFFFu);

  // A wrapped end (0x10) would make the object final at frame 16 and jump to the end of the move.
  DrawEffect late;
  late.move(0xFFFFFFF0u, 0x20, 10, 0, 0);
  auto object = MakeNullDrawObject();
  object->SetDrawEffect(late);
  for (int i = 0; i < 20; ++i) object->Step(false);
  EXPECT_EQ(object->CurrentRect().p.x, 0);

  // A period of 0xFFFFFFFF makes a cycle 2^32 frames long: no division by zero.
  DrawEffect longest;
  longest.move(0, 0xFFFFFFFFu, 0, 0, 0);
  DrawEffect looped;
  looped.loopPersistent(0, longest);
  EXPECT_EQ(Evaluate(looped, 5, Channel::kX), 0);
  EXPECT_EQ(Evaluate(looped, 0xFFFFFFFFu, Channel::kX), 0);
}

TEST_F(DrawEffectTest, AlphaAndColourDeltasAreClampedBeforeConversion) {
  struct Case { const char* name; std::function<void(DrawEffect&)> build; uint32_t frame; uint32_t base; uint32_t color; };
  const Case kCases[] = {
      {"largest alpha over one frame", [](DrawEffect& e) { e.alphaPersistent(0, 1, INT_MAX, 0); }, 5, 0x00102030, 0xFF102030},
      {"smallest alpha, finished", [](DrawEffect& e) { e.alpha(0, 0, INT_MIN, 0); }, 0, 0xFF102030, 0x00102030},
      {"largest alpha, finished", [](DrawEffect& e) { e.alpha(0, 0, INT_MAX, 0); }, 0, 0x00102030, 0xFF102030},
      {"smallest colour per frame", [](DrawEffect& e) { e.colorPersistent(0, 1, INT_MIN, 0); }, 3, 0x80102030, 0x80000000},
      {"largest colour, finished", [](DrawEffect& e) { e.color(0, 0, INT_MAX, 0); }, 0, 0x80102030, 0x80FFFFFF},
      {"persistent alpha at the last frame", [](DrawEffect& e) { e.alphaPersistent(0, 1, 1000, 0); }, 0xFFFFFFFFu, 0, 0xFF000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DrawEffect e;
    c.build(e);
    EXPECT_EQ(uint32_t(Evaluate(e, c.frame, Channel::kColor, c.base)), c.color);
  }
}

// A character revealed with 0 frames per character gets hide and show at frame 0; whatever else shares the
// list, the sort must keep that order or the character stays invisible.
TEST_F(DrawEffectTest, EqualEndFramesKeepTheirOrder) {
  for (int others : {0, 3, 30}) {  // already sorted, sorted by insertion, by std::stable_sort
    SCOPED_TRACE(others);
    DrawEffect e;
    for (int i = 0; i < others; ++i) e.move(40 + i % 7, 1, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
      e.alpha(0, 0, -255, 0);
      e.alpha(0, 0, 255, 0);
    }
    EXPECT_EQ(Evaluate(e, 0, Channel::kAlpha), 255);
  }
}

TEST_F(DrawEffectTest, ReserveIsAHintCapped) {
  const DrawEffect huge(0xFFFFFFFFu);
  ASSERT_TRUE(huge.Timed());
  EXPECT_EQ(huge.Timed()->Entries.capacity(), DrawEffect::kMaxReserve);
  EXPECT_TRUE(DrawEffect(3).Timed()->Entries.empty());
  EXPECT_FALSE(DrawEffect(0u).Timed());
}

// The timed list is released once final: its pool block goes back.
TEST_F(DrawEffectTest, EffectListsReturnToTheirPool) {
  const long before = adv_pool::LiveOfKind<EffectList>().load();
  {
    DrawEffect e;
    e.alpha(0, 1, 5, 0);
    e.alphaPersistent(0, 1, 5, 0);
    EXPECT_EQ(adv_pool::LiveOfKind<EffectList>().load(), before + 2);
  }
  EXPECT_EQ(adv_pool::LiveOfKind<EffectList>().load(), before);
}
