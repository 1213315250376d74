// The shipped talk characters: regData.lua registers them from the built data folder, every face builds an
// object whose images loaded, and a headless frame of each face shows that face's labelled cell exactly
// where the draw log puts it. Also the shipped voices' exact lengths, which voiced messages wait for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "advtalk/draw/CompositeDrawObject.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/chara_setting.h"
#include "advtalk/talk_layer_fixture.h"
#include "engine/draw_queue.h"
#include "engine/encoding.h"
#include "engine/image_set.h"
#include "kit/dx_graphics.h"
#include "kit/dx_sound.h"
#include "kit/dx_system.h"
#include "kit/testing/draw_log.h"
#include "kit/testing/images.h"
#include "kit/testing/pixels.h"
#include "support/headless_screen.h"
#include "support/read_whole.h"

namespace {

namespace fs = std::filesystem;
using kit::testing::DrawCall;
using kit::testing::RgbaImage;

const fs::path kData = QUILLMOOR_GAME_DATA;

using testsupport::ReadWhole;

RgbaImage DecodedPng(const fs::path& path) {
  const std::string bytes = ReadWhole(path);
  RgbaImage image;
  EXPECT_TRUE(kit::testing::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, nullptr))
      << path;
  return image;
}

// One face of a shipped character, with the cell of its picture that must show on screen.
struct FaceCase {
  const char* name;
  int face;
  const char* sheet;  // the picture the face cell is cut from, under the data folder
  int srcX, srcY, srcW, srcH;
};

// Face sheets have a one-pixel border and gaps (161 px a step); the old-format sheets none.
const FaceCase kFaces[] = {
    {"Varnette", 0, "talk/chara/varnette/varnette_face.png", 1, 1, 160, 160},
    {"Varnette", 1, "talk/chara/varnette/varnette_face.png", 162, 1, 160, 160},
    {"Varnette", 2, "talk/chara/varnette/varnette_face.png", 1, 162, 160, 160},
    {"Varnette", 3, "talk/chara/varnette/varnette_face.png", 162, 162, 160, 160},
    {"Varnette", 4, "talk/chara/varnette/varnette_b_face.png", 1, 1, 160, 160},
    {"Varnette", 5, "talk/chara/varnette/varnette_b_face.png", 162, 1, 160, 160},
    {"Varnette", 6, "talk/chara/varnette/varnette_old.png", 0, 0, 420, 600},
    {"Ottilie", 0, "talk/chara/ottilie/ottilie.png", 0, 0, 360, 480},
    {"Ottilie", 1, "talk/chara/ottilie/ottilie.png", 360, 0, 360, 480},
    {"Ottilie", 2, "talk/chara/ottilie/ottilie.png", 720, 0, 360, 480},
};

class DemoCharactersTest : public TalkLayerTest {
 protected:
  void SetUp() override {
    DxShutdown();
    ASSERT_TRUE(testsupport::StartHeadlessScreen());
    ResetDrawQueueState();
    TalkLayerTest::SetUp();
    // The shipped talk folder, over the fixture's empty library scripts (regData.lua included).
    for (const auto& entry : fs::recursive_directory_iterator(kData / "talk")) {
      if (entry.is_regular_file())
        files_.Add(fs::relative(entry.path(), kData).generic_string(), ReadWhole(entry.path()));
    }
    ASSERT_TRUE(layer_.Setup());
    layer_.LoadDeferredImages();  // as a talk's request does
  }
  void TearDown() override {
    kit::testing::StopDrawLog();
    layer_.GetDrawList()->Clear();
    layer_.ReleaseImages();
    TalkLayerTest::TearDown();
    ResetDrawQueueState();
    DxShutdown();
  }

  // Clears the screen, draws the talk list and executes the sprite queue, logging the draw calls.
  void Render() {
    kit::testing::StartDrawLog();
    DxSetClearColor(0, 0, 0, 0);
    ASSERT_EQ(DxClearDrawTarget(nullptr), 0);
    layer_.GetDrawList()->StepObjects(false);
    layer_.GetDrawList()->Draw();
    SortDrawQueue();
    ExecuteDrawQueue();
    g_DrawQueue.clear();
  }
};

// The images an object draws (a group's children, or the object itself).
std::vector<const ImageDrawObject*> Images(const DrawObjectPtr& object) {
  std::vector<const ImageDrawObject*> images;
  if (auto* group = dynamic_cast<CompositeDrawObject*>(object.get())) {
    for (const DrawObjectPtr& child : group->Children()) images.push_back(dynamic_cast<ImageDrawObject*>(child.get()));
  } else {
    images.push_back(dynamic_cast<ImageDrawObject*>(object.get()));
  }
  return images;
}

// Mean difference per channel between the back buffer at (x, y) and the cell of the sheet, over the cell's
// opaque pixels one pixel in from every edge (the filter may blend the edge with its neighbours; a
// transparent pixel shows whatever lies under the face). 255 when the cell has no opaque pixel there.
double CellDifference(const RgbaImage& sheet, const FaceCase& c, int x, int y) {
  int width = 0, height = 0;
  const std::vector<uint32_t> screen = kit::testing::ReadBackBuffer(&width, &height);
  double total = 0;
  int count = 0;
  for (int row = 1; row < c.srcH - 1; ++row) {
    for (int col = 1; col < c.srcW - 1; ++col) {
      const uint8_t* cell = &sheet.rgba[(static_cast<size_t>(c.srcY + row) * sheet.width + c.srcX + col) * 4];
      if (cell[3] != 255) continue;
      const int sx = x + col, sy = y + row;
      if (sx < 0 || sy < 0 || sx >= width || sy >= height) return 255;
      const uint32_t shown = screen[static_cast<size_t>(sy) * width + sx];
      for (int channel = 0; channel < 3; ++channel)
        total += std::abs(int((shown >> (16 - 8 * channel)) & 0xFF) - int(cell[channel]));
      count += 3;
    }
  }
  return count == 0 ? 255 : total / count;
}

// Opaque pixels of the cell: the face (or the whole figure) it carries.
int InkPixels(const RgbaImage& sheet, const FaceCase& c) {
  int ink = 0;
  for (int row = 0; row < c.srcH; ++row)
    for (int col = 0; col < c.srcW; ++col)
      ink += sheet.rgba[(static_cast<size_t>(c.srcY + row) * sheet.width + c.srcX + col) * 4 + 3] == 255;
  return ink;
}

TEST_F(DemoCharactersTest, RegDataRegistersBothWithTheirGlobalsAndDisplayNames) {
  EXPECT_EQ(layer_.FindChara("Varnette").displayName, "<tume>ヴァルネット</tume>");
  EXPECT_EQ(layer_.FindChara("Ottilie").displayName, "<tume>オティーリエ</tume>");
  // old_setting.xml's "varnette" is skipped: the new-format picture of that name came first.
  EXPECT_EQ(layer_.FindChara("Varnette").formats,
            (std::vector<int32_t>{kCharaFormatNew, kCharaFormatNew, kCharaFormatOld}));
  EXPECT_EQ(layer_.FindChara("Ottilie").formats, (std::vector<int32_t>{kCharaFormatOld}));

  files_.Add(kScenario,
             testsupport::WithBom("g_ADVObject:playSE((Varnette == 'Varnette' and Ottilie == 'Ottilie') and 1 or 0)"));
  layer_.RequestScenario(kScenario);
  driver_.Frame();
  EXPECT_TRUE(Called("PlaySoundEffect(1)")) << "the globals named after the characters";

  // Name plates are set in the demo fonts: every character of the display names must be rasterised.
  std::u16string charset;
  Utf8ToWide(ReadWhole(QUILLMOOR_GOLDEN_DATA "/../../content/fonts/charset.txt"), charset);
  ASSERT_FALSE(charset.empty());
  for (const char* name : {"Varnette", "Ottilie"}) {
    std::u16string shown;
    Utf8ToWide(layer_.FindChara(name).displayName, shown);
    for (char16_t unit : shown)
      EXPECT_TRUE(unit < 0x80 || charset.find(unit) != std::u16string::npos) << name << " U+" << std::hex << int(unit);
  }
}

TEST_F(DemoCharactersTest, EveryFaceShowsItsOwnCellWhereTheDrawLogPutsIt) {
  const CADVPoint anchor(960, 1040);
  for (const FaceCase& c : kFaces) {
    SCOPED_TRACE(std::string(c.name) + " face " + std::to_string(c.face));
    // Ottilie stands at position 2, where her anchor is measured from the right of her cell.
    const int position = std::string(c.name) == "Ottilie" ? 2 : 0;
    layer_.active(c.name, position, c.face);
    DrawObjectPtr object = layer_.CreateCharaObject(position, anchor, false);
    ASSERT_NE(object, nullptr);
    for (const ImageDrawObject* image : Images(object)) {
      ASSERT_NE(image, nullptr);
      ASSERT_NE(image->Image(), nullptr);
      EXPECT_GE(image->Image()->Handles.at(0), 0);
    }
    const stImageSet* faceImage = Images(object).back()->Image();
    layer_.GetDrawList()->Add(0, object);
    Render();

    const DrawCall* faceCall = nullptr;
    for (const DrawCall& call : kit::testing::DrawLog())
      if (call.op == "quad" && (call.source == faceImage->Handles[0] || call.handle == faceImage->Handles[0]))
        faceCall = &call;
    ASSERT_NE(faceCall, nullptr);
    EXPECT_EQ((std::vector<int>{faceCall->srcX, faceCall->srcY, faceCall->srcW, faceCall->srcH}),
              (std::vector<int>{c.srcX, c.srcY, c.srcW, c.srcH}));
    if (position == 2) {
      EXPECT_FLOAT_EQ(faceCall->x[0], anchor.x - (360 - 150));
    }

    const RgbaImage sheet = DecodedPng(kData / c.sheet);
    ASSERT_GT(sheet.width, 0);
    EXPECT_GT(InkPixels(sheet, c), 100) << "the cell carries no face";
    EXPECT_LT(CellDifference(sheet, c, static_cast<int>(std::lround(faceCall->x[0])),
                             static_cast<int>(std::lround(faceCall->y[0]))),
              2.0);

    object->SetDelete(0);
    layer_.GetDrawList()->Clear();
    layer_.deleteAllChara();
  }
}

TEST(DemoVoices, ShippedVoicesHaveTheirExactLengths) {
  const struct {
    const char* path;
    int64_t ms;
  } voices[] = {{"voice/Varnette_001.wav", 1000},
                {"voice/Varnette_002.wav", 3000},
                {"voice/Varnette_003.wav", 1010},
                {"voice/Ottilie_001.wav", 1500}};
  for (const auto& v : voices) {
    SCOPED_TRACE(v.path);
    const std::string path = (kData / v.path).string();
    const int handle = DxLoadSoundFile(std::u16string(path.begin(), path.end()).c_str(), 1, -1);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(DxGetSoundLengthMs(handle), v.ms);
    DxDeleteHandle(handle, 0);
  }
}

}  // namespace
