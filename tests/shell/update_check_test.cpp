// The remote version fetch and the update-check scene frame by frame, against a server of the test's own
// on 127.0.0.1 and a stand-in updater in a temporary game folder.
#include "shell/update_check.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "engine/exception.h"
#include "engine/game_folders.h"
#include "engine/input.h"
#include "engine/version_check.h"
#include "engine/wipe.h"
#include "kit/testing/process.h"
#include "records/save_data.h"
#include "shell/app_shell.h"
#include "support/game_folder_fixture.h"
#include "support/loopback_http_server.h"
#include "support/menu_fixtures.h"

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::NoChildProcessLeft;

// Only the digits of the first line are taken, ended by CR, LF or the end of the body. Unlike
// Version.dat, a plus sign is refused. UINT64_MAX is the largest accepted value, and one more
// throws.
TEST(RemoteVersion, FirstLineDigitsOnly) {
  struct Case {
    const char* name;
    std::string body;
    bool valid;
    uint64_t expected;
  };
  const Case kCases[] = {
      {"CR LF and more lines", "12\r\n13\r\n", true, 12},
      {"bare CR", "12\r13", true, 12},
      {"no line end", "103", true, 103},
      {"leading zeros", "0012\n", true, 12},
      {"largest", "18446744073709551615\n", true, UINT64_MAX},
      {"starts with a line feed", "\n12\n", false, 0},
      {"empty", "", false, 0},
      {"minus one", "-1\r\n", false, 0},
      {"plus sign", "+5\n", false, 0},
      {"leading space", " 12\n", false, 0},
      {"trailing space", "12 \n", false, 0},
      {"beyond 64 bits", "18446744073709551616\n", false, 0},
      {"html page", "<html>104</html>", false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.valid) {
      EXPECT_EQ(ParseRemoteVersion(c.body), c.expected);
    } else {
      EXPECT_ANY_THROW(ParseRemoteVersion(c.body));
    }
  }
}

TEST(RemoteVersion, FetchedOverHttp) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 200, "103\r\n");
  EXPECT_EQ(FetchRemoteVersion(server.Url()), 103u);
}

// Any status other than 200 throws, here with code 5 and a message that begins with the URL; rfind
// at position 0 tests for that prefix.
TEST(RemoteVersion, AnErrorStatusThrowsCodeFive) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 404, "104\n");
  try {
    FetchRemoteVersion(server.Url());
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.code, 5);
    EXPECT_EQ(e.message.rfind(server.Url(), 0), 0u);
  }
}

// Each test starts in the update-check scene with its state reset, so the first frame finds the
// prompt waiting for the check.
class UpdateCheckSceneTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    ResetUpdateCheckState();
    g_Scene = kSceneUpdateCheck;
  }

  // The URL is narrowed one character at a time, which holds only for ASCII URLs. The local
  // version is read before the check starts so the check has a number to compare against.
  void StartCheck(const std::string& localVersion, const std::u16string& url) {
    folder_.Write("Version.dat", localVersion + "\r\n");
    folder_.Write("UpdateURL.dat", std::string(url.begin(), url.end()) + "\r\n");
    g_VersionFilePath = folder_.WideFile("Version.dat");
    ReadLocalVersion();
    StartVersionCheck();
  }

  // Runs frames, giving the check time between them, until the scene decides or leaves; returns that
  // frame's number (from 1), or 0 when it never did.
  int RunUntilDecision() {
    // 300 frames with 5 ms between them give the background check at least 1.5 s to answer.
    for (int frame = 1; frame <= 300; ++frame) {
      UpdateCheckScene();
      // A decision shows either as a change of prompt state or as the scene being left.
      if (g_UpdatePromptState != update_prompt_state::kWaitForCheck || g_Scene != kSceneUpdateCheck) return frame;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  }
};

TEST_F(UpdateCheckSceneTest, ANewerVersionStartsTheUpdaterSixtyFramesAfterTheDecision) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 200, "104\r\n");
  folder_.WriteRecordingProgram("Wendle2_Updater.exe");
  StartCheck("103", server.Url());
  const int decision = RunUntilDecision();
  ASSERT_GT(decision, 0);
  ASSERT_LE(decision, kUpdateCheckWaitFrames);
  EXPECT_EQ(g_UpdatePromptState, update_prompt_state::kLaunch);
  EXPECT_EQ(g_RemoteVersion, 104u);
  // Frames 1 to kUpdaterLaunchDelayFrames - 1 after the decision must not quit. The updater starts
  // on frame kUpdaterLaunchDelayFrames itself.
  for (int frame = 1; frame < kUpdaterLaunchDelayFrames; ++frame) {
    UpdateCheckScene();
    ASSERT_EQ(g_QuitRequested, 0) << "frame " << frame << " after the decision";
  }
  EXPECT_TRUE(NoChildProcessLeft());
  UpdateCheckScene();
  EXPECT_EQ(g_QuitRequested, 1);
  EXPECT_EQ(g_Scene, kSceneUpdateCheck);
  UpdateCheckScene();  // a frame the pump would not run: still only one updater
  ASSERT_TRUE(folder_.WaitFor("Wendle2_Updater.exe.args"));
  // The updater is passed "-pid" and this process's id.
  EXPECT_EQ(folder_.Read("Wendle2_Updater.exe.args"), "-pid\n" + std::to_string(getpid()) + "\n");
  EXPECT_GT(waitpid(-1, nullptr, 0), 0);
  EXPECT_TRUE(NoChildProcessLeft());
}

// No updater program is written here, so the launch fails and the scene goes to the title without
// quitting.
TEST_F(UpdateCheckSceneTest, AnUpdaterThatCannotStartLeavesToTheTitle) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 200, "104\n");
  StartCheck("103", server.Url());
  const int decision = RunUntilDecision();
  ASSERT_GT(decision, 0);
  ASSERT_EQ(g_UpdatePromptState, update_prompt_state::kLaunch);
  for (int frame = 1; frame < kUpdaterLaunchDelayFrames; ++frame) UpdateCheckScene();
  EXPECT_EQ(g_Scene, kSceneUpdateCheck);
  UpdateCheckScene();
  EXPECT_EQ(g_Scene, kSceneTitle);
  EXPECT_EQ(g_QuitRequested, 0);
}

// An equal or older number, a reply that cannot be parsed, or an error status all lead to the
// title. g_RemoteVersion stays 0 whenever nothing was parsed.
TEST_F(UpdateCheckSceneTest, NoUpdateUnlessTheRemoteIsANewerNumber) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    uint64_t expectedRemote;
  };
  const Case kCases[] = {
      {"equal", 200, "103\r\n", 103}, {"older", 200, "102\r\n", 102},  {"minus one", 200, "-1\r\n", 0},
      {"empty reply", 200, "", 0},    {"line feed first", 200, "\n104", 0}, {"not found", 404, "104\r\n", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The check and the scene share global state, so both are reset before each case.
    ResetVersionCheckState();
    ResetUpdateCheckState();
    g_Scene = kSceneUpdateCheck;
    folder_.WriteRecordingProgram("Wendle2_Updater.exe");
    LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, c.status, c.body);
    StartCheck("103", server.Url());
    const int decision = RunUntilDecision();
    ASSERT_GT(decision, 0);
    EXPECT_LE(decision, kUpdateCheckWaitFrames);
    EXPECT_EQ(g_Scene, kSceneTitle);
    EXPECT_EQ(g_RemoteVersion, c.expectedRemote);
    EXPECT_EQ(g_QuitRequested, 0);
    EXPECT_TRUE(NoChildProcessLeft());
  }
}

TEST_F(UpdateCheckSceneTest, AServerThatNeverAnswersIsLeftOnFrame182) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kSilent);
  StartCheck("103", server.Url());
  // With no answer, the scene stays for kUpdateCheckWaitFrames + 1 frames and leaves only on the
  // frame after.
  for (int frame = 1; frame <= kUpdateCheckWaitFrames + 1; ++frame) {
    UpdateCheckScene();
    ASSERT_EQ(g_Scene, 8) << "frame " << frame;
  }
  UpdateCheckScene();
  EXPECT_EQ(g_Scene, kSceneTitle);
  EXPECT_NE(g_VersionCheckThread, nullptr) << "the check was still running";
  // The shell's teardown joins the check even when the engine never started.
  TearDownEngine();
  EXPECT_EQ(g_VersionCheckThread, nullptr);
}

TEST_F(UpdateCheckSceneTest, WithoutUpdateUrlTheFirstFrameGoesToTheTitle) {
  folder_.Write("Version.dat", "103\n");
  g_VersionFilePath = folder_.WideFile("Version.dat");
  ReadLocalVersion();
  StartVersionCheck();
  EXPECT_EQ(g_NoUpdate, 1);
  EXPECT_EQ(g_VersionCheckThread, nullptr);
  UpdateCheckScene();
  EXPECT_EQ(g_Scene, kSceneTitle);
  // The scene without a check does not touch UpdateURL.dat, so no file is created there.
  EXPECT_FALSE(folder_.Exists("UpdateURL.dat")) << "no probe without a check";
}

// The prompt is switched off (nothing sets state 4); entered by hand, it waits for the scene's load list,
// then left and right toggle the answer and decide takes it.
TEST_F(UpdateCheckSceneTest, ThePromptTakesYesOrNo) {
  struct Case {
    const char* name;
    std::vector<int> toggles;  // buttons pressed one frame each before decide
    bool yes;
  };
  const Case kCases[] = {
      {"decide at once takes the update", {}, true},
      {"right answers no", {kButtonIndexRight}, false},
      {"left answers no", {kButtonIndexLeft}, false},
      {"left then right is yes again", {kButtonIndexLeft, kButtonIndexRight}, true},
  };
  // Holds one button for a single frame with the given edge word, then clears both so the next
  // frame sees nothing pressed.
  const auto press = [](int button, uint32_t word) {
    if (button >= 0) g_ButtonHoldFrames[button] = 1;
    g_ButtonEdges[0].Pressed = word;
    UpdateCheckScene();
    if (button >= 0) g_ButtonHoldFrames[button] = 0;
    g_ButtonEdges[0].Pressed = 0;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetVersionCheckState();
    ResetUpdateCheckState();
    ResetInputState();
    ResetWipe();
    g_Scene = kSceneUpdateCheck;
    g_QuitRequested = 0;
    testsupport::EffectSounds sounds;
    folder_.WriteRecordingProgram("Wendle2_Updater.exe");
    LoopbackHttpServer server(LoopbackHttpServer::Mode::kSilent);
    StartCheck("103", server.Url());
    UpdateCheckScene();
    // The first frame builds the two-entry choice.
    EXPECT_EQ(g_UpdateChoice.Count, 2);
    ASSERT_EQ(g_UpdatePromptState, update_prompt_state::kWaitForCheck);
    // Set by hand, since no code path enters this state.
    g_UpdatePromptState = update_prompt_state::kWaitForList;
    press(-1, kButtonDecide);  // the list has nothing to load: on to the prompt, which takes input next frame
    ASSERT_EQ(g_UpdatePromptState, update_prompt_state::kPrompt);
    EXPECT_EQ(g_UpdateSceneFrames, 1);
    for (int button : c.toggles) press(button, 0);
    // Index 0 is yes. Each toggle flips the answer, so one press gives no and two give yes again.
    EXPECT_EQ(g_UpdateChoiceNo, c.yes ? 0 : 1);
    EXPECT_EQ(sounds.Played(), "");
    press(-1, kButtonDecide);
    EXPECT_EQ(sounds.Played(), "decide");
    if (!c.yes) {
      EXPECT_EQ(g_Scene, kSceneTitle);
      // A no answer goes to the title without the white wipe that a yes starts.
      EXPECT_NE(cWipeManagerObj.Pattern, LeftFeed_white);
      EXPECT_EQ(g_QuitRequested, 0);
      continue;
    }
    EXPECT_EQ(g_UpdatePromptState, update_prompt_state::kLaunch);
    EXPECT_EQ(cWipeManagerObj.Pattern, LeftFeed_white);
    // The deciding frame counts as frame 1, so quitting comes on the frame after
    // kUpdaterLaunchDelayFrames.
    for (int frame = 2; frame <= kUpdaterLaunchDelayFrames; ++frame) press(-1, 0);
    EXPECT_EQ(g_QuitRequested, 0);
    press(-1, 0);
    EXPECT_EQ(g_QuitRequested, 1);
    ASSERT_TRUE(folder_.WaitFor("Wendle2_Updater.exe.args"));
    EXPECT_GT(waitpid(-1, nullptr, 0), 0);
    // The arguments file is removed so the next case's WaitFor sees only its own launch.
    std::remove(folder_.File("Wendle2_Updater.exe.args").c_str());
  }
}

// UpdateURL.dat becomes a folder after the check starts. The scene's probe of that path then
// fails, and g_NeedElevation is raised.
TEST_F(UpdateCheckSceneTest, AnUnwritableGameFolderIsNoticed) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 200, "103\n");
  StartCheck("103", server.Url());
  std::remove(folder_.File("UpdateURL.dat").c_str());
  ASSERT_TRUE(std::filesystem::create_directory(folder_.File("UpdateURL.dat")));
  UpdateCheckScene();
  EXPECT_EQ(g_NeedElevation, 1);
}

}  // namespace
