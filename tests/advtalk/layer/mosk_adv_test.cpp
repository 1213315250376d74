// The game's talk layer: voices (path, volume, length in frames, the one voice at a time, refusals), music
// changes while skipping, the stage passes around a talk, and the game's script names.
#include "advtalk/layer/MoskADV.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/layer/MoskADVDrawLayer.h"
#include "advtalk/markup/message_tags.h"
#include "advtalk/script/lua_binder.h"
#include "advtalk/talk_screen_fixture.h"
#include "engine/DrawPhysicalLayer.h"
#include "engine/FontPhysicalLayer.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "kit/dx_graphics.h"
#include "kit/ogg_encode.h"
#include "kit/testing/handles.h"
#include "kit/testing/sound_log.h"
#include "records/bgm.h"
#include "records/save_data.h"
#include "stageworld/cEnemyObjectBase.h"
#include "stageworld/character_manager.h"
#include "support/image_fixtures.h"
#include "support/read_whole.h"
#include "support/script_files.h"
#include "support/sound_fixtures.h"
#include "support/stdout_capture.h"
#include "support/test_talk_layer.h"

namespace {

namespace fs = std::filesystem;

// What the library script saw of the game's names while it ran.
const char* const kLibrary = "libSawCinder = (cinderADV ~= nil)\n";

using testsupport::ReadWhole;

// The game's talk layer with the script's playSE ids recorded, so scripts can show what they see.
class ProbeADV : public MoskADV {
 public:
  ProbeADV()
      : MoskADV(std::make_shared<DrawPhysicalLayer>(), std::make_shared<FontPhysicalLayer>(),
                MakeInputFunctionLayer()) {}
  void PlaySoundEffect(int id) override { reported.push_back(id); }
  std::vector<int> reported;
};

class MoskADVTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStageWorld();
    ResetWipe();
    ResetBgm();
    savedSound_ = g_SoundEnabled;
    g_SoundEnabled = 1;
    g_GlobalSaveData = stGlobalSaveData{};
    files_.Add(ScriptHost::kLibraryScript, testsupport::WithBom(kLibrary));
    files_.Add(ScriptHost::kCharacterScript, testsupport::WithBom(""));
    const auto png = fixtures::FlatRgbaPng(4, 4, 200);
    for (const char* path : kLayoutImagePaths) files_.Add(path, std::string(png.begin(), png.end()));
    // The shipped voices, under the names the talk layer looks for.
    const fs::path data = QUILLMOOR_GAME_DATA;
    for (const char* voice : {"voice/Varnette_001.wav", "voice/Varnette_002.wav", "voice/Varnette_003.wav"})
      files_.Add(voice, ReadWhole(data / voice));
    files_.Add("voice/Varnette_007.wav", ReadWhole(data / "voice/Varnette_001.wav"));
    SetGameMessageWindowValues(layer_.GetSetting());
    ASSERT_TRUE(layer_.Setup());
    kit::testing::StartSoundLog();
  }
  void TearDown() override {
    kit::testing::StopSoundLog();
    layer_.Reset();
    layer_.GetHost().Close();
    layer_.GetDrawList()->Clear();
    layer_.ReleaseImages();
    ResetBgm();
    ResetWipe();
    ResetStageWorld();
    g_SoundEnabled = savedSound_;
  }

  // Runs a scenario to its first stop; the ids it reported through playSE. Its error goes to `output`.
  std::vector<int> Run(const std::string& scenario, std::string* output = nullptr) {
    files_.Add("talk/probe.lua", testsupport::WithBom(scenario));
    layer_.reported.clear();
    testsupport::StdoutCapture out;
    if (layer_.GetHost().Start("talk/probe.lua")) layer_.GetHost().Resume();
    if (output) *output = out.Text();
    return layer_.reported;
  }
  // Reports 1 or 0 for each condition, in order.
  std::vector<int> Conditions(const std::vector<std::string>& conditions) {
    std::string scenario;
    for (const std::string& c : conditions) scenario += "g_ADVObject:playSE((" + c + ") and 1 or 0)\n";
    return Run(scenario);
  }
  int Voice(const char* speaker, int number) {
    const std::string ascii = speaker;
    return layer_.PlayVoice(std::u16string(ascii.begin(), ascii.end()), number);
  }
  int Plays(const std::string& path) { return kit::testing::SoundLogCount(path); }

  testsupport::ScriptFiles files_;
  ProbeADV layer_;
  uint8_t savedSound_ = 0;
};

TEST_F(MoskADVTest, VoicesPlayOnceAndWaitTheirLengthRoundedUpToFrames) {
  const struct {
    int number;
    const char* path;
    int frames;
  } cases[] = {{1, "voice/Varnette_001.wav", 60},
               {2, "voice/Varnette_002.wav", 180},
               {3, "voice/Varnette_003.wav", 61},   // 1.01 s: 60.6 frames
               {7, "voice/Varnette_007.wav", 60}};  // three digits at least
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    kit::testing::ClearSoundLog();
    EXPECT_EQ(Voice("Varnette", c.number), c.frames);
    ASSERT_NE(layer_.GetVoice(), nullptr);
    EXPECT_EQ(kit::testing::SoundLog(), std::vector<std::string>{c.path});
  }
  g_GlobalSaveData.VoiceVolume = 80;
  Voice("Varnette", 1);
  EXPECT_FLOAT_EQ(layer_.GetVoice()->Volume(), 0.8f);
}

// One voice at a time: a new one stops and releases the one playing, Reset does too, and a voice that
// does not load leaves none.
TEST_F(MoskADVTest, ANewVoiceOrResetEndsTheVoicePlaying) {
  const size_t baseline = g_SoundPlayers.size();
  Voice("Varnette", 2);
  Voice("Varnette", 1);
  EXPECT_EQ(g_SoundPlayers.size(), baseline + 1);
  EXPECT_EQ(g_SoundPlayers.back(), layer_.GetVoice());
  EXPECT_EQ(layer_.GetVoice()->GetState(), 1);

  EXPECT_EQ(Voice("Varnette", 99), -1);  // no such file
  EXPECT_EQ(layer_.GetVoice(), nullptr);
  EXPECT_EQ(g_SoundPlayers.size(), baseline);

  Voice("Varnette", 3);
  layer_.Reset();
  EXPECT_EQ(layer_.GetVoice(), nullptr);
  EXPECT_EQ(g_SoundPlayers.size(), baseline);
}

// The path buffer holds 99 characters: "voice/" + name + "_001.wav" fits with a name of 85, not 86.
TEST_F(MoskADVTest, AVoicePathOver99CharactersIsRefusedNotCut) {
  const std::string fits(85, 'a');
  files_.Add("voice/" + fits + "_001.wav", ReadWhole(fs::path(QUILLMOOR_GAME_DATA) / "voice/Varnette_001.wav"));
  EXPECT_EQ(Voice(fits.c_str(), 1), 60);

  testsupport::StdoutCapture log(2);
  EXPECT_EQ(Voice((fits + "a").c_str(), 1), -1);
  EXPECT_EQ(layer_.GetVoice(), nullptr);
  EXPECT_NE(log.Text().find("is longer than 99 characters"), std::string::npos) << log.Text();
  // A number with more digits takes room as well.
  EXPECT_EQ(Voice(fits.c_str(), 1000), -1);
}

// The speaker's name is the script's free text, so the voice path is resolved inside the game's data like
// every path a script names: one that climbs out of it, or holds a colon, is the script's error, and nothing
// is opened or played.
TEST_F(MoskADVTest, AVoicePathOutOfTheDataIsTheScriptsError) {
  const struct {
    const char* speaker;
    const char* message;
  } kCases[] = {
      {"../../outside", "the voice path refused (it climbs out of the game's data): voice/../../outside_001.wav"},
      {"..\\..\\..\\outside",
       "the voice path refused (it climbs out of the game's data): voice/..\\..\\..\\outside_001.wav"},
      {"a/../../../outside",
       "the voice path refused (it climbs out of the game's data): voice/a/../../../outside_001.wav"},
      {"C:/outside", "the voice path refused (it is absolute): voice/C:/outside_001.wav"},
      {"Varnette:", "the voice path refused (it is absolute): voice/Varnette:_001.wav"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.speaker);
    kit::testing::ClearSoundLog();
    try {
      Voice(c.speaker, 1);
      ADD_FAILURE() << "a voice path out of the data was taken";
    } catch (const LuaMessageError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(layer_.GetVoice(), nullptr);
    EXPECT_TRUE(kit::testing::SoundLog().empty());
  }
  // Inside the data its ".." parts are resolved, as an image path's are.
  EXPECT_EQ(Voice("../voice/Varnette", 1), 60);
  EXPECT_EQ(kit::testing::SoundLog(), std::vector<std::string>{"voice/Varnette_001.wav"});

  // From a script, the talk ends with that message.
  layer_.StoreCharaInfo({"../../outside", "<tume>O</tume>", {}, {}});
  std::string output;
  Run("g_ADVObject:active('../../outside', 0, 0)\n"
      "g_ADVObject:messageWithVoice('../../outside', 'hi', 1, 0)",
      &output);
  EXPECT_NE(output.find("the voice path refused (it climbs out of the game's data): voice/../../outside_001.wav"),
            std::string::npos)
      << output;
}

// The bytes a voice's load reads are charged to the resume before they are read, as a picture's are: a voice
// larger than a resume may read ends the talk on its budget and is never read.
TEST_F(MoskADVTest, TheBytesAVoiceReadsAreChargedToTheResume) {
  const std::string voice = ReadWhole(fs::path(QUILLMOOR_GAME_DATA) / "voice/Varnette_001.wav");
  std::string huge = voice;
  huge.resize(4u << 20);
  files_.Add("voice/Huge_001.wav", huge);
  for (const char* name : {"Varnette", "Huge"}) layer_.StoreCharaInfo({name, "<tume>N</tume>", {}, {}});
  Run("g_ADVObject:active('Varnette', 0, 0) g_ADVObject:messageWithVoice('Varnette', 'hi', 1, 0)");
  EXPECT_EQ(Plays("voice/Varnette_001.wav"), 1);
  EXPECT_GE(layer_.GetHost().WorkSpent(), static_cast<int64_t>(voice.size() / 1024));

  Run("g_ADVObject:active('Huge', 1, 0) g_ADVObject:messageWithVoice('Huge', 'hi', 1, 0)");
  EXPECT_EQ(layer_.GetHost().LastFailure(), ScriptFailure::kBudget);
  EXPECT_EQ(layer_.GetHost().LastBudgetCharge(), BudgetCharge::kReads);
  EXPECT_EQ(Plays("voice/Huge_001.wav"), 0);
  EXPECT_EQ(layer_.GetVoice(), nullptr);
}

// Music changes inside a part the player skips act at once, each in turn, not only the last after it.
TEST_F(MoskADVTest, MusicChangesWhileSkippingReachTheMusicInTurn) {
  for (const char* track : {"BGM/stage.ogg", "BGM/stageselect.ogg", "BGM/water_stage01.ogg"}) {
    std::vector<float> pcm(8000, 0.01f);
    fs::create_directories(fs::current_path() / "BGM");
    ASSERT_TRUE(kit::EncodeOggVorbisFile((fs::current_path() / track).string(), pcm.data(), int64_t(pcm.size()), 1,
                                         16000, 0.1f, {}));
  }
  files_.Add("talk/s.lua", testsupport::WithBom("g_ADVObject:messageNoName('a', nil)\n"
                                                "g_ADVObject:CHANGESPIRITBGM(1)\n"
                                                "g_ADVObject:CHANGESPIRITBGM(8)\n"
                                                "g_ADVObject:CHANGESPIRITBGM(10)\n"));
  testsupport::TalkFrameDriver driver(layer_);
  layer_.RequestScenario("talk/s.lua");
  driver.Frame();
  kit::testing::ClearSoundLog();
  driver.Frame({kTalkSkipToEnd});
  EXPECT_TRUE(layer_.IsFinished());
  EXPECT_EQ(kit::testing::SoundLog(),
            (std::vector<std::string>{"BGM/stage.ogg", "BGM/stageselect.ogg", "BGM/water_stage01.ogg"}));
  EXPECT_EQ(g_CurrentBgmId, 10);
}

// The update runs the object world's activation pass; the draw draws the talk list and leaves the effect
// records to the scene's own pass.
TEST_F(MoskADVTest, UpdateActivatesTheStageAndDrawStepsNoEffect) {
  CharacterManager& world = cCharacterManagerObj;
  const int cursor = world.CreateEffect(100, 100, 1, 0, 0, 0, 255, 0, 1, 1, 0);
  const cEffectRecord& record = world.MainEffects[size_t(cursor == 0 ? world.EffectRingSize - 1 : cursor - 1)];
  ASSERT_EQ(record.Kind, 1);
  world.StageObjects.push_back(std::make_unique<cEnemyObjectBase>());
  cEnemyObjectBase& object = *world.StageObjects.back();
  layer_.Update();
  EXPECT_EQ(object.Active, 1);
  EXPECT_EQ(object.FrameTimer, 1);
  layer_.Draw();
  EXPECT_EQ(record.Age, 0);
  EXPECT_EQ(record.FrameCounter, 0);
}

TEST_F(MoskADVTest, TheGameNamesAreRegisteredAfterTheLibraryScripts) {
  std::vector<std::string> conditions = {"not libSawCinder"};
  for (const char* name : {"cinderADV", "g_CinderkeepADVObject", "WipePaternNum", "cWipeManager",
                           "cWipeManagerObj", "CharacterManager", "cCharacterManagerObj", "g_ADVObject"})
    conditions.push_back(std::string(name) + " ~= nil");
  // cinderADV has its four methods and nothing of ADV; ADV has none of them.
  for (const char* method : {"setMessagePos", "resetMessagePos", "setEndingMode", "setDefaultMode"}) {
    conditions.push_back("type(g_CinderkeepADVObject." + std::string(method) + ") == 'function'");
    conditions.push_back("g_ADVObject." + std::string(method) + " == nil");
  }
  conditions.push_back("g_CinderkeepADVObject.message == nil");
  conditions.push_back("type(g_ADVObject.message) == 'function'");
  EXPECT_EQ(Conditions(conditions), std::vector<int>(conditions.size(), 1));

  std::string scenario;
  for (const char* name : {"None", "NoneWhite", "Normal", "LeftSide", "Check", "LeftFeed", "LeftBlind",
                           "LeftFeed_white", "LeftBlind_White", "Blank"})
    scenario += std::string("g_ADVObject:playSE(WipePaternNum.") + name + ")\n";
  EXPECT_EQ(Run(scenario), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 18}));
}

TEST_F(MoskADVTest, MessagePositionAndWindowModesReachTheLayout) {
  MoskADVDrawLayer& layout = *layer_.GetLayout();
  Run("g_CinderkeepADVObject:setMessagePos(100, 200)");
  EXPECT_EQ(layout.GetMessagePos().x, 100);
  EXPECT_EQ(layout.GetMessagePos().y, 200);
  Run("g_CinderkeepADVObject:resetMessagePos()");
  EXPECT_EQ(layout.GetMessagePos().x, 318);
  EXPECT_EQ(layout.GetMessagePos().y, 516);

  layer_.setMessagePos(5, 6);
  Run("g_CinderkeepADVObject:setEndingMode(30)");
  EXPECT_EQ(layout.GetMode(), MoskADVDrawLayer::kModeEnding);
  EXPECT_EQ(layout.GetMessagePos().x, 318);  // the switch sets the default position
  ASSERT_NE(layout.GetWindow(), nullptr);
  ASSERT_NE(layout.GetWindow()->TimedEffects(), nullptr);
  EXPECT_FALSE(layout.GetWindow()->TimedEffects()->Entries.empty());
  Run("g_CinderkeepADVObject:setEndingMode(0)");
  EXPECT_TRUE(!layout.GetWindow()->TimedEffects() || layout.GetWindow()->TimedEffects()->Entries.empty());
  Run("g_CinderkeepADVObject:setDefaultMode(0)");
  EXPECT_EQ(layout.GetMode(), MoskADVDrawLayer::kModeDefault);
}

TEST_F(MoskADVTest, ScriptsStartTheWipeAndSpawnEffects) {
  Run("cWipeManagerObj:WipeSet(WipePaternNum.LeftBlind)");
  EXPECT_EQ(cWipeManagerObj.Pattern, 6);
  EXPECT_EQ(cWipeManagerObj.Frame, 0);
  EXPECT_EQ(cWipeManagerObj.OffsetX, 0);
  EXPECT_EQ(cWipeManagerObj.OffsetY, 0);
  EXPECT_EQ(cWipeManagerObj.Alpha, 255);

  CharacterManager& world = cCharacterManagerObj;
  const int before = world.EffectCursor;
  const std::vector<int> spawned =
      Run("g_ADVObject:playSE(cCharacterManagerObj:CreateEffect(10.5, 20.25, 7, 1.5, 90, 3, 200, -4, 2, 0.5, 11))");
  EXPECT_EQ(spawned, std::vector<int>{world.EffectCursor});
  const cEffectRecord& r = world.MainEffects[size_t(before)];
  EXPECT_EQ(r.Active, 1);
  EXPECT_EQ(r.Kind, 7);
  EXPECT_FLOAT_EQ(r.X, 10.5f);
  EXPECT_FLOAT_EQ(r.Y, 20.25f);
  EXPECT_FLOAT_EQ(r.Speed, 1.5f);
  EXPECT_FLOAT_EQ(r.Angle, 90.0f);
  EXPECT_EQ(r.SubKind, 3);
  EXPECT_EQ(r.Alpha, 200);
  EXPECT_EQ(r.AlphaStep, -4);
  EXPECT_FLOAT_EQ(r.ScaleX, 2.0f);
  EXPECT_FLOAT_EQ(r.ScaleY, 0.5f);
  EXPECT_EQ(r.Parameter, 11);

  // A missing argument, or a NaN where an integer goes, matches no overload and spawns nothing.
  const int cursor = world.EffectCursor;
  for (const char* call : {"cCharacterManagerObj:CreateEffect(1, 2, 7, 1, 0, 0, 255, 0, 1, 1)",
                           "cCharacterManagerObj:CreateEffect(1, 2, 0/0, 1, 0, 0, 255, 0, 1, 1, 0)"}) {
    SCOPED_TRACE(call);
    std::string output;
    Run(call, &output);
    EXPECT_NE(output.find("No matching overload found"), std::string::npos) << output;
    EXPECT_EQ(world.EffectCursor, cursor);
  }
}

}  // namespace

// The game sets the talk layer up before its first frame; the talk screen's pictures wait for the first
// talk's request, loading into the records the layout already holds, and later images load at once.
TEST_F(MoskADVTest, TalkPicturesLoadAtTheFirstRequestIntoTheRecordsAlreadyHeld) {
  const int before = kit::testing::LiveHandles(kit::testing::HandleKind::Image);
  auto* window = static_cast<stImageSet*>(layer_.CreateDeferredImage("talk/talksystem.png"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Handles.empty()) << "loaded by the set-up";

  files_.Add("talk/probe.lua", testsupport::WithBom(""));
  layer_.RequestScenario("talk/probe.lua");
  EXPECT_EQ(kit::testing::LiveHandles(kit::testing::HandleKind::Image) - before, int(std::size(kLayoutImagePaths)));
  ASSERT_EQ(window->Handles.size(), 1u);
  EXPECT_EQ(DxGetAsyncLoadState(window->Handles[0]), 0);
  EXPECT_EQ(layer_.CreateImage("talk/talksystem.png"), window);

  const auto png = fixtures::FlatRgbaPng(4, 4, 9);
  files_.Add("talk/late.png", std::string(png.begin(), png.end()));
  auto* late = static_cast<stImageSet*>(layer_.CreateDeferredImage("talk/late.png"));
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->Handles.size(), 1u) << "deferred after a talk was requested";
}
