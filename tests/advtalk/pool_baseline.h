// A fixture that fails a test which leaves talk objects, effects or effect lists alive: every pool's live
// count must be back where it started, which also catches reference cycles.
#pragma once

#include <gtest/gtest.h>

#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/draw/IDrawEffectObject.h"

class PoolBaselineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDrawEffectState();
    baseline_ = adv_pool::LiveBlocksTotal();
  }
  void TearDown() override { EXPECT_EQ(adv_pool::LiveBlocksTotal(), baseline_) << "pooled blocks still alive"; }

 private:
  std::size_t baseline_ = 0;
};
