// The stage background by id over real asynchronous image loads: which pictures are queued into the puzzle
// stage's list, with which filter and blend kind, what is released, and when the size is measured.
#include "stageworld/stage_background.h"

#include <gtest/gtest.h>

#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "kit/dx_graphics.h"
#include "kit/testing/handles.h"
#include "stageworld/stage_play_state.h"
#include "support/image_fixtures.h"
#include "support/memory_files.h"

namespace {

class StageBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::testing::FinishPendingLoads();
    ClearGraphicCache();
    g_ImageSetCount = 138;
    InitImageSets();
    InitStagePlayState();
    ResetStageBackground();
    // Each picture its own width, so a measured size tells which file arrived.
    files_.Add(u"img/bg.png", fixtures::FlatRgbaPng(40, 30, 255));
    files_.Add(u"img/bg01.png", fixtures::FlatRgbaPng(41, 31, 255));
    files_.Add(u"img/bg/bg_effect_01.png", fixtures::FlatRgbaPng(8, 8, 255));
  }
  void TearDown() override {
    Finish();
    kit::testing::StopLoadWorkers();
    ReleaseAllImageSets();
    DxSetAsyncLoad(0);
    ClearGraphicCache();
  }
  static void Finish() {
    auto& list = g_StagePlayState.ImageLoadList;
    for (int frame = 0; frame < 1000 && !list.IsAllLoaded(); ++frame) kit::testing::FinishPendingLoads();
    list.Finish();
  }
  static size_t Queued() { return g_StagePlayState.ImageLoadList.Size(); }
  static const stImageSet& Set(int slot) { return g_ImageSets[size_t(slot)]; }

  fixtures::MemoryFiles files_;
};

TEST_F(StageBackground, AnIdLoadsOnceAndMeasuresWhenItsPictureHasArrived) {
  LoadStageBackground(10);
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(Set(11).Filter, 1);
  EXPECT_EQ(Set(11).BlendKind, 6);
  EXPECT_EQ(g_BackgroundWidth, 2048.0f);  // not arrived yet
  EXPECT_EQ(g_BackgroundHeight, 2048.0f);
  const int handle = Set(11).Handles.at(0);
  for (int frame = 0; frame < 1000 && DxGetAsyncLoadState(handle) != 0; ++frame) kit::testing::FinishPendingLoads();

  LoadStageBackground(10);  // the next stage with the same background: nothing queued, only measured
  EXPECT_EQ(Queued(), 1u);
  EXPECT_EQ(Set(11).Handles.at(0), handle);
  EXPECT_EQ(g_BackgroundWidth, 41.0f);
  EXPECT_EQ(g_BackgroundHeight, 31.0f);
}

TEST_F(StageBackground, IdWithoutPicturesReleasesEverySlot) {
  LoadStageBackground(0);
  Finish();
  for (int slot : {kBackgroundExtra1Set, kBackgroundExtra2Set, kBackgroundExtra3Set, kBackgroundExtra4Set,
                   kBackgroundExtra5Set, kBackgroundExtra6Set})
    LoadImageSet(u"img/bg.png", slot, 0, 1, 0);
  LoadStageBackground(80);
  EXPECT_EQ(Queued(), 0u);
  for (int slot : {kBackgroundSet, kBackgroundExtra1Set, kBackgroundExtra2Set, kBackgroundExtra3Set,
                   kBackgroundExtra4Set, kBackgroundExtra5Set, kBackgroundEffectSet, kBackgroundExtra6Set})
    EXPECT_TRUE(Set(slot).Handles.empty()) << "slot " << slot;
  EXPECT_EQ(g_BackgroundId, 80);
  EXPECT_EQ(g_BackgroundWidth, 2048.0f);
}

TEST_F(StageBackground, IdZeroQueuesTheEffectAndTheTitleForcesAReload) {
  LoadStageBackground(0);
  EXPECT_EQ(Queued(), 0u);  // 0 is what the slots start with: only the title's reset makes it load
  g_LoadedBackgroundId = 1;
  g_BackgroundId = 0;
  LoadStageBackground(0);
  ASSERT_EQ(Queued(), 2u);
  EXPECT_EQ(Set(11).BlendKind, 6);
  EXPECT_EQ(Set(17).Filter, 1);
  EXPECT_EQ(Set(17).BlendKind, 2);
  auto& list = g_StagePlayState.ImageLoadList;
  for (int frame = 0; frame < 1000 && !list.IsAllLoaded(); ++frame) kit::testing::FinishPendingLoads();
  int w = 0, h = 0;
  ASSERT_TRUE(GetImageCellSize(kBackgroundEffectSet, &w, &h, 0));
  EXPECT_EQ(w, 8);
  LoadStageBackground(0);
  EXPECT_EQ(g_BackgroundWidth, 40.0f);
  EXPECT_EQ(g_BackgroundHeight, 30.0f);
}

}  // namespace
