// Emitter kinds: records that draw nothing and spawn other kinds at their position (or the player's, or the
// view's), once on their first frame or on a rhythm. The spawner never hands out the record being stepped,
// so an emitter keeps its own record even when the ring is full of live effects.
#include "engine/angles_random.h"
#include "records/player.h"
#include "stageworld/cEffectRecord.h"
#include "stageworld/effects/cell_kind_list.h"
#include "stageworld/stage_play_state.h"

namespace {

// Kinds 16 and 30: a second flash at age 5, then the record ends.
void SecondFlashThenEnd(cEffectRecord& r) {
  if (r.Age != 5) return;
  SpawnChild(r.X, r.Y, kEffect9WideRing);
  r.Kill();
}

// Kinds 31 and 88: two splashes and a dot on even ages.
void SplashPair(float leftX, float rightX, float dotX, float y) {
  SpawnChild(leftX, y, kEffect66SplitSplash, 0.0f, 1);
  SpawnChild(rightX, y, kEffect66SplitSplash, 0.0f, 0);
  SpawnChild(dotX, y, kEffect12GrowingDot, 0.0f, 1);
}

}  // namespace

// Twelve stars round the clock and a ring; afterwards the record idles until culled or reused.
void Kind10StarBurst(cEffectRecord& r) {
  if (r.Age != 1) return;
  for (int k = 1; k <= 12; ++k) SpawnChild(r.X, r.Y, kEffect8CurlingStar, 5.0f, 5461 * k);
  SpawnChild(r.X, r.Y, kEffect9WideRing);
}

// Eight sparks in random directions and two flashes, the second at the fifth frame.
void Kind16BombBurst(cEffectRecord& r) {
  if (r.Age == 1) {
    for (int k = 0; k < 8; ++k) SpawnChild(r.X, r.Y, kEffect15SlowingSpark, 12.0f, RandomInt(0, 65536));
    SpawnChild(r.X, r.Y, kEffect9WideRing);
  }
  SecondFlashThenEnd(r);
}

// Sweeps sideways to its angle, leaving a flat ring every other frame.
void Kind19SideSweep(cEffectRecord& r) {
  const int across = QuarterPastAngle(r);
  r.X += Cos16(across) * 6.0f;
  r.Y += Sin16(across) * 6.0f;
  if (r.Age % 2 == 0) SpawnChild(r.X, r.Y, kEffect18FlatRing, 0.0f, AngleTurn(r));
  EndAtLife(r, 6);
}

void Kind30StarRing(cEffectRecord& r) {
  if (r.Age == 1) {
    for (int k = 0; k < 8; ++k) SpawnChild(r.X, r.Y, kEffect29SpinningStar, 5.0f, 11192 + 8192 * k);
    SpawnChild(r.X, r.Y, kEffect9WideRing);
  }
  SecondFlashThenEnd(r);
}

// Splashes at the player's feet; the offsets come from r15 in this order.
void Kind31PlayerSplash(cEffectRecord& r) {
  if (r.Age % 2 == 0) {
    const float px = g_Player.PositionX, py = g_Player.PositionY;
    const float leftX = px - 30.0f + static_cast<float>(Rand15() % 10);
    const float rightX = px - 30.0f - static_cast<float>(Rand15() % 10);
    const float dotX = px - 30.0f + static_cast<float>(Rand15() % 50);
    SplashPair(leftX, rightX, dotX, py + 15.0f);
  }
  EndAtLife(r, 24);
}

// Smoke, a puff, fifteen still shards and two flares back to back; afterwards it idles as kind 10 does.
void Kind50DefeatBurst(cEffectRecord& r) {
  if (r.Age != 1) return;
  SpawnChild(r.X, r.Y, kEffect22BouncingSmoke);
  SpawnChild(r.X, r.Y, kEffect48FadingPuff);
  for (int k = 0; k < 15; ++k) {
    const float dx = static_cast<float>(RandomInt(-20, 20));
    const float dy = static_cast<float>(RandomInt(-20, 20));
    const float speed = RandomFloat(4.0f, 12.0f);
    SpawnChild(r.X + dx, r.Y + dy, kEffect40DefeatBurst, speed, RandomInt(0, 65536), 5);
  }
  const int angle = RandomInt(0, 65536);
  SpawnChild(r.X, r.Y, kEffect102Flare, 3.0f, angle);
  SpawnChild(r.X, r.Y, kEffect102Flare, 3.0f, angle + 32768);
}

void Kind88Splash(cEffectRecord& r) {
  if (r.Age % 2 == 0) {
    const float leftX = r.X + static_cast<float>(RandomInt(-20, 20));
    const float rightX = r.X + static_cast<float>(RandomInt(-20, 20));
    const float dotX = r.X + static_cast<float>(RandomInt(-10, 10));
    SplashPair(leftX, rightX, dotX, r.Y);
  }
  EndAtLife(r, 12);
}

// A ring every twentieth frame; every fourth it turns and drops two sparks on opposite sides.
void Kind104Whirl(cEffectRecord& r) {
  if (r.Age % 20 == 0) SpawnChild(r.X, r.Y, kEffect38SmallRing);
  if (r.Age % 4 == 0) {
    TurnAngle(r, 2000);
    const int a = AngleTurn(r), opposite = WrapTurn(a + 32768);
    SpawnChild(r.X + 30.0f * Cos16(a), r.Y + 30.0f * Sin16(a), kEffect26Spark);
    SpawnChild(r.X + 30.0f * Cos16(opposite), r.Y + 30.0f * Sin16(opposite), kEffect26Spark);
  }
  EndAtLife(r, 60);
}

// Fifteen curtains across the view in three staggered rows.
void Kind165Curtains(cEffectRecord& r) {
  if (r.Age == 1) {
    const float left = g_ViewBounds[0], top = g_ViewBounds[2];
    for (int o = 0; o <= 1000; o += 250) {
      const float offset = static_cast<float>(o);
      SpawnChild(left + offset, top + 100.0f, kEffect166Curtain);
      SpawnChild(left + 125.0f + offset, top + 400.0f, kEffect166Curtain);
      SpawnChild(left + offset, top + 700.0f, kEffect166Curtain);
    }
  }
  EndAtLife(r, 20);
}
