// The character side of the talk interface: the image cache, the background and image calls, and the
// character objects built from registered pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "advtalk/draw/ADVDrawList.h"
#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/draw/draw_objects.h"
#include "advtalk/layer/ICharaGraphicData.h"
#include "advtalk/layer/chara_setting.h"
#include "advtalk/script/lua_binder.h"
#include "advtalk/talk_layer_fixture.h"
#include "engine/file_mount.h"
#include "kit/dx_file.h"
#include "kit/testing/handles.h"
#include "support/game_file_hooks.h"
#include "support/image_fixtures.h"
#include "support/memory_files.h"

namespace {

using kit::testing::HandleKind;
using kit::testing::LiveHandles;

std::string Png(int w, int h) {
  const auto bytes = fixtures::FlatRgbaPng(w, h, 200);
  return std::string(bytes.begin(), bytes.end());
}

// A picture file cut after its header: it weighs as the whole picture would, and fails any decode.
std::vector<uint8_t> HeaderOnly(std::vector<uint8_t> file, size_t headerBytes) {
  file.resize(headerBytes);
  return file;
}

// The path with the letters picked by the bits of n in upper case: a different spelling for each n below
// 2 to the power of its letter count.
std::string CaseVariant(std::string path, unsigned n) {
  for (char& c : path) {
    if (c < 'a' || c > 'z') continue;
    if (n & 1) c = static_cast<char>(c - 'a' + 'A');
    n >>= 1;
  }
  return path;
}

// An old-format settings file with one 16 x 16 picture of this name.
std::string OneOldPicture(const std::string& name) {
  return "<talk><image><name>" + name + "</name><ext>png</ext><width>16</width><height>16</height><center_x>8"
         "</center_x><side_face_num>1</side_face_num><face_num>1</face_num></image></talk>";
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TalkCharactersTest : public TalkLayerTest {
 protected:
  void SetUp() override {
    TalkLayerTest::SetUp();
    imageBaseline_ = LiveHandles(HandleKind::Image);
  }
  void TearDown() override {
    layer_.ReleaseImages();
    EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_);
    TalkLayerTest::TearDown();
  }
  // A character made of hand-built records, standing at position with face.
  void Stand(const stCharaInfo& info, int position, int face) {
    layer_.StoreCharaInfo(info);
    layer_.active(info.name, position, face);
  }
  int imageBaseline_ = 0;
};

std::shared_ptr<stNewFormatCharaGraphicData> NewFormat() {
  auto data = MakePooled<stNewFormatCharaGraphicData>();
  data->Width = 420, data->Height = 600, data->HeightSpace = 20, data->SideFaceNum = 4, data->CenterX = 210;
  data->FaceNum = 8, data->FaceStartNum = 0, data->FaceX = 130, data->FaceY = 60;
  data->FaceWidth = 160, data->FaceHeight = 100;
  return data;
}

std::shared_ptr<stOldFormatCharaGraphicData> OldFormat() {
  auto data = MakePooled<stOldFormatCharaGraphicData>();
  data->Width = 360, data->Height = 480, data->SideFaceNum = 2, data->CenterX = 150;
  data->FaceNum = 3, data->FaceStartNum = 8;
  return data;
}

void ExpectImage(const DrawObjectPtr& object, CADVPoint at, CADVRect source, bool mirror) {
  auto* image = dynamic_cast<ImageDrawObject*>(object.get());
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->GetRect().p.x, at.x);
  EXPECT_FLOAT_EQ(image->GetRect().p.y, at.y);
  const CADVRect& s = image->SetSrcRect();
  EXPECT_EQ((std::vector<float>{s.p.x, s.p.y, s.Sx, s.Sy}),
            (std::vector<float>{source.p.x, source.p.y, source.Sx, source.Sy}));
  EXPECT_EQ(image->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(image->Mirror(), mirror);
}

TEST_F(TalkCharactersTest, ImageCacheLoadsEachPathOnceAndReleasesEverything) {
  files_.Add("talk/bg/bg01.png", Png(4, 4));
  SetUpLayer();
  void* backslashed = layer_.CreateImage("talk\\bg\\bg01.png");
  EXPECT_NE(backslashed, nullptr);
  EXPECT_EQ(layer_.CreateImage("talk/bg/bg01.png"), backslashed);
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 1);

  // One line, with the open's reason: a file that does not open is not asked of the loader as well.
  testsupport::StdoutCapture log(2);
  EXPECT_EQ(layer_.CreateImage("talk/bg/none.png"), nullptr);
  layer_.createCache("talk\\bg\\none.png");
  const std::string text = log.Text();
  EXPECT_EQ(Occurrences(text, "none.png"), 1) << text;
  EXPECT_EQ(Occurrences(text, "talk image talk/bg/none.png did not load: the file cannot be opened (No such file"), 1)
      << text;

  layer_.ReleaseImages();
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_);
}

// Each spelling of a path would be a new entry, read, decode and texture: the path is resolved before the
// cache looks it up. A NUL byte would stop the file open, so every tail after it would load the same file
// again.
TEST_F(TalkCharactersTest, OneImageHasOneEntryWhateverItsPathsSpelling) {
  files_.Add("talk/bg/bg01.png", Png(4, 4));
  SetUpLayer();
  void* image = layer_.CreateImage("talk/bg/bg01.png");
  ASSERT_NE(image, nullptr);
  const size_t held = layer_.ImageCacheBytes();
  for (const char* spelling : {"talk/./bg/bg01.png", "talk//bg///bg01.png", "./talk/bg/./bg01.png",
                               "talk\\.\\bg\\\\bg01.png", "talk/bg/bg01.png/.", "talk/bg/../bg/bg01.png",
                               "img/../talk/none/../bg/bg01.png", "talk\\x\\..\\bg\\bg01.png"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(layer_.CreateImage(spelling), image);
  }
  EXPECT_EQ(layer_.ImageCacheBytes(), held);
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 1);
  try {
    layer_.CreateImage(std::string("talk/bg/bg01.png\0.", 18));
    ADD_FAILURE() << "a path with a NUL byte loaded";
  } catch (const LuaMessageError& e) {
    EXPECT_STREQ(e.what(), "the image path refused (it holds a NUL byte): talk/bg/bg01.png...");
  }
  EXPECT_EQ(layer_.ImageCacheBytes(), held);
}

// The file layer finds a name ignoring ASCII case, and finds a path through the data folder's own name from
// the game folder: every spelling that opens the picture's file shares its one entry, and costs no open.
TEST_F(TalkCharactersTest, EverySpellingThatOpensAFileSharesItsEntry) {
  files_.Add("data/img/bg.png", Png(4, 4));
  SetUpLayer();
  // The game's layout: the data folder mounted by its name from the game folder.
  DestroyMounts();
  SetMountSlot(0, u"data", u"");
  MountSlot(0);
  testsupport::GameFileHooks hooks;
  void* image = layer_.CreateImage("img/bg.png");
  ASSERT_NE(image, nullptr);
  const size_t held = layer_.ImageCacheBytes();
  const int opens = hooks.Opens();
  for (const char* spelling : {"IMG/BG.PNG", "Img/Bg.png", "img/BG.png", "img/bg.PNG", "IMG/bg.png", "img/bG.pNg",
                               "data/img/bg.png", "DATA/img/bg.png", "Data\\IMG\\.\\bg.png"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(layer_.CreateImage(spelling), image);
  }
  EXPECT_EQ(hooks.Opens(), opens);
  EXPECT_EQ(layer_.ImageCacheBytes(), held);
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 1);
  // The misses of one name share one empty entry too.
  EXPECT_EQ(layer_.CreateImage("img/none.png"), nullptr);
  const size_t missed = layer_.ImageCacheBytes();
  EXPECT_EQ(layer_.CreateImage("IMG/None.png"), nullptr);
  EXPECT_EQ(layer_.ImageCacheBytes(), missed);
}

// Forty spellings of one picture in one resume cost what one does: one read and one entry. Each was a picture
// of its own before, so they filled a cache with room for two pictures and every other picture was refused.
TEST_F(TalkCharactersTest, FortySpellingsOfAPictureCostWhatOneDoes) {
  files_.Add("talk/bg/bg02.png", Png(32, 32));
  files_.Add("img/bg.png", Png(32, 32));
  SetUpLayer();
  testsupport::GameFileHooks hooks;
  layer_.SetImageCacheCap(layer_.ImageCacheBytes() + 2 * (32 * 32 * 4) + 1024);
  std::string scenario = "local spellings = {";
  for (unsigned n = 0; n < 40; ++n) scenario += "'" + CaseVariant("talk/bg/bg02.png", n) + "', ";
  testsupport::StdoutCapture out;
  Start(scenario + "}\n"
                   "for i, path in ipairs(spellings) do g_ADVObject:CreateImage(path) end\n"
                   "g_ADVObject:CreateImage('img/bg.png')\n"
                   "g_ADVObject:wait(1)");
  EXPECT_FALSE(layer_.IsFinished()) << out.Text();
  EXPECT_EQ(hooks.Opens(), 4) << "a header and a whole file for each picture";
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 2);
  EXPECT_EQ(layer_.CreateImage(CaseVariant("talk/bg/bg02.png", 39)), layer_.CreateImage("talk/bg/bg02.png"));
}

// A character registered again and again under spellings of her folder names each picture once: the records
// of every registration share one entry a file, loaded once when the first talk starts, and another
// character's picture still finds room.
TEST_F(TalkCharactersTest, ACharactersPicturesHaveOneEntryWhateverHerFoldersSpelling) {
  files_.Add("talk/chara/sakura/old_setting.xml", OneOldPicture("s"));
  files_.Add("talk/chara/sakura/s.png", Png(16, 16));
  files_.Add("talk/chara/ume/old_setting.xml", OneOldPicture("u"));
  files_.Add("talk/chara/ume/u.png", Png(16, 16));
  SetUpLayer();
  testsupport::GameFileHooks hooks;
  layer_.SetImageCacheCap(layer_.ImageCacheBytes() + 2 * (16 * 16 * 4) + 1024);
  const auto picture = [&](const char* name) {
    const stCharaInfo info = layer_.FindChara(name);
    EXPECT_EQ(info.images.size(), 1u);
    return info.images.empty() ? nullptr : static_cast<stOldFormatCharaGraphicData&>(*info.images[0]).Image;
  };
  layer_.regChara("sakura", "talk/chara/sakura", "Sakura");
  stImageSet* const record = picture("sakura");
  ASSERT_NE(record, nullptr);
  for (unsigned n = 1; n < 96; ++n) {
    SCOPED_TRACE(n);
    layer_.regChara("sakura", CaseVariant("talk/chara/sakura", n), "Sakura");
    EXPECT_EQ(picture("sakura"), record);
  }
  layer_.regChara("ume", "talk/chara/ume", "Ume");
  const int opens = hooks.Opens();
  layer_.LoadDeferredImages();  // as the first talk's request does
  EXPECT_EQ(hooks.Opens() - opens, 4) << "a header and a whole file for each picture";
  EXPECT_FALSE(record->Handles.empty());
  EXPECT_FALSE(picture("ume")->Handles.empty());
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 2);
}

// Scripts name pictures and characters inside the game's data: a path climbing out of it, or an absolute one,
// would reach any file of the machine (here the test's own folder, seen from outside). Each is the script's
// error, and nothing is looked up or cached.
TEST_F(TalkCharactersTest, PathsOutOfTheDataAreRefusedWithTheScriptsError) {
  files_.Add("talk/pic.png", Png(4, 4));
  files_.Add("talk/chara/v/old_setting.xml", "<talk><image><name>v</name><ext>png</ext><width>4</width><height>4"
                                             "</height><center_x>2</center_x><side_face_num>1</side_face_num>"
                                             "<face_num>1</face_num></image></talk>");
  SetUpLayer();
  const std::string outside = "../" + std::filesystem::path(files_.Folder().Path()).filename().string() + "/talk/";
  const std::string absolute = files_.Folder().Path() + "/talk/";
  const struct {
    std::string path;  // of the picture; its folder for regChara
    const char* why;
  } kCases[] = {
      {outside + "pic.png", "it climbs out of the game's data"},
      {"talk/../" + outside + "pic.png", "it climbs out of the game's data"},
      {"talk\\..\\..\\pic.png", "it climbs out of the game's data"},
      {absolute + "pic.png", "it is absolute"},
      {"\\talk\\pic.png", "it is absolute"},
      {"C:talk/pic.png", "it is absolute"},
  };
  const auto refusal = [](auto call) {
    try {
      call();
    } catch (const LuaMessageError& e) {
      return std::string(e.what());
    }
    return std::string("(no refusal)");
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const std::string image = "the image path refused (" + std::string(c.why) + "): ";
    EXPECT_EQ(refusal([&] { layer_.CreateImage(c.path); }).rfind(image, 0), 0u);
    EXPECT_EQ(refusal([&] { layer_.createCache(c.path); }).rfind(image, 0), 0u);
    EXPECT_EQ(refusal([&] { layer_.drawImage(0, c.path, CADVPoint(), CADVRect(), false); }).rfind(image, 0), 0u);
    const std::string folder = c.path.substr(0, c.path.size() - 7) + "chara/v";
    EXPECT_EQ(refusal([&] { layer_.regChara("v", folder, "V"); })
                  .rfind("the character path refused (" + std::string(c.why) + "): ", 0),
              0u);
    EXPECT_EQ(layer_.ImageCacheBytes(), 0u);
    EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_);
    EXPECT_THROW(layer_.FindChara("v"), LuaMessageError);
  }
  ASSERT_NE(layer_.CreateImage("talk/pic.png"), nullptr) << "the fixture's picture loads by its own path";
}

// Any file but a picture would be read whole (up to 64 MiB) only for its decode to fail: its header is enough.
TEST_F(TalkCharactersTest, AFileThatIsNoPictureIsReadNoFurtherThanItsHeader) {
  SetUpLayer();
  fixtures::MemoryFiles memory;
  memory.Add(u"talk/notes.txt", std::vector<uint8_t>(1u << 20, 'n'));
  testsupport::StdoutCapture log(2);
  EXPECT_EQ(layer_.CreateImage("talk/notes.txt"), nullptr);
  EXPECT_EQ(layer_.CreateImage("talk/notes.txt"), nullptr);
  EXPECT_EQ(memory.Opens(), 1) << "the header's open only";
  const std::string text = log.Text();
  EXPECT_EQ(Occurrences(text, "The talk image talk/notes.txt did not load: the file is no PNG or TGA the game reads, "
                              "by its header; it is cached as empty."),
            1)
      << text;
}

// What a script's calls read from files is charged to its resume, so a resume reading a great deal ends its
// talk: here each picture file holds 1 MiB, and a resume may read about 3. A cached picture costs no read, and
// a picture whose read would pass the budget is neither read nor left cached as empty.
TEST_F(TalkCharactersTest, TheBytesAResumesCallsReadAreChargedToIt) {
  std::vector<uint8_t> padded = fixtures::FlatRgbaPng(4, 4, 200);
  padded.resize(padded.size() + (1u << 20));
  for (const char* name : {"talk/p1.png", "talk/p2.png", "talk/p3.png", "talk/p4.png", "talk/p5.png"}) {
    files_.Add(name, std::string(padded.begin(), padded.end()));
  }
  testsupport::StdoutCapture out;
  Start("local adv = g_ADVObject\n"
        "adv:CreateImage('talk/p1.png') adv:CreateImage('talk/p2.png')\n"
        "adv:CreateImage('talk/p1.png') adv:CreateImage('talk/p2.png') adv:wait(0)\n"
        "adv:CreateImage('talk/p3.png') adv:CreateImage('talk/p4.png')\n"
        "adv:CreateImage('talk/p5.png')\n"
        "adv:messageNoName('not reached', nil)");
  for (int frame = 0; frame < 10 && !layer_.IsFinished(); ++frame) driver_.Frame();
  EXPECT_TRUE(layer_.IsFinished());
  EXPECT_EQ(layer_.GetHost().LastFailure(), ScriptFailure::kBudget);
  EXPECT_EQ(layer_.GetHost().LastBudgetCharge(), BudgetCharge::kReads);
  EXPECT_EQ(layer_.GetHost().FailurePlace(), "talk/s.lua:5");
  EXPECT_NE(out.Text().find("ERROR: talk/s.lua:5: the script's calls read too many bytes from files without "
                            "waiting"),
            std::string::npos);
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 4);
  EXPECT_NE(layer_.CreateImage("talk/p5.png"), nullptr) << "read again, outside any run";
}

// The cache holds at most its cap of decoded pixels and paths. A picture past it is refused from its file's
// header, before any decode (the header-only files would fail one as "did not load"), or once decoded when
// the file grew between the two reads. The first asking gets the error and one log line; the entry stays,
// empty, so a script asking again in a loop reads nothing more (a decode on each asking held the frame).
TEST_F(TalkCharactersTest, APictureRefusedPastTheCapIsNeverReadAgain) {
  SetUpLayer();
  fixtures::MemoryFiles memory;
  memory.Add(u"talk/a.png", fixtures::FlatRgbaPng(16, 16, 200));
  memory.Add(u"talk/big.png", HeaderOnly(fixtures::FlatRgbaPng(64, 64, 200), 33));
  const std::vector<uint8_t> pixels(64 * 64 * 4);
  memory.Add(u"talk/big.tga", HeaderOnly(fixtures::EncodeTga(64, 64, pixels, 32, true, false), 18));
  memory.AddVersions(u"talk/grown.png", {fixtures::FlatRgbaPng(1, 1, 200), fixtures::FlatRgbaPng(64, 64, 200)});
  ASSERT_NE(layer_.CreateImage("talk/a.png"), nullptr);
  // Room for a few more entries' paths, not for 64 x 64 pixels.
  layer_.SetImageCacheCap(layer_.ImageCacheBytes() + 4096);
  const struct {
    const char* path;
    int opens;  // of the first asking
  } kCases[] = {{"talk/big.png", 1}, {"talk/big.tga", 1}, {"talk/grown.png", 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const std::string refusal = std::string(c.path) + " (16384 bytes) would take the image cache past its cap";
    const int opens = memory.Opens();
    testsupport::StdoutCapture log(2);
    try {
      layer_.CreateImage(c.path);
      ADD_FAILURE() << "the picture past the cap was taken";
    } catch (const LuaMessageError& e) {
      EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
    }
    for (int again = 0; again < 3; ++again) EXPECT_EQ(layer_.CreateImage(c.path), nullptr);
    layer_.createCache(c.path);
    EXPECT_EQ(memory.Opens() - opens, c.opens);
    const std::string text = log.Text();
    EXPECT_EQ(Occurrences(text, refusal), 1) << text;
    EXPECT_EQ(Occurrences(text, "did not load"), 0) << text;
  }
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 1);

  // A cache without room even for an entry's path still hands out what it holds, refusals included, and
  // refuses a new path before reading it.
  layer_.SetImageCacheCap(layer_.ImageCacheBytes());
  const int opens = memory.Opens();
  EXPECT_EQ(layer_.CreateImage("talk/big.png"), nullptr);
  EXPECT_NE(layer_.CreateImage("talk/a.png"), nullptr);
  EXPECT_THROW(layer_.CreateImage("talk/new.png"), LuaMessageError);
  EXPECT_THROW(layer_.CreateImage("talk/new.png"), LuaMessageError);
  EXPECT_EQ(memory.Opens(), opens);
}

// A deferred picture is weighed the same way when the talk starts: refused from its header, logged, its
// record left empty, and not read again when a script then asks for it.
TEST_F(TalkCharactersTest, ADeferredPictureRefusedPastTheCapIsNeverReadAgain) {
  SetUpLayer();
  fixtures::MemoryFiles memory;
  memory.Add(u"talk/face.png", HeaderOnly(fixtures::FlatRgbaPng(64, 64, 200), 33));
  auto* record = static_cast<stImageSet*>(layer_.CreateDeferredImage("talk/face.png"));
  ASSERT_NE(record, nullptr);
  layer_.SetImageCacheCap(layer_.ImageCacheBytes() + 4096);
  testsupport::StdoutCapture log(2);
  layer_.LoadDeferredImages();
  EXPECT_TRUE(record->Handles.empty());
  EXPECT_EQ(layer_.CreateImage("talk/face.png"), record);
  EXPECT_EQ(memory.Opens(), 1);
  const std::string text = log.Text();
  EXPECT_EQ(Occurrences(text, "talk/face.png (16384 bytes) would take the image cache past its cap of "), 1) << text;
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_);
}

TEST_F(TalkCharactersTest, BackgroundAndImageCallsReachTheLayoutAndTheList) {
  files_.Add("talk/pic.png", Png(8, 8));
  SetUpLayer();
  Layout().Take();
  layer_.drawBG(3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowBackground(3)"}));

  DrawObjectPtr object = layer_.drawImage(7, "talk/pic.png", CADVPoint(5, 6), CADVRect(1, 2, 3, 4), true);
  ExpectImage(object, CADVPoint(5, 6), CADVRect(1, 2, 3, 4), true);
  EXPECT_EQ(static_cast<ImageDrawObject&>(*object).Image(), layer_.CreateImage("talk/pic.png"));
  int32_t priority = -1;
  EXPECT_TRUE(layer_.GetDrawList()->PriorityOf(object.get(), &priority));
  EXPECT_EQ(priority, 7);
  EXPECT_EQ(layer_.getCharDrawObjByPos(0), nullptr);  // the layout shows no one there
  EXPECT_EQ(layer_.getCharDrawObjByPos(std::nullopt), nullptr);
  EXPECT_EQ(layer_.getCharDrawObjByPos(9), nullptr);
}

// While the script is skipped to its end only the loading calls act; drawImage still hands back an image
// object, so the script's further calls on it work, but it has no image and is not listed.
TEST_F(TalkCharactersTest, SkippingToTheEndLoadsButShowsNothing) {
  files_.Add("talk/pic.png", Png(8, 8));
  SetUpLayer();
  Layout().Take();
  layer_.Control().skipToEnd = true;
  layer_.drawBG(1);
  DrawObjectPtr object = layer_.drawImage(7, "talk/pic.png", CADVPoint(), CADVRect(0, 0, 8, 8), false);
  auto* image = dynamic_cast<ImageDrawObject*>(object.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Image(), nullptr);
  EXPECT_EQ(layer_.GetDrawList()->Size(), 0u);
  EXPECT_NE(dynamic_cast<NullDrawObject*>(layer_.getCharDrawObjByPos(0).get()), nullptr);
  layer_.createCache("talk/pic.png");
  layer_.Control().skipToEnd = false;
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(LiveHandles(HandleKind::Image), imageBaseline_ + 1);
}

struct NewFormatCase {
  int position;
  int face;
  bool mirror;
  CADVPoint face_at;
  CADVRect source;
};

TEST_F(TalkCharactersTest, NewFormatCharacterIsBodyAndFaceCell) {
  SetUpLayer();
  const NewFormatCase cases[] = {
      {0, 0, false, {130, 60}, {1, 1, 160, 100}},
      {3, 0, true, {420 - 160 - 130, 60}, {1, 1, 160, 100}},
      {0, 5, false, {130, 60}, {162, 102, 160, 100}},  // column 1, row 1
      {3, 7, true, {130, 60}, {484, 102, 160, 100}},
  };
  for (const NewFormatCase& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position) + " face " + std::to_string(c.face));
    layer_.setMirror(c.position, c.mirror);
    Stand({"gamma", "<tume>G</tume>", {NewFormat()}, {kCharaFormatNew}}, c.position, c.face);
    DrawObjectPtr object = layer_.CreateCharaObject(c.position, CADVPoint(500, 700), c.mirror);
    auto* group = dynamic_cast<MultiDrawObject*>(object.get());
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->GetRect().p.x, 500 - 210);
    EXPECT_FLOAT_EQ(group->GetRect().p.y, 700 - (20 + 600));
    ASSERT_EQ(group->Children().size(), 2u);
    ExpectImage(group->Children()[0], CADVPoint(290, 80), CADVRect(0, 0, 420, 600), c.mirror);
    ExpectImage(group->Children()[1], CADVPoint(290 + c.face_at.x, 80 + c.face_at.y), c.source, c.mirror);
    layer_.deleteAllChara();
  }
}

TEST_F(TalkCharactersTest, OldFormatAnchorFollowsThePosition) {
  SetUpLayer();
  const stCharaInfo info{"delta", "<tume>D</tume>", {NewFormat(), OldFormat()}, {kCharaFormatNew, kCharaFormatOld}};
  const struct {
    int position;
    float x;
  } cases[] = {{0, 500 - 150}, {1, 500 - 150}, {2, 500 - 210}, {3, 500 - 210}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    Stand(info, c.position, 10);  // k = 2: column 0, row 1
    ExpectImage(layer_.CreateCharaObject(c.position, CADVPoint(500, 700), false), CADVPoint(c.x, 700 - 480),
                CADVRect(0, 480, 360, 480), false);
    layer_.deleteAllChara();
  }
}

TEST_F(TalkCharactersTest, FacesOutsideEveryRangeDrawNothingAndUnknownNamesFail) {
  SetUpLayer();
  Stand({"delta", "<tume>D</tume>", {NewFormat(), OldFormat()}, {kCharaFormatNew, kCharaFormatOld}}, 1, 11);
  EXPECT_NE(dynamic_cast<NullDrawObject*>(layer_.CreateCharaObject(1, CADVPoint(), false).get()), nullptr);
  EXPECT_EQ(layer_.CreateCharaObject(2, CADVPoint(), false), nullptr);  // empty slot
  EXPECT_EQ(layer_.CreateCharaObject(-1, CADVPoint(), false), nullptr);
  layer_.StoreCharaInfo({"delta", "<tume>D</tume>", {}, {}});
  EXPECT_NE(dynamic_cast<NullDrawObject*>(layer_.CreateCharaObject(1, CADVPoint(), false).get()), nullptr);
}

}  // namespace
