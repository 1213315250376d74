// The message layout over the real font layer with fixture fonts at 26 and 12 (main text at 24 falls back
// to 26, as in the game): reveal frames, the countdown, exact places, font markers, the font layer's state
// after every Build, and the markup callbacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/draw/stMessageWindowSetting.h"
#include "advtalk/laid_out_children.h"
#include "advtalk/markup/MessageParser.h"
#include "advtalk/markup/message_tags.h"
#include "advtalk/pool_baseline.h"
#include "advtalk/talk_text_setup.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/font.h"
#include "engine/lfw_fixture.h"

namespace {

const CADVPoint kOrigin(318, 504);
const CADVRect kWrap(320, 520, 655, 160);
const std::string kWide = "\xE3\x81\x82";     // U+3042, 26 wide
const std::string kComma = "\xE3\x80\x81";    // U+3001, pauses
const std::string kStop = "\xE3\x80\x82";     // U+3002, pauses and ends sentences
const std::string kBang = "\xEF\xBC\x81";     // U+FF01
const std::string kQuery = "\xEF\xBC\x9F";    // U+FF1F
const std::string kKanji = "\xE6\xBC\xA2";    // 26 wide
const std::string kKana = "\xE3\x81\x8B";     // 12 wide in the ruby font

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

MessageStructureList Parse(const std::string& text) {
  MessageStructureList nodes;
  MessageParser(text).ParseAll(nodes);
  return nodes;
}

// Fixture fonts registered as the talk manager registers its fonts; settings as it sets them.
class MessageLayoutTest : public PoolBaselineTest {
 protected:
  void SetUp() override {
    PoolBaselineTest::SetUp();
    ResetDrawQueueState();
    DeleteAllFonts();
    dir_ = std::filesystem::temp_directory_path() / ("quillmoor_layout_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // Half-width ASCII cells of 13; 'O' and 't' carry their own advances for proportional runs. Glyphs the
    // font lacks measure a full cell of 26.
    std::vector<FixtureGlyph> glyphs = {{'O', 0, 0, 18, 0, 0, 18, 26}, {'t', 0, 0, 8, 18, 0, 26, 26}};
    for (char c : std::string("abxy")) glyphs.push_back({uint32_t(c), 0, 0, 10, 26, 0, 36, 26});
    WriteFont("main", MakeLfwTable(26, 1, glyphs));
    WriteFont("rubi", MakeLfwTable(12, 1, {{'r', 0, 0, 6, 0, 0, 6, 12}}));
    ASSERT_TRUE(SetUpTalkText((dir_ / "main.lfw").u16string(), (dir_ / "rubi.lfw").u16string(), font_, list_,
                              setting_));
  }
  void TearDown() override {
    list_.reset();
    font_.reset();
    ResetDrawQueueState();
    DeleteAllFonts();
    std::filesystem::remove_all(dir_);
    PoolBaselineTest::TearDown();
  }
  void WriteFont(const std::string& name, const std::vector<uint8_t>& table) {
    Write(name + ".lfw", table);
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 32, 0, 32, 0x28};
    tga.resize(tga.size() + 64 * 32 * 4, 0xFF);
    Write(name + "_00.tga", tga);
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream((dir_ / name).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  std::shared_ptr<SentStringDrawObject> Sentence(const std::string& text, const CADVRect* wrap = &kWrap,
                                                 int32_t voiceFrames = 0) {
    auto sentence = MakeSentStringDrawObject(kOrigin, &setting_);
    sentence->Build(Parse(text), *list_, setting_.TextColor, voiceFrames, wrap, out_);
    return sentence;
  }
  std::shared_ptr<StringDrawObject> String(const std::string& text, const CADVRect* wrap = nullptr) {
    auto string = MakeStringDrawObject(kOrigin);
    string->Build(Parse(text), *list_, setting_, wrap, out_);
    return string;
  }
  struct FontState {
    uint16_t size, style;
    uint32_t color;
    bool operator==(const FontState&) const = default;
  };
  FontState State() const { return {font_->GetFontSize(), font_->GetFontStyle(), font_->GetColor()}; }

  std::filesystem::path dir_;
  std::shared_ptr<FontPhysicalLayer> font_;
  std::unique_ptr<ADVDrawList> list_;
  stMessageWindowSetting setting_;
  CADVRect out_;
};

// The sentence frame on which each character or icon first shows (-1: not within `frames` steps).
std::vector<int> RevealFrames(SentStringDrawObject& sentence, int frames = 40) {
  std::vector<IDrawObject*> shown;
  for (const DrawObjectPtr& child : sentence.Children())
    if (!dynamic_cast<TextCHANGESPIRITObject*>(child.get())) shown.push_back(child.get());
  std::vector<int> first(shown.size(), -1);
  for (int frame = 0; frame < frames; ++frame) {
    sentence.Step(false);
    for (size_t i = 0; i < shown.size(); ++i)
      if (first[i] < 0 && (shown[i]->CurrentColor() >> 24) != 0) first[i] = frame;
  }
  return first;
}

TEST_F(MessageLayoutTest, RevealFrames) {
  struct Case {
    const char* name;
    std::string text;
    int framesPerChar;
    std::vector<int> frames;
  };
  const Case kCases[] = {
      {"a pause after the comma", "a" + kComma + "b", 1, {1, 2, 14}},
      {"only the last of a pause run pauses", kBang + kQuery + "x", 1, {1, 2, 14}},
      {"a reading shows with the character after its base", "<rubi:" + kKana + ">" + kKanji + "</rubi>x", 1,
       {1, 2, 2}},
      {"an icon takes a character's delay", "<icon:i/>x", 1, {1, 2}},
      {"no delay shows everything at once", "abc", 0, {0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setting_.FramesPerChar = c.framesPerChar;
    auto sentence = Sentence(c.text);
    EXPECT_EQ(RevealFrames(*sentence), c.frames) << DescribeChildren(*sentence);
  }
  // The first of a pause run keeps exactly one reveal pair.
  setting_.FramesPerChar = 1;
  auto run = Sentence(kBang + kQuery);
  ASSERT_TRUE(run->Children()[1]->TimedEffects());
  EXPECT_EQ(run->Children()[1]->TimedEffects()->Entries.size(), 2u);
}

// Timing values come from scripts unchecked: negative delays read as 0, and a clock past 32 bits holds
// the last start frame at 0xFFFFFFFF instead of wrapping to the start.
TEST_F(MessageLayoutTest, ScriptTimingValuesCannotWrapTheClock) {
  setting_.FramesPerChar = -5;
  setting_.PauseFrames = -3;
  setting_.AutoWait = -1;
  auto negative = Sentence("a" + kComma + "b");
  EXPECT_EQ(RevealFrames(*negative), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(negative->GetRevealCountdown(), 0);

  setting_.FramesPerChar = 1;
  setting_.PauseFrames = INT32_MAX;
  setting_.AutoWait = 120;
  auto huge = Sentence(kComma + "x" + kComma + "x", nullptr);
  const std::string built = DescribeChildren(*huge);
  EXPECT_NE(built.find("#2147483648"), std::string::npos) << built;
  EXPECT_NE(built.find("'x'@383,516#4294967295"), std::string::npos) << built;
  EXPECT_EQ(huge->GetRevealCountdown(), INT32_MAX);
}

TEST_F(MessageLayoutTest, Countdown) {
  auto plain = Sentence("a" + kComma + "b");
  EXPECT_EQ(plain->GetRevealCountdown(), 14 + 120);
  EXPECT_EQ(Sentence("a" + kComma + "b", &kWrap, 500)->GetRevealCountdown(), 500);
  EXPECT_EQ(plain->GetVoiceFrames(), 0);

  auto empty = Sentence("");
  EXPECT_EQ(empty->Children().size(), 2u);
  EXPECT_EQ(empty->GetRevealCountdown(), 1 + 120);

  auto skipped = Sentence("abc");
  skipped->Step(true);
  EXPECT_EQ(skipped->GetRevealCountdown(), 0);

  // Auto off: the countdown ends on the step that shows the last character.
  int endFrame = -1;
  for (int frame = 0; frame < 40 && endFrame < 0; ++frame) {
    plain->Step(false);
    if (plain->GetRevealCountdown() == 0) endFrame = frame;
  }
  EXPECT_EQ(endFrame, 14);
}

// Reads the characters and icons of a built object, without markers and reveal frames.
std::vector<std::string> PlacesOf(const CompositeDrawObject& object) {
  std::vector<std::string> places;
  for (const DrawObjectPtr& child : object.Children()) {
    if (dynamic_cast<TextCHANGESPIRITObject*>(child.get())) continue;
    std::string word = ChildWord(*child, true);
    places.push_back(word.substr(0, word.find('#')));
  }
  return places;
}

TEST_F(MessageLayoutTest, Places) {
  struct Case {
    const char* name;
    std::string text;
    std::string layout;
  };
  const std::string wideLine = Repeat(kWide, 25);
  const Case kCases[] = {
      {"two characters", "ab", "'a'@318,516 'b'@331,516"},
      {"a line feed starts the next line", kWide + "\n" + kWide, "'" + kWide + "'@318,516 '" + kWide + "'@318,562"},
      {"the reading over a narrower base is centred and 12 px up; the cursor stands after the base",
       "x<rubi:" + Repeat(kKana, 4) + ">" + kKanji + "</rubi>y",
       "'x'@318,516 '" + kKanji + "'@331,516 '" + kKana + "'@320,504 '" + kKana + "'@332,504 '" + kKana +
           "'@344,504 '" + kKana + "'@356,504 'y'@357,516"},
      {"a tag's ruby centres on its last run", "<rubi:" + kKana + "><a>" + kWide + "<b>" + kWide + "</b></a></rubi>",
       "'" + kWide + "'@318,516 '" + kWide + "'@344,516 '" + kKana + "'@325,504"},
      {"an icon advances 30 and keeps the line", "a<icon:i/>b", "'a'@318,516 icon@331,516 'b'@361,516"},
      {"proportional runs use the glyphs' advances", "<tume>Ot</tume>Ot",
       "'O'@318,516 't'@336,516 'O'@344,516 't'@362,516"},
      {"an invalid lead byte ends the run", "a\xFF" "b", "'a'@318,516"},
      {"a size tag changes only the drawn glyphs", "<size:40>ab</size>", "'a'@318,516 'b'@331,516"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto string = String(c.text, &kWrap);
    std::string layout;
    for (const std::string& place : PlacesOf(*string)) layout += (layout.empty() ? "" : " ") + place;
    EXPECT_EQ(layout, c.layout);
  }
}

TEST_F(MessageLayoutTest, Wrapping) {
  auto full = Sentence(Repeat(kWide, 26));
  std::vector<std::string> places = PlacesOf(*full);
  ASSERT_EQ(places.size(), 26u);
  EXPECT_EQ(places[24], "'" + kWide + "'@942,516");
  EXPECT_EQ(places[25], "'" + kWide + "'@318,562");

  // The whole base of a ruby moves to the next line; its reading goes with it.
  places = PlacesOf(*Sentence(Repeat(kWide, 24) + "<rubi:" + kKana + ">" + kKanji + kKanji + "</rubi>"));
  ASSERT_EQ(places.size(), 27u);
  EXPECT_EQ(places[24], "'" + kKanji + "'@318,562");
  EXPECT_EQ(places[25], "'" + kKanji + "'@344,562");
  EXPECT_EQ(places[26], "'" + kKana + "'@338,550");

  // An icon's wrap test uses its size from the previous layout (0 the first time): it stays at the end of
  // the line and the character after it moves on.
  places = PlacesOf(*Sentence(Repeat(kWide, 25) + "<icon:i/>b"));
  ASSERT_EQ(places.size(), 27u);
  EXPECT_EQ(places[25], "icon@968,516");
  EXPECT_EQ(places[26], "'b'@318,562");
}

TEST_F(MessageLayoutTest, SentenceEndSpaceOnceAfterARun) {
  setting_.SentenceEndSpace = 8;
  EXPECT_EQ(PlacesOf(*Sentence(kStop + kStop + "a" + kStop)),
            (std::vector<std::string>{"'" + kStop + "'@318,516", "'" + kStop + "'@344,516", "'a'@378,516",
                                      "'" + kStop + "'@391,516"}));
  EXPECT_EQ(out_.Sx, 391 + 26 + 8 - 318);
}

TEST_F(MessageLayoutTest, OutRectangle) {
  String("ab");
  EXPECT_EQ(out_.p.x, 0);
  EXPECT_EQ(out_.p.y, 0);
  EXPECT_EQ(out_.Sx, 26);
  EXPECT_EQ(out_.Sy, 36);
  Sentence(Repeat(kWide, 27));
  EXPECT_EQ(out_.Sx, 52);  // the final cursor on the second line
}

TEST_F(MessageLayoutTest, MarkersRestoreTheFontLayer) {
  auto string = String("<red>a</red>b");
  EXPECT_EQ(DescribeChildren(*string, false),
            "M(24,0,FFFFFFFF) M(26,0,FFFF0000) 'a' M(26,0,FFFFFFFF) 'b' M(26,0,FFFFFFFF)");

  // Whatever the layer held before, Build and a draw of what was built leave it so; a marker applies at
  // alpha 0 too, so even an unrevealed sentence draws its markers.
  font_->SelectFont(12, 0x8000);
  font_->SetColor(0xFF123456);
  const FontState before = State();
  auto sentence = Sentence("<red>a<rubi:r>" + kKanji + "</rubi></red><tume><size:12>b</size></tume>");
  EXPECT_EQ(State(), before);
  list_->Add(0, sentence);
  list_->Add(1, String("<white>x</white>"));
  sentence->Step(false);
  list_->Draw();
  EXPECT_EQ(State(), before);
}

// The font layer is put back on every exit of a Build: no icon handler, a throwing tag handler.
TEST_F(MessageLayoutTest, AnExceptionInMidLayoutRestoresTheFontLayer) {
  const FontState before = State();
  setting_.IconHandler = nullptr;
  EXPECT_THROW(Sentence("<red><rubi:r><size:12>a<icon:i/></size></rubi></red>"), std::bad_function_call);
  EXPECT_EQ(State(), before);
  setting_.IconHandler = ResolveMessageIcon;
  setting_.TagHandler = [](const char* name, const char*, uint16_t, uint32_t, uint32_t, std::optional<uint16_t>&,
                           std::optional<uint32_t>& color, std::optional<uint32_t>&) {
    if (std::string(name) == "boom") throw std::runtime_error("tag handler failed");
    color = 0xFF00FF00;
  };
  EXPECT_THROW(String("<green><rubi:r>a</rubi><boom>b</boom></green>"), std::runtime_error);
  EXPECT_EQ(State(), before);
}

TEST_F(MessageLayoutTest, StyleBitsOfTheSettingsAreMasked) {
  setting_.FontStyle = 0xF001;
  EXPECT_EQ(DescribeChildren(*String("<tume>a</tume>"), false).substr(0, 16), "M(24,1,FFFFFFFF)");
  EXPECT_NE(DescribeChildren(*String("<tume>a</tume>"), false).find("M(26,32768,FFFFFFFF)"), std::string::npos);
}

TEST(MessageTags, HandleMessageTag) {
  struct Case {
    const char* name;
    const char* argument;
    std::optional<uint16_t> style;
    std::optional<uint32_t> color;
    std::optional<uint32_t> size;
  };
  const Case kCases[] = {
      {"tume", "", 0x8000, {}, {}},
      {"red", "", {}, 0xFFFF0000u, {}},
      {"white", "", {}, 0xFFFFFFFFu, {}},
      {"color", "0xFF40C0FF", {}, 0xFF40C0FFu, {}},
      {"color", "0x1FF40C0FF", {}, 0xFFFFFFFFu, {}},
      {"color", "010", {}, 8u, {}},
      {"color", "blue", {}, 0u, {}},
      {"color", "0xFF00FF00", {}, 0xFF00FF00u, {}},
      {"color", "012", {}, 10u, {}},
      {"color", "0x100000000", {}, 0xFFFFFFFFu, {}},
      {"size", "40", {}, {}, 40u},
      {"size", " 40 ", {}, {}, 40u},
      {"size", "big", {}, {}, 0u},
      {"size", "abc", {}, {}, 0u},
      {"size", "99999999999", {}, {}, uint32_t(INT32_MAX)},
      {"size", "-99999999999", {}, {}, uint32_t(INT32_MIN)},
      {"Red", "", {}, {}, {}},
      {"rubi", "r", {}, {}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + ":" + c.argument);
    std::optional<uint16_t> style;
    std::optional<uint32_t> color, size;
    HandleMessageTag(c.name, c.argument, 0, 0xFFFFFFFF, 26, style, color, size);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(color, c.color);
    EXPECT_EQ(size, c.size);
  }
}

TEST(MessageTags, EveryIconIsAnEmptyWhiteCell) {
  CADVRect source(1, 2, 3, 4);
  uint32_t color = 0;
  EXPECT_EQ(ResolveMessageIcon("anything", source, color), nullptr);
  EXPECT_EQ(source.p.x, 0);
  EXPECT_EQ(source.p.y, 0);
  EXPECT_EQ(source.Sx, 30);
  EXPECT_EQ(source.Sy, 30);
  EXPECT_EQ(color, 0xFFFFFFFFu);
}

}  // namespace
