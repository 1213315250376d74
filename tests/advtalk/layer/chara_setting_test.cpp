// Character settings files: registration through regChara, picture order and face numbers, the limits on
// numbers and on the documents themselves.
#include <gtest/gtest.h>

#include "advtalk/layer/ICharaGraphicData.h"
#include "advtalk/layer/chara_setting.h"
#include "advtalk/talk_layer_fixture.h"

namespace {

// A picture element from its values (name and ext first, then the rest as given).
std::string Image(const std::string& name, const std::string& values, const std::string& ext = "png") {
  std::string xml = "<image><name>" + name + "</name>";
  if (!ext.empty()) xml += "<ext>" + ext + "</ext>";
  return xml + values + "</image>";
}
std::string NewValues(int faceNum, const std::string& extra = "") {
  return "<width>420</width><height>600</height><center_x>210</center_x><side_face_num>2</side_face_num>"
         "<face_num>" + std::to_string(faceNum) + "</face_num><face_x>130</face_x><face_y>60</face_y>"
         "<face_width>160</face_width><face_height>160</face_height>" + extra;
}
std::string OldValues(int faceNum, const std::string& extra = "") {
  return "<width>360</width><height>480</height><center_x>150</center_x><side_face_num>3</side_face_num>"
         "<face_num>" + std::to_string(faceNum) + "</face_num>" + extra;
}
std::string Talk(const std::string& images) { return "\xEF\xBB\xBF<?xml version=\"1.0\"?><talk>" + images + "</talk>"; }

std::vector<std::string> Without(std::vector<std::string> calls, const std::string& call) {
  calls.erase(std::remove(calls.begin(), calls.end(), call), calls.end());
  return calls;
}

// (first face, face count, format) of each registered picture.
using Ranges = std::vector<std::tuple<int, int, int>>;

class CharaSettingTest : public TalkLayerTest {
 protected:
  void TearDown() override {
    layer_.ReleaseImages();
    TalkLayerTest::TearDown();
  }
  Ranges Registered(const std::string& name) {
    Ranges ranges;
    const stCharaInfo info = layer_.FindChara(name);
    for (size_t i = 0; i < info.images.size(); ++i) {
      ranges.emplace_back(info.images[i]->GetFaceStartNum(), info.images[i]->GetFaceNum(), info.formats[i]);
    }
    return ranges;
  }
  bool IsRegistered(const std::string& name) {
    try {
      layer_.FindChara(name);
      return true;
    } catch (...) {
      return false;
    }
  }
};

TEST_F(CharaSettingTest, PicturesOfBothFilesNumberTheirFacesInOrder) {
  files_.Add("chara/v/setting.xml", Talk(Image("v", NewValues(4)) + Image("v_b", NewValues(2, "<height_space>20</height_space>"))));
  files_.Add("chara/v/old_setting.xml", Talk(Image("v", OldValues(1)) + Image("v_old", OldValues(1))));
  SetUpLayer();
  for (const char* folder : {"chara/v", "chara/v/"}) {
    SCOPED_TRACE(folder);
    layer_.ReleaseCharacters();
    layer_.LoadCharaSetting("varn", folder, "ヴァ");
    EXPECT_EQ(Registered("varn"), (Ranges{{0, 4, 1}, {4, 2, 1}, {6, 1, 0}}));
  }
  const stCharaInfo info = layer_.FindChara("varn");
  EXPECT_EQ(info.displayName, "<tume>ヴァ</tume>");
  EXPECT_EQ(static_cast<stNewFormatCharaGraphicData&>(*info.images[1]).HeightSpace, 20);
  EXPECT_EQ(static_cast<stNewFormatCharaGraphicData&>(*info.images[0]).FaceWidth, 160);
}

TEST_F(CharaSettingTest, MissingElementStopsTheDocumentAndFaceStartsCarryOn) {
  files_.Add("a/setting.xml", Talk(Image("p1", NewValues(4)) + Image("p2", NewValues(3, "<face_start_num>10</face_start_num>")) +
                                   Image("p3", NewValues(1)) + Image("p4", NewValues(1), "") + Image("p5", NewValues(1))));
  files_.Add("a/old_setting.xml", Talk(Image("p1", OldValues(1), "") + Image("q", OldValues(2))));
  SetUpLayer();
  testsupport::StdoutCapture log(2);
  layer_.LoadCharaSetting("a", "a", "A");
  // p4 lacks ext: p5 is never read. The duplicate p1 is skipped before its missing ext is noticed.
  EXPECT_EQ(Registered("a"), (Ranges{{0, 4, 1}, {10, 3, 1}, {13, 1, 1}, {14, 2, 0}}));
  EXPECT_NE(log.Text().find("a/setting.xml, picture p4: no element ext"), std::string::npos);
}

TEST_F(CharaSettingTest, FailedRegistrationsLeaveTheTableAloneAndRaiseNothing) {
  files_.Add("good/old_setting.xml", Talk(Image("g", OldValues(1))));
  files_.Add("good2/old_setting.xml", Talk(Image("g", OldValues(5))));
  files_.Add("broken/setting.xml", Talk(Image("b", NewValues(1))) + "<unclosed>");
  files_.Add("broken/old_setting.xml", Talk(Image("b", OldValues(1))));
  files_.Add("talk/s.lua", testsupport::WithBom(
      "g_ADVObject:regChara('gg', 'good', 'G') g_ADVObject:playSE(gg == 'gg' and 1 or 0)\n"
      "g_ADVObject:regChara('gg', 'good2', 'G') g_ADVObject:regChara('bb', 'broken', 'B')\n"
      "g_ADVObject:regChara('nn', 'nowhere', 'N') g_ADVObject:playSE(bb == nil and nn == nil and 2 or 0)"));
  SetUpLayer();
  testsupport::StdoutCapture log(2);
  Layout().Take();
  layer_.RequestScenario("talk/s.lua");
  driver_.Frame();
  const std::string text = log.Text();
  EXPECT_EQ(Without(Calls(), "OnScriptStart"), (std::vector<std::string>{"PlaySoundEffect(1)", "PlaySoundEffect(2)"}));
  EXPECT_EQ(Registered("gg"), (Ranges{{0, 5, 0}}));  // the second registration replaced the first
  EXPECT_FALSE(IsRegistered("bb"));
  EXPECT_FALSE(IsRegistered("nn"));
  EXPECT_NE(text.find("broken/setting.xml is refused, parse error at byte"), std::string::npos);
  EXPECT_NE(text.find("Failed to open input file."), std::string::npos);
}

// The pictures a settings file names are resolved as a script's paths are: one climbing out of the game's data
// is refused, and, as the settings' other refusals, it is logged and leaves the character unregistered.
TEST_F(CharaSettingTest, PicturesNamedOutOfTheDataAreRefused) {
  files_.Add("chara/in/old_setting.xml", Talk(Image("../in/p", OldValues(1))));
  files_.Add("chara/out/old_setting.xml", Talk(Image("../../../p", OldValues(1))));
  SetUpLayer();
  testsupport::StdoutCapture log(2);
  layer_.LoadCharaSetting("in", "chara/./in", "I");
  layer_.LoadCharaSetting("out", "chara/out", "O");
  EXPECT_EQ(Registered("in"), (Ranges{{0, 1, 0}}));
  EXPECT_FALSE(IsRegistered("out"));
  EXPECT_NE(log.Text().find("The character out is not registered (chara/out/setting.xml, old_setting.xml): the "
                            "image path refused (it climbs out of the game's data): chara/out/../../../p.png"),
            std::string::npos)
      << log.Text();
}

// The reader only reads: it asks for no image and registers nothing; an absent file is no error, since
// either file of a character may be missing.
TEST_F(CharaSettingTest, TheFileReaderReturnsPicturesNothingOrARefusal) {
  files_.Add("r/setting.xml", Talk(Image("r", NewValues(3))));
  files_.Add("r/old_setting.xml", std::string(kMaxCharaSettingBytes + 1, ' '));
  SetUpLayer();
  Layout().Take();

  const std::optional<CharaSettingDocument> read = ReadCharaSettingFile("r/setting.xml", kCharaFormatNew);
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->refused);
  ASSERT_EQ(read->pictures.size(), 1u);
  EXPECT_EQ(read->pictures[0].faceNum, 3);
  EXPECT_FALSE(ReadCharaSettingFile("r/none.xml", kCharaFormatNew).has_value());
  const std::optional<CharaSettingDocument> big = ReadCharaSettingFile("r/old_setting.xml", kCharaFormatOld);
  ASSERT_TRUE(big.has_value());
  EXPECT_TRUE(big->refused);
  EXPECT_EQ(big->error, "it is larger than 65536 bytes");
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(IsRegistered("r"));
}

TEST(CharaSettingNumbers, ReadAsDecimalWithBlanksSkipped) {
  const std::pair<const char*, int64_t> cases[] = {
      {" 12", 12}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-5", -5}, {"\n\t+7", 7},
      {"99999999999", 99999999999}, {"99999999999999999999999", INT64_MAX}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadSettingNumber(text), value) << text;
}

// Each value is refused as a missing element would be: the picture before it stays, it and the rest go.
TEST(CharaSettingNumbers, ValuesOutsideTheirRangesAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"<side_face_num>0</side_face_num>", "side_face_num is 0"},
      {"<side_face_num>-1</side_face_num>", "side_face_num is -1"},
      {"<width>-1</width>", "width is -1"},
      {"<face_num>-5</face_num>", "face_num is -5"},
      {"<face_start_num>2147483647</face_start_num>", "face_start_num is 2147483647"},
      {"<width>99999999999</width>", "width is 99999999999"},
  };
  for (const auto& [bad, problem] : cases) {
    SCOPED_TRACE(bad);
    // The bad element comes first, so it is the one found.
    const std::string values = std::string(bad) + NewValues(2);
    const CharaSettingDocument document =
        ParseCharaSetting(Talk(Image("ok", NewValues(2)) + Image("bad", values)), kCharaFormatNew);
    ASSERT_EQ(document.pictures.size(), 2u);
    EXPECT_TRUE(document.pictures[0].problem.empty());
    EXPECT_EQ(document.pictures[1].problem.rfind(problem, 0), 0u) << document.pictures[1].problem;
  }
}

TEST(CharaSettingDocuments, OversizedAndDeepDocumentsAreRefusedBeforeParsing) {
  const std::string big = Talk(Image("a", OldValues(1))) + "<!--" + std::string(1 << 20, 'x') + "-->";
  std::string deep;  // 10,000 nested elements
  for (int i = 0; i < 10000; ++i) deep += "<a>";
  const std::string deepInAttribute = Talk("<image q=\"/>\">" + deep + "</image>");
  for (const std::string* bytes : {&big, const_cast<const std::string*>(&deep), &deepInAttribute}) {
    const CharaSettingDocument document = ParseCharaSetting(*bytes, kCharaFormatOld);
    EXPECT_TRUE(document.refused);
    EXPECT_FALSE(document.error.empty());
  }
  // Nesting hidden in comments and CDATA is not counted; 32 levels are allowed.
  std::string allowed = "<x>";
  for (int i = 0; i < 31; ++i) allowed += "<a>";
  allowed += "<!--" + deep + "--><![CDATA[" + deep + "]]>";
  for (int i = 0; i < 31; ++i) allowed += "</a>";
  allowed += "</x>";
  EXPECT_FALSE(ParseCharaSetting(allowed, kCharaFormatOld).refused);
}

}  // namespace
