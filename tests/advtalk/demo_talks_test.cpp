// The shipped talks: each scenario plays headless to its end however the player drives it, and together the
// scripts use every script name and markup tag the engine offers, in characters the demo fonts can draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/MoskADV.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/markup/message_layout.h"
#include "advtalk/markup/message_tags.h"
#include "advtalk/script/lua_binder.h"
#include "advtalk/script/scenario_table.h"
#include "engine/CFontSprite2D.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/draw_queue.h"
#include "engine/encoding.h"
#include "engine/file_mount.h"
#include "engine/font.h"
#include "engine/scene_frame.h"
#include "engine/wipe.h"
#include "kit/dx_system.h"
#include "records/bgm.h"
#include "stageworld/character_manager.h"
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
    ASSERT_TRUE(testsupport::StartHeadlessScreen());
    ResetDrawQueueState();
    ResetStageWorld();
    ResetWipe();
    ResetBgm();
    ResetFileMountState();
    g_EngineReady = 0;
    oldDir_ = fs::current_path();
    fs::current_path(kData);
    auto font = std::make_shared<FontPhysicalLayer>();
    ASSERT_TRUE(font->RegisterFont(u"font.lfw", 26));
    ASSERT_TRUE(font->RegisterFont(u"font_rubi.lfw", 12));
    font->SelectFont(26, 0);
    layer_ = std::make_unique<DemoTalkLayer>(std::make_shared<DrawPhysicalLayer>(), font, MakeInputFunctionLayer());
    driver_ = std::make_unique<testsupport::TalkFrameDriver>(*layer_);
    SetGameMessageWindowValues(layer_->GetSetting());
    ASSERT_TRUE(layer_->Setup());
  }
  void TearDown() override {
    driver_.reset();
    if (layer_) {
      layer_->Reset();
      layer_->GetDrawList()->Clear();
      layer_->ReleaseImages();
      layer_->ReleaseCharacters();
      layer_.reset();
    }
    g_DrawQueue.clear();
    ResetStageWorld();
    ResetWipe();
    ResetDrawQueueState();
    ResetFileMountState();
    std::error_code ignored;
    fs::current_path(oldDir_, ignored);
    DxShutdown();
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

  // Plays the scenario to its end (or the frame limit), updating and drawing each frame as a scene does.
  // Returns the frames it took, or -1.
  int Play(int id, Drive drive) {
    layer_->Reset();
    layer_->RequestScenario(ScenarioScriptPath(id));
    choiceFrames_ = 0;
    for (int frame = 1; frame <= 20000; ++frame) {
      driver_->Frame(Buttons(drive, frame));
      layer_->Draw();
      g_DrawQueue.clear();
      if (layer_->IsFinished()) return frame;
    }
    return -1;
  }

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

