// The shipped talks: each scenario plays headless to its end however the player drives it, is seen on every
// frame from its first message on, its pictures drawn and its text inside the window, and together the scripts
// use every script name and markup tag the engine offers, in characters the demo fonts can draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/MoskADV.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/markup/MessageParser.h"
#include "advtalk/markup/message_layout.h"
#include "advtalk/markup/message_tags.h"
#include "advtalk/script/lua_binder.h"
#include "advtalk/script/scenario_table.h"
#include "engine/CFontSprite2D.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/scene_frame.h"
#include "engine/wipe.h"
#include "kit/dx_file.h"
#include "kit/dx_system.h"
#include "kit/testing/pixels.h"
#include "records/bgm.h"
#include "stageworld/character_manager.h"
#include "support/game_file_hooks.h"
#include "support/golden_image.h"
#include "support/headless_screen.h"
#include "support/read_whole.h"
#include "support/stdout_capture.h"
#include "support/test_talk_layer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = QUILLMOOR_GAME_DATA;
const fs::path kScripts = fs::path(QUILLMOOR_GOLDEN_DATA) / "../../content/talk/script";

using testsupport::ReadWhole;

// Every shipped script, library and scenarios, by its path under the data folder's talk/script/.
std::vector<fs::path> ShippedScripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::recursive_directory_iterator(kScripts)) {
    if (entry.is_regular_file() && entry.path().extension() == ".lua") scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

std::string AllScriptText() {
  std::string text;
  for (const fs::path& script : ShippedScripts()) text += ReadWhole(script) + "\n";
  return text;
}

// The scenario ids whose script is shipped.
std::vector<int> ShippedScenarios() {
  std::vector<int> ids;
  for (int id = 0; id < 64; ++id) {
    const char* path = ScenarioScriptPath(id);
    if (path && fs::exists(kData / path)) ids.push_back(id);
  }
  return ids;
}

// The game's talk layer, with its message log open to the test.
class DemoTalkLayer : public MoskADV {
 public:
  using MoskADV::MoskADV;
  const MessageLog& Log() const { return log_; }
};

// The talk layer of the game as the talk manager sets it up: the demo fonts at 26 and 12, the game's
// message-window values, the real data folder as the current directory.
class DemoTalksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DxShutdown();
    ASSERT_TRUE(testsupport::StartHeadlessScreen(screenWidth_, screenHeight_));
    ResetDrawQueueState();
    ResetStageWorld();
    ResetWipe();
    ResetBgm();
    ResetFileMountState();
    g_EngineReady = 0;
    oldDir_ = fs::current_path();
    fs::current_path(kData);
    ASSERT_NO_FATAL_FAILURE(MakeLayer());
  }
  void TearDown() override {
    DropLayer();
    g_DrawQueue.clear();
    ResetStageWorld();
    ResetWipe();
    ResetDrawQueueState();
    ResetFileMountState();
    std::error_code ignored;
    fs::current_path(oldDir_, ignored);
    DxShutdown();
  }

  void MakeLayer() {
    auto font = std::make_shared<FontPhysicalLayer>();
    ASSERT_TRUE(font->RegisterFont(u"font.lfw", 26));
    ASSERT_TRUE(font->RegisterFont(u"font_rubi.lfw", 12));
    font->SelectFont(26, 0);
    layer_ = std::make_unique<DemoTalkLayer>(std::make_shared<DrawPhysicalLayer>(), font, MakeInputFunctionLayer());
    driver_ = std::make_unique<testsupport::TalkFrameDriver>(*layer_);
    SetGameMessageWindowValues(layer_->GetSetting());
    ASSERT_TRUE(layer_->Setup());
  }
  // The layer with its image cache: a layer made afresh reads every picture again.
  void DropLayer() {
    driver_.reset();
    if (!layer_) return;
    layer_->Reset();
    layer_->GetDrawList()->Clear();
    layer_->ReleaseImages();
    layer_->ReleaseCharacters();
    layer_.reset();
  }

  enum class Drive { kDecide, kSkipHeld, kSkipToEnd, kAuto };

  // The buttons a player driving this way holds on a frame. Choices are answered the same way each time: a
  // down press, then decide.
  std::vector<int> Buttons(Drive drive, int frame) {
    const TalkControl& control = layer_->GetControl();
    const bool fresh = frame % 2 == 0;  // presses need a frame up between them
    if (control.mode == kTalkModeChoice) {
      ++choiceFrames_;
      if (!fresh) return {};
      return {control.selected < 0 ? kTalkDown : kTalkDecide};
    }
    switch (drive) {
      case Drive::kDecide:
        return fresh ? std::vector<int>{kTalkDecide} : std::vector<int>{};
      case Drive::kSkipHeld:
        // A script's stopFast halts a held skip until it is let go.
        return control.stopFast ? std::vector<int>{} : std::vector<int>{kTalkSkip};
      case Drive::kSkipToEnd:
        return frame % 30 == 2 ? std::vector<int>{kTalkSkipToEnd} : std::vector<int>{};
      case Drive::kAuto:
        // A script that ends its own auto stretch also ends the player's: switch it on again.
        return frame % 30 == 2 && !layer_->GetSetting().AutoFlag ? std::vector<int>{kTalkAuto} : std::vector<int>{};
    }
    return {};
  }

  // Plays the scenario to its end (or the frame limit), updating and drawing each frame as a scene does:
  // draw, when given, queues and shows the frame; otherwise the talk's sprites are queued and dropped.
  // Returns the frames it took, or -1.
  int Play(int id, Drive drive, const std::function<void()>& draw = {}) {
    layer_->Reset();
    layer_->RequestScenario(ScenarioScriptPath(id));
    choiceFrames_ = 0;
    for (int frame = 1; frame <= 20000; ++frame) {
      driver_->Frame(Buttons(drive, frame));
      if (draw) {
        draw();
      } else {
        layer_->Draw();
        g_DrawQueue.clear();
      }
      if (layer_->IsFinished()) return frame;
    }
    return -1;
  }

  int screenWidth_ = 1920, screenHeight_ = 1080;
  fs::path oldDir_;
  std::unique_ptr<DemoTalkLayer> layer_;
  std::unique_ptr<testsupport::TalkFrameDriver> driver_;
  int choiceFrames_ = 0;
};

TEST_F(DemoTalksTest, EveryScenarioPlaysToItsEndHoweverItIsDriven) {
  const std::vector<int> ids = ShippedScenarios();
  ASSERT_EQ(ids, (std::vector<int>{0, 1, 3}));
  const struct {
    Drive drive;
    const char* name;
  } drives[] = {{Drive::kDecide, "decide presses"},
                {Drive::kSkipHeld, "skip held"},
                {Drive::kSkipToEnd, "skip to the end"},
                {Drive::kAuto, "auto mode"}};
  for (int id : ids) {
    for (const auto& d : drives) {
      SCOPED_TRACE(std::string(ScenarioScriptPath(id)) + ", " + d.name);
      testsupport::StdoutCapture out(1);
      testsupport::StdoutCapture log(2);  // the headless log
      const int frames = Play(id, d.drive);
      const std::string logText = log.Text();
      EXPECT_EQ(out.Text(), "");
      EXPECT_GT(frames, 0) << "not finished";
      for (const char* failure : {"ERROR", "error", "Bad markup"}) {
        EXPECT_EQ(logText.find(failure), std::string::npos) << logText;
      }
      // talk_01 asks a question; it is answered unless the talk was skipped past it.
      if (id == 1 && d.drive != Drive::kSkipToEnd) {
        EXPECT_GT(choiceFrames_, 0);
      }
    }
  }
}

TEST_F(DemoTalksTest, SecondMessageOfTheStageTalkStandsOverBackground4WithVarnetteLit) {
  layer_->RequestScenario(ScenarioScriptPath(1));
  for (int frame = 1; frame <= 2000 && layer_->Log().Count() < 2; ++frame)
    driver_->Frame(frame % 2 ? std::vector<int>{} : std::vector<int>{kTalkDecide});
  ASSERT_EQ(layer_->Log().Count(), 2u);
  EXPECT_EQ(layer_->Log().Entry(0)->SpeakerKey, "Varnette");
  const auto& slots = layer_->GetSlots();
  EXPECT_TRUE(slots.at(0).used && slots.at(0).lit && slots.at(0).name == "Varnette");
  EXPECT_TRUE(slots.at(2).used && !slots.at(2).lit && slots.at(2).name == "Ottilie");
  // The backgrounds listed, oldest first: background 4 is the one shown.
  std::vector<const stImageSet*> backgrounds;
  layer_->GetDrawList()->ForEachEntry([&](int32_t priority, const IDrawObject& object) {
    if (priority != MoskADVDrawLayer::kBackgroundPriority) return;
    if (auto* image = dynamic_cast<const ImageDrawObject*>(&object)) backgrounds.push_back(image->Image());
  });
  ASSERT_FALSE(backgrounds.empty());
  EXPECT_EQ(backgrounds.back(), layer_->CreateImage("talk/bg/bg02.png"));
}

constexpr char kObjectSheet[] = "img/dot/object.png";

// One frame of a talk as the player sees it.
struct SeenFrame {
  bool flat = false;     // one colour over the whole screen
  uint64_t digest = 0;   // of every pixel
  bool picture = false;  // a picture of the object sheet is listed and not wholly transparent
  int outside = 0;       // characters of the message not wholly inside the message window
};

// The talks drawn as the puzzle scene draws one: the talk's list, then the screen wipe over everything, with
// the wipe's sheet the game set-up loads. A quarter-size screen shows the same pictures, for a sixteenth of
// the pixels read.
class DemoTalkFramesTest : public DemoTalksTest {
 protected:
  DemoTalkFramesTest() {
    screenWidth_ = 480;
    screenHeight_ = 270;
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DemoTalksTest::SetUp());
    g_ImageSetCount = kWipeSet + 1;
    InitImageSets();
    LoadImageSet(u"img/system/wipe.png", kWipeSet, 0, 1, g_TransparentColor);
    int width = 0, height = 0;
    ASSERT_TRUE(GetImageCellSize(kWipeSet, &width, &height, 0));
  }
  void TearDown() override {
    ResetImageSetState();
    DemoTalksTest::TearDown();
  }

  // The frames of the talk driven by decide presses, from the one its first message shows on to its end.
  // Each talk starts from an idle wipe, an empty stage world and the same random numbers, so two plays of it
  // show the same frames.
  std::vector<SeenFrame> PlaySeen(int id) {
    ResetWipe();
    ResetStageWorld();
    SeedRandom(5489);
    const auto* sheet = static_cast<const stImageSet*>(layer_->CreateImage(kObjectSheet));
    std::vector<SeenFrame> frames;
    const int played = Play(id, Drive::kDecide, [&] {
      testsupport::DrawFrame([&] {
        layer_->Draw();
        DrawTransition();
      });
      if (layer_->Log().Count() > 0) frames.push_back(Seen(sheet));
    });
    EXPECT_GT(played, 0) << "not finished";
    return frames;
  }

  SeenFrame Seen(const stImageSet* sheet) {
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = kit::testing::ReadBackBuffer(&width, &height);
    SeenFrame seen;
    seen.flat = std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels.front(); });
    seen.digest = 14695981039346656037u;
    for (uint32_t pixel : pixels) seen.digest = (seen.digest ^ pixel) * 1099511628211u;
    layer_->GetDrawList()->ForEachEntry([&](int32_t, const IDrawObject& object) {
      const auto* image = dynamic_cast<const ImageDrawObject*>(&object);
      if (sheet && image && image->Image() == sheet && !object.IsDeleted() && object.CurrentColor() >> 24)
        seen.picture = true;
    });
    seen.outside = CharactersOutsideTheWindow();
    return seen;
  }

  int CharactersOutsideTheWindow() {
    const auto* layout = dynamic_cast<const MoskADVDrawLayer*>(layer_->GetDrawLayer().get());
    if (!layout || !layout->GetWindow()) return 0;
    const CADVRect& window = layout->GetWindow()->CurrentRect();
    IFontPhysicalLayer& font = *layer_->GetDrawList()->GetFontLayer();
    int outside = 0;
    layer_->GetDrawList()->ForEachEntry([&](int32_t priority, const IDrawObject& object) {
      const auto* message = dynamic_cast<const CompositeDrawObject*>(&object);
      if (priority != MoskADVDrawLayer::kMessagePriority || !message) return;
      for (const DrawObjectPtr& child : message->Children()) {
        const auto* glyph = dynamic_cast<const TextDrawObject*>(child.get());
        if (!glyph) continue;
        int advance = 0, height = 0;
        font.MeasureGlyph(glyph->Bytes().c_str(), &advance, &height);
        const CADVPoint& at = glyph->CurrentRect().p;
        outside += at.x < window.p.x || at.y < window.p.y || at.x + float(advance) > window.p.x + window.Sx ||
                   at.y + float(height) > window.p.y + window.Sy;
      }
    });
    return outside;
  }
};

bool ScenarioShowsPictures(int id) {
  return ReadWhole(kData / ScenarioScriptPath(id)).find("Talk.picture(") != std::string::npos;
}

// The index of the first frame with the mark, or -1.
template <typename Mark>
int FirstFrame(const std::vector<SeenFrame>& frames, Mark mark) {
  const auto found = std::find_if(frames.begin(), frames.end(), mark);
  return found == frames.end() ? -1 : int(found - frames.begin());
}

// A wipe that covers the screen and is never uncovered hides the whole talk behind it; a message of more lines
// than its window holds runs out of it.
TEST_F(DemoTalkFramesTest, EveryScenarioIsSeenFromItsFirstMessageToItsEnd) {
  for (int id : ShippedScenarios()) {
    SCOPED_TRACE(ScenarioScriptPath(id));
    const std::vector<SeenFrame> frames = PlaySeen(id);
    ASSERT_FALSE(frames.empty()) << "no message shown";
    EXPECT_EQ(FirstFrame(frames, [](const SeenFrame& f) { return f.flat; }), -1)
        << "a frame after the first message is one flat colour (of " << frames.size() << ")";
    EXPECT_EQ(FirstFrame(frames, [](const SeenFrame& f) { return f.outside > 0; }), -1)
        << "a frame after the first message shows characters outside the message window";
  }
}

// Each frame listing a picture differs from the same frame with the picture's file missing: a picture with
// no size, behind the background or under a character would leave it the same.
TEST_F(DemoTalkFramesTest, EveryPictureOfTheObjectSheetIsDrawn) {
  std::vector<int> ids;
  for (int id : ShippedScenarios()) {
    if (ScenarioShowsPictures(id)) ids.push_back(id);
  }
  ASSERT_FALSE(ids.empty());
  std::vector<std::vector<SeenFrame>> shown;
  for (int id : ids) shown.push_back(PlaySeen(id));
  DropLayer();
  testsupport::GameFileHooks missing(AsciiToWide(kObjectSheet));
  ASSERT_NO_FATAL_FAILURE(MakeLayer());
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ScenarioScriptPath(ids[i]));
    const std::vector<SeenFrame> without = PlaySeen(ids[i]);
    ASSERT_EQ(without.size(), shown[i].size()) << "the talk takes as many frames without the picture";
    int listed = 0;
    std::vector<int> unseen, changed;
    for (size_t f = 0; f < without.size(); ++f) {
      const bool same = shown[i][f].digest == without[f].digest;
      if (shown[i][f].picture) {
        ++listed;
        if (same) unseen.push_back(int(f));
      } else if (!same) {
        changed.push_back(int(f));
      }
    }
    EXPECT_GT(listed, 0) << "no picture listed";
    EXPECT_EQ(unseen.size(), 0u) << unseen.size() << " of the " << listed << " frames listing a picture show "
                                 << "nothing of it, the first at frame " << (unseen.empty() ? -1 : unseen[0])
                                 << " after the first message";
    EXPECT_EQ(changed.size(), 0u) << "frames listing no picture differ without its file, the first at frame "
                                  << (changed.empty() ? -1 : changed[0]);
  }
}

// Script names are checked as words of the script text: a method as ":name(", anything else as the word.
bool UsesName(const std::string& text, const std::string& name, bool method) {
  const std::regex pattern(method ? ":" + name + "\\(" : "\\b" + name + "\\b");
  return std::regex_search(text, pattern);
}

TEST_F(DemoTalksTest, ScriptsUseEveryRegisteredName) {
  const std::string text = AllScriptText();
  const LuaRegisteredNames& names = RegisteredLuaNames(layer_->GetHost().State());
  ASSERT_FALSE(names.classes.empty());
  for (const LuaClass* cls : names.classes) {
    // A class is named by scripts through its constructors; the others reach scripts as objects.
    if (!cls->ctors.empty()) {
      EXPECT_TRUE(UsesName(text, std::string(cls->name) + "\\(", false)) << cls->name;
      // Each constructor by its argument count: none, or some.
      for (const LuaFunction& ctor : cls->ctors) {
        const std::regex call(std::string("\\b") + cls->name + (ctor.arity == 0 ? "\\(\\)" : "\\([^)]"));
        EXPECT_TRUE(std::regex_search(text, call)) << cls->name << " with " << ctor.arity << " arguments";
      }
    }
    for (const LuaMethod& method : cls->methods) EXPECT_TRUE(UsesName(text, method.name, true)) << method.name;
    for (const LuaProperty& property : cls->properties)
      EXPECT_TRUE(UsesName(text, std::string("\\.") + property.name, false)) << property.name;
  }
  for (const LuaEnum* e : names.enums) {
    EXPECT_TRUE(UsesName(text, e->name, false)) << e->name;
  }
  for (const std::string& global : names.globals) EXPECT_TRUE(UsesName(text, global, false)) << global;
}

TEST(DemoTalkScripts, UseEveryMarkupTagLineFeedEscapeAndPauseCharacter) {
  const std::string text = AllScriptText();
  for (std::string_view tag : MessageTagVocabulary()) {
    // An icon draws nothing in this game, only a gap in the line; the markup tests cover its layout.
    if (tag == kIconTagName) continue;
    EXPECT_TRUE(std::regex_search(text, std::regex("<" + std::string(tag) + "[:/>]"))) << tag;
  }
  EXPECT_NE(text.find("\\\\<"), std::string::npos) << "an escaped <";
  EXPECT_TRUE(std::regex_search(text, std::regex("\"[^\"\n]*\\\\n[^\"\n]*\""))) << "a line feed in a text";
  std::u16string wide;
  Utf8ToWide(text, wide);
  for (char16_t pause : PauseCharacters())
    EXPECT_NE(wide.find(pause), std::u16string::npos) << "U+" << std::hex << int(pause);
}

TEST(DemoTalkScripts, EveryShippedScriptStartsWithTheByteOrderMark) {
  const std::vector<fs::path> scripts = ShippedScripts();
  ASSERT_GE(scripts.size(), 5u);
  for (const fs::path& script : scripts) EXPECT_EQ(ReadWhole(script).substr(0, 3), "\xEF\xBB\xBF") << script;
}

std::unique_ptr<Tarvo::CFontSprite2D> ShippedFont(const char* name) {
  const std::string path = (kData / name).string();
  return LoadSpriteFont(std::u16string(path.begin(), path.end()).c_str());
}

// Every character the scripts hold (texts, display names; comments are plain ASCII) has a glyph in the
// message font, and every ruby reading in the ruby font.
TEST(DemoTalkScripts, EveryCharacterShownHasAGlyph) {
  const auto font = ShippedFont("font.lfw");
  const auto rubyFont = ShippedFont("font_rubi.lfw");
  ASSERT_NE(font, nullptr);
  ASSERT_NE(rubyFont, nullptr);
  auto missing = [](const Tarvo::CFontSprite2D& f, const std::string& utf8) {
    std::u16string wide;
    Utf8ToWide(utf8, wide);
    std::set<char16_t> absent;
    for (char16_t unit : wide) {
      if (unit >= 0x20 && unit != 0xFEFF && !f.FindGlyph(unit)) absent.insert(unit);
    }
    return std::vector<int>(absent.begin(), absent.end());
  };
  for (const fs::path& script : ShippedScripts()) {
    const std::string text = ReadWhole(script);
    EXPECT_EQ(missing(*font, text), std::vector<int>{}) << script;
    const std::regex ruby("<rubi:([^>/]*)>");
    for (std::sregex_iterator it(text.begin(), text.end(), ruby), end; it != end; ++it)
      EXPECT_EQ(missing(*rubyFont, (*it)[1]), std::vector<int>{}) << (*it)[1];
  }
}

}  // namespace

