// The stage file reader: what the format accepts (widths, str and bin, short records, trailing bytes),
// what it refuses with an empty model and a reason naming the place, and that an encoder written from the
// format alone reads back like the writer's output.
#include "stageworld/stage_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "kit/dx_log.h"
#include "stage_files_fixture.h"

namespace {

using fixtures::MsgpackBytes;

// [[map], 0, "t", "", 0] with the map given as bytes.
std::vector<uint8_t> StageOfMap(const std::function<void(MsgpackBytes&)>& map) {
  MsgpackBytes m;
  m.ArrayHeader(5).ArrayHeader(1);
  map(m);
  m.Int32(0).String("t").String("").Int32(0);
  return m.bytes;
}

// A 13-element map of width 2, height 1, index 0, two chips and the given objects.
std::vector<uint8_t> StageOfObject(const std::function<void(MsgpackBytes&)>& object) {
  return StageOfMap([&](MsgpackBytes& m) {
    m.ArrayHeader(13).String("m").Int32(0).Int32(10).Int32(1).Int32(0);
    m.ArrayHeader(2).ArrayHeader(1).Int32(22).ArrayHeader(0);
    m.Int32(0).String("").ArrayHeader(1);
    object(m);
    m.Int32(0).Int32(0).Int32(0).Int32(2);
  });
}

std::unique_ptr<CStageInfo> LoadedInfo(const std::vector<uint8_t>& bytes) {
  auto info = std::make_unique<CStageInfo>();
  std::string error;
  EXPECT_TRUE(info->LoadFromBytes(bytes.data(), bytes.size(), error)) << error;
  return info;
}

TEST(StageInfo, ShortRecordsWidthsAndStringForms) {
  // A five-element map: index and size, no chips, no objects.
  std::unique_ptr<CStageInfo> shortMapInfo = LoadedInfo(StageOfMap([](MsgpackBytes& m) {
    m.ArrayHeader(5).Raw({0xC4, 1, 'b'}).Int32(0).Int32(20).Int32(9).Int32(0);
  }));
  CStageInfo& shortMap = *shortMapInfo;
  ASSERT_EQ(shortMap.Model.Maps.size(), 1u);
  const CMapModel& map = *shortMap.Model.Maps[0];
  EXPECT_EQ(map.Name, "b");  // bin is taken as bytes
  EXPECT_EQ(map.Height, 9);
  EXPECT_EQ(map.Width, 0);
  EXPECT_TRUE(map.Chips.empty() && map.Objects.empty());
  EXPECT_EQ(shortMap.FindMainMap(), &map);
  EXPECT_EQ(shortMap.Model.Title, "t");

  // Object elements: integers of every width, floats from integers, float32 and float64.
  std::unique_ptr<CStageInfo> objectsInfo = LoadedInfo(StageOfObject([](MsgpackBytes& m) {
    m.ArrayHeader(18).Raw({0xD0, 0x80}).BigEndian(0xD1, 0x8000, 2).BigEndian(0xCE, 0x7FFFFFFF, 4);
    m.Int32(-5).Int32(1).Raw({0xCC, 200}).Int32(0).Int32(0).Int32(1);
    m.Int32(3);  // speed written as an integer
    m.BigEndian(0xCB, 0x4018000000000000ull, 8);  // state 6.0 as float64
    Float32(m, 2.0f).Int32(1).Int32(5).Int32(6).Int32(7).Int32(4).Int32(8);
  }));
  const CMapModel& m2 = *objectsInfo->Model.Maps[0];
  ASSERT_EQ(m2.Chips.size(), 2u);
  EXPECT_EQ(m2.Chips[0]->Value, 22);
  EXPECT_EQ(m2.Chips[1]->Value, 0);  // an empty chip array
  const CObjectChip& o = *m2.Objects[0];
  EXPECT_EQ(o.Element0, -128);
  EXPECT_EQ(o.Element1, -32768);
  EXPECT_EQ(o.Element2, 2147483647);
  EXPECT_EQ(o.ObjectId, -5);  // loads; makes nothing later
  EXPECT_EQ(o.Element5, 200);
  EXPECT_EQ(o.Speed, 3.0f);
  EXPECT_EQ(o.State, 6.0f);
  EXPECT_EQ(o.ParameterA, 2.0f);
  EXPECT_EQ(o.ParameterB, 1.0f);
  EXPECT_EQ(o.Column, 4);
  EXPECT_EQ(o.Row, 8);
}

TEST(StageInfo, TrailingBytesIgnoredAndNoMainMap) {
  std::vector<uint8_t> bytes = StageOfMap([](MsgpackBytes& m) { m.ArrayHeader(5).String("").Int32(0).Int32(0).Int32(1).Int32(3); });
  bytes.insert(bytes.end(), {0xC1, 0xFF, 0x00});
  std::unique_ptr<CStageInfo> info = LoadedInfo(bytes);
  ASSERT_EQ(info->Model.Maps.size(), 1u);
  EXPECT_EQ(info->Model.Maps[0]->MapIndex, 3);
  EXPECT_EQ(info->FindMainMap(), nullptr);
}

TEST(StageInfo, RefusedFilesLeaveAnEmptyModelAndNameThePlace) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // a part of the error
  };
  std::vector<uint8_t> deep;
  for (int i = 0; i < 40; ++i) deep.push_back(0x91);
  deep.push_back(0x00);
  std::vector<uint8_t> cut = StageOfObject([](MsgpackBytes& m) { m.ArrayHeader(1).Int32(1); });
  cut.resize(cut.size() - 6);
  const Case cases[] = {
      {"top level not an array", MsgpackBytes().Int32(4).bytes, "top level: array expected"},
      {"map not an array", StageOfMap([](MsgpackBytes& m) { m.Int32(1); }), "map 0: array expected"},
      {"chip not an array", StageOfMap([](MsgpackBytes& m) {
         m.ArrayHeader(6).String("").Int32(0).Int32(0).Int32(1).Int32(0).ArrayHeader(1).Int32(22);
       }), "map 0, chip 0: array expected"},
      {"object not an array", StageOfObject([](MsgpackBytes& m) { m.String("x"); }), "map 0, object 0: array"},
      {"float in an integer element", StageOfObject([](MsgpackBytes& m) { Float32(m.ArrayHeader(4).Int32(0).Int32(0).Int32(0), 1.0f); }),
       "map 0, object 0, element 3: integer"},
      {"2^31", StageOfObject([](MsgpackBytes& m) { m.ArrayHeader(4).Int32(0).Int32(0).Int32(0).BigEndian(0xCE, 0x80000000u, 4); }),
       "element 3: integer"},
      {"nil as a float", StageOfObject([](MsgpackBytes& m) { m.ArrayHeader(11).Int32(0).Int32(0).Int32(0).Int32(1).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0).Raw({0xC0}); }),
       "map 0, object 0, element 10: float expected"},
      {"string as an integer", StageOfMap([](MsgpackBytes& m) { m.ArrayHeader(2).String("").String("x"); }), "map 0, element 1"},
      {"cut stream", cut, "ends"},
      {"array header beyond the bytes", MsgpackBytes().Raw({0xDD, 0x7F, 0xFF, 0xFF, 0xFF, 0x90}).bytes, "more elements than bytes"},
      {"string length beyond the bytes", MsgpackBytes().Raw({0x91, 0xDB, 0x7F, 0xFF, 0xFF, 0xFF}).bytes, "past the end"},
      {"nesting past the limit", deep, "nested too deeply"},
      {"empty file", {}, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStageInfo info;
    info.Model.Maps.push_back(std::make_unique<CMapModel>());  // a previous model is dropped too
    std::string error;
    EXPECT_FALSE(info.LoadFromBytes(c.bytes.data(), c.bytes.size(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(info.Model.Maps.empty());
    EXPECT_EQ(info.FindMainMap(), nullptr);
  }
}

class StageInfoFiles : public StageFileTest {};

TEST_F(StageInfoFiles, LoadLogsPathAndReasonForMissingOversizedAndBrokenFiles) {
  folder_.WriteBytes("stage/9_2.dsm", MsgpackBytes().Int32(4).bytes);
  {  // over the size cap: refused before it is read
    std::ofstream big(folder_.File("stage/9_3.dsm"), std::ios::binary);
    big.seekp(kMaxStageFileBytes);
    big.put('\0');
  }
  DxSetLogFolder(folder_.WidePath().c_str());
  CStageInfo info;
  EXPECT_FALSE(info.Load(u"stage/9_1.dsm"));
  EXPECT_FALSE(info.Load(u"stage/9_2.dsm"));
  EXPECT_FALSE(info.Load(u"stage/9_3.dsm"));
  DxSetLogFolder(nullptr);
  const std::string log = folder_.Read("Log.txt");
  EXPECT_NE(log.find("stage/9_1.dsm: cannot be opened"), std::string::npos) << log;
  EXPECT_NE(log.find("stage/9_2.dsm: top level: array expected"), std::string::npos) << log;
  EXPECT_NE(log.find("stage/9_3.dsm: the file is larger than 16 MiB"), std::string::npos) << log;
}

// An encoder written from the format description alone: every integer as int32 (0xD2), every float as
// float64, strings as bin. It must read back to the same model as the writer's output.
struct PlainEncoder {
  MsgpackBytes m;
  void I(int v) { m.BigEndian(0xD2, static_cast<uint32_t>(v), 4); }
  void F(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    m.BigEndian(0xCB, bits, 8);
  }
  void S(const std::string& s) { m.Raw({0xC4, static_cast<uint8_t>(s.size())}); for (char c : s) m.Raw({static_cast<uint8_t>(c)}); }
  void A(uint32_t n) { m.BigEndian(0xDD, n, 4); }
};

TEST(StageInfo, FormatDescriptionSufficesToWriteAStage) {
  const std::string source = "stage 9 1\ntitle \"T\"\nbackground 20\nchipset 5\nmap 3 2 index 0 chips \".\"=0 \"#\"=22 \"s\"=3\n#.s\n..#\n"
                             "object ArrowGear 2 1 state 6 A 2 B 1 speed 1.5 v8 7 v11 3 v15 1 v5 9 v7 -2\nobject PlayerStart 0 0\n";
  const std::vector<uint8_t> written = CompileStage(source);
  PlainEncoder e;
  e.A(5);
  e.A(1);
  e.A(13);
  e.S("");
  e.I(0);
  e.I(20);
  e.I(2);
  e.I(0);
  e.A(6);
  for (int chip : {22, 0, 3, 0, 0, 22}) e.A(1), e.I(chip);
  e.I(0);
  e.S("");
  e.A(2);
  const int gearInts[9] = {7, 0, 0, 43, 3, 0, 0, 0, 1};
  e.A(18);
  for (int v : gearInts) e.I(v);
  for (double f : {1.5, 6.0, 2.0, 1.0}) e.F(f);
  for (int v : {9, 0, -2, 2, 1}) e.I(v);
  e.A(18);
  for (int i = 0; i < 18; ++i) (i == 3) ? e.I(300) : (i >= 9 && i <= 12) ? e.F(0) : e.I(0);
  e.I(0);
  e.I(5);
  e.I(0);
  e.I(3);
  e.I(0);
  e.S("T");
  e.S("");
  e.I(0);
  ExpectSameModel(LoadedInfo(written)->Model, LoadedInfo(e.m.bytes)->Model);
}

}  // namespace
