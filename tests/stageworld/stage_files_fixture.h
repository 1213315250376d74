// Stage files for tests: sources compiled by the stage writer, raw bytes built with the msgpack byte
// writer, and a clean object world whose current folder is a temporary one holding stage/<w>_<s>.dsm.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "gameflow/stage_select.h"
#include "kit/testing/handles.h"
#include "records/player.h"
#include "stage_world_fixture.h"
#include "stageworld/cMapBase.h"
#include "stageworld/stage_info.h"
#include "stageworld/stage_loader.h"
#include "support/msgpack_bytes.h"
#include "support/temp_folder.h"
#include "tools/stagewriter/stage_source.h"

inline std::vector<uint8_t> CompileStage(const std::string& source) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(stagewriter::CompileStageSource(source, "test", bytes, error)) << error;
  return bytes;
}

// An empty 12 x 9 grid of '.' rows, for sources.
inline std::string EmptyRows(int width = 12, int height = 9) {
  std::string rows;
  for (int r = 0; r < height; ++r) rows += std::string(static_cast<size_t>(width), '.') + "\n";
  return rows;
}

inline fixtures::MsgpackBytes& Float32(fixtures::MsgpackBytes& m, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  return m.BigEndian(0xCA, bits, 4);
}

// Two models field by field (the fields the loaders read and the title).
inline void ExpectSameModel(const CStageModel& a, const CStageModel& b) {
  ASSERT_EQ(a.Maps.size(), b.Maps.size());
  EXPECT_EQ(a.Title, b.Title);
  for (size_t i = 0; i < a.Maps.size(); ++i) {
    const CMapModel& x = *a.Maps[i];
    const CMapModel& y = *b.Maps[i];
    EXPECT_EQ(std::tie(x.BackgroundId, x.MapIndex, x.ChipSetId, x.Width, x.Height),
              std::tie(y.BackgroundId, y.MapIndex, y.ChipSetId, y.Width, y.Height));
    ASSERT_EQ(x.Chips.size(), y.Chips.size());
    for (size_t c = 0; c < x.Chips.size(); ++c) EXPECT_EQ(x.Chips[c]->Value, y.Chips[c]->Value);
    ASSERT_EQ(x.Objects.size(), y.Objects.size());
    for (size_t o = 0; o < x.Objects.size(); ++o) {
      const CObjectChip& p = *x.Objects[o];
      const CObjectChip& q = *y.Objects[o];
      EXPECT_EQ(std::tie(p.ObjectId, p.Column, p.Row, p.Element0, p.Element4, p.Element8, p.Element13, p.Element15),
                std::tie(q.ObjectId, q.Column, q.Row, q.Element0, q.Element4, q.Element8, q.Element13, q.Element15));
      EXPECT_EQ(std::tie(p.Speed, p.State, p.ParameterA, p.ParameterB), std::tie(q.Speed, q.State, q.ParameterA, q.ParameterB));
    }
  }
}

class StageFileTest : public StageWorldTest {
 protected:
  void SetUp() override {
    StageWorldTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
    ConstructPlayerGlobal();
    ResetMapBase();
    ResetStageBounds();
    g_CurrentWorld = 9;
    g_CurrentStage = 1;
  }
  void TearDown() override {
    // Chip-set loads start the kit's load workers: joined here, before the test program can end.
    g_StagePlayState.ImageLoadList.Abandon();
    kit::testing::StopLoadWorkers();
    std::filesystem::current_path(previous_);
    g_CurrentWorld = g_CurrentStage = 1;
    StageWorldTest::TearDown();
  }
  void WriteStage(int world, int stage, const std::vector<uint8_t>& bytes) {
    folder_.WriteBytes("stage/" + std::to_string(world) + "_" + std::to_string(stage) + ".dsm", bytes);
  }
  void WriteSource(int world, int stage, const std::string& source) { WriteStage(world, stage, CompileStage(source)); }

  testsupport::TempFolder folder_;
  std::filesystem::path previous_;
};
