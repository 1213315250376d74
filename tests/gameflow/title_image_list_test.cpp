// Finishing the title's image list at shutdown: loads still pending are waited for (bounded) and then
// dropped, never thrown out of the shutdown.
#include <gtest/gtest.h>

#include "engine/async_loader.h"
#include "gameflow/title_scene.h"

namespace {

class NeverDone : public Tarvo::Resource::IAsyncLoader {
 public:
  void SetOnFinished(std::function<void()>) override {}
  std::function<void()> GetOnFinished() override { return nullptr; }
  void Update() override {}
  int GetStatus() override { return 1; }
};

TEST(TitleImageList, ShutdownDropsLoadsThatNeverFinish) {
  auto loader = std::make_shared<NeverDone>();
  int released = 0;
  g_TitleImageList.Add(InitLoaderRequest(loader, nullptr, [&](bool ok) { released += ok ? 100 : 1; }));
  EXPECT_NO_THROW(FinishTitleImageList(5));
  EXPECT_EQ(g_TitleImageList.Size(), 0u);
  EXPECT_EQ(released, 1) << "released once, as not loaded";
  EXPECT_EQ(loader.use_count(), 1);
}

TEST(TitleImageList, ShutdownFinishesALoadedList) {
  int released = 0;
  g_TitleImageList.Add(InitGraphicRequest(-1, nullptr, [&](bool) { ++released; }));
  EXPECT_NO_THROW(FinishTitleImageList(5));
  EXPECT_EQ(released, 1);
  EXPECT_EQ(g_TitleImageList.Size(), 0u);
}

}  // namespace
