// BasicADVLayer: the talk layer that runs one Lua talk script at a time. Each frame it reads the talk
// buttons, decides whether the suspended script may go on, resumes it, and steps the talk objects; the
// script drives it back through the interface registered as the Lua class ADV (messages, waits, choices,
// auto mode, characters). What is shown is left to the screen layout (ADVDrawLayer).
//
// A script that fails in any way (missing, unreadable, raising, a bad interface call, no script state, a
// runaway skip to the end) is reported on standard output and in the log, and ends the talk: the finished
// flag is set so the scene moves on. Changes the script made before failing stay.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "advtalk/draw/CADVRect.h"
#include "advtalk/layer/ADVDrawLayer.h"
#include "advtalk/layer/ADVLayer.h"
#include "advtalk/layer/stCharaSlot.h"
#include "advtalk/script/script_host.h"

struct CharaSettingDocument;
struct LuaClass;
struct LuaValue;
struct lua_State;
struct stImageSet;

// Talk buttons by use.
enum : int {
  kTalkUp = 0,
  kTalkDown = 1,
  kTalkDecide = 4,
  kTalkCancel = 5,
  kTalkHide = 6,
  kTalkSkip = 7,
  kTalkSkipToEnd = 8,
  kTalkAuto = 10,
  kTalkBacklog = 11,
  kTalkReload = 12,
};

// The modes of a talk.
enum : int32_t { kTalkModeNormal = 0, kTalkModeScriptAuto = 1, kTalkModeChoice = 2, kTalkModeBacklog = 3 };

// A registration under construction: the character, the picture names taken and the running face counter.
struct CharaSettingBuild {
  std::string folder;  // ends in a separator unless empty
  std::string file;    // the document being read, for log lines
  stCharaInfo info;
  std::unordered_set<std::string> taken;
  int64_t faceCounter = 0;
};

// The layer's control state between frames.
struct TalkControl {
  bool finished = true;       // no script runs
  bool busy = false;          // a shown message is not ready to be left, or a wait runs
  int32_t waitCounter = 0;    // frames left of a wait
  bool startRequest = false;  // the next update starts the script path
  bool waitPending = false;   // a wait resumes the script when it has run out
  bool stopFast = false;      // the script's stopFast: holding skip does nothing
  bool skipHeld = false;      // skip was held this frame (no voices)
  bool skipToEnd = false;     // the script is run to its end inside this frame
  bool musicPending = false;  // a music change came during the skip to the end
  int32_t pendingMusicId = 0;
  bool firmWait = false;      // the running wait came from waitMust
  int32_t choiceCount = 0;
  int32_t selected = -1;      // -1: no choice selected
  int32_t mode = kTalkModeNormal;
  int32_t savedMode = kTalkModeNormal;  // the mode the backlog returns to
  bool windowHidden = false;
  int32_t cursorSoundId = 0;
  int32_t decideSoundId = 0;
  int32_t warmUpCounter = 0;  // frames of normal or auto mode since the script started
  bool warmUpDone = false;    // hide works once 30 have passed
  bool autoSwitchedOn = false;  // auto mode was switched on during this talk
  bool scriptAuto = false;      // the script's setAutoMode changed the timing
  int32_t savedFramesPerChar = 0;
  int32_t savedPauseFrames = 0;
  int32_t savedAutoWait = 0;

  bool operator==(const TalkControl&) const = default;
};

class BasicADVLayer : public ADVLayer {
 public:
  // Resumes one skip to the end may take before the script counts as stuck.
  static constexpr int kMaxSkipResumes = 100000;
  static constexpr int kWarmUpFrames = 30;
  // What the image cache may hold: decoded pixels (4 bytes each) and its keys. Scripts name images freely
  // within the game's data, and the cache keeps each until the talk manager's release.
  static constexpr size_t kMaxImageCacheBytes = size_t(256) << 20;
  // Objects the draw list may hold when a script adds one with drawImage.
  static constexpr size_t kMaxDrawImageObjects = 1024;

  BasicADVLayer(std::shared_ptr<IDrawPhysicalLayer> drawLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
                std::shared_ptr<InputFunctionLayer> buttons);
  ~BasicADVLayer() override;

  // Takes the screen layout, makes the character slots and the script state; false when the state failed.
  bool Setup();
  // (Re)makes the script state with the whole interface and runs the library scripts.
  bool InitLua();
  // Asks the next update to start the scenario at path (the talk manager's start of a talk).
  void RequestScenario(std::string_view path);

  void Update() override;
  void Draw() override;
  // While a skip to the end runs, remembers the id (the last one wins) for after it.
  void CHANGESPIRITBGM(int id) override;

  virtual std::shared_ptr<ADVDrawLayer> GetDrawLayer() = 0;
  virtual void ClearSelection();
  virtual bool HasSelection();
  virtual void MoveSelection(bool down);
  // The concrete layer's own script names, registered after the library scripts ran.
  virtual void RegisterLuaExtension(lua_State* L) { (void)L; }
  virtual void Reset();
  virtual void RemoveLayer(int priority);
  virtual void ClearLayers();
  // The character standing at position, drawn at the anchor; empty when the slot holds none.
  virtual DrawObjectPtr CreateCharaObject(int position, const CADVPoint& anchor, bool mirror);

  void HandleInput(bool& finish, bool& advance);
  void OpenBacklog();
  // The script's coroutine resumed once; a return ends the talk, a failure too (after its report).
  void Resume();

  // The message object the layout shows: the text parsed and laid out inside bounds with this layer's
  // setting. Bad markup is logged and thrown as an empty LuaMessageError.
  DrawObjectPtr CreateMessageObject(const CADVPoint& position, std::string_view text, int voiceFrames,
                                    uint32_t color, const CADVRect& bounds);
  // Text shown at once (name plates, backlog lines), laid out with the given setting inside bounds (null:
  // no wrapping); the laid-out size goes to laidOut when given. Bad markup as above.
  DrawObjectPtr CreateStringObject(std::string_view text, const CADVPoint& position, const CADVRect* bounds,
                                   const stMessageWindowSetting& setting, CADVRect* laidOut = nullptr);

  // Character tables.
  // A copy of the registered character; throws the not-registered message.
  stCharaInfo FindChara(std::string_view name) const;
  // An absent position reads (and is stored) as false.
  bool GetMirror(int position);
  // Registers (or replaces) a character under its name and sets the script global of that name to it.
  void StoreCharaInfo(const stCharaInfo& info);
  // Registers a character from the settings files in its folder (resolved by ResolveScriptPath, as are the
  // pictures the settings name); every failure is logged and leaves the registered characters as they were,
  // with no error for the script, except a folder that ResolveScriptPath refuses or that makes a path longer
  // than the file layer opens (CheckScriptPath's refusal). The settings files' bytes are charged to the run.
  void LoadCharaSetting(std::string_view name, std::string_view folder, std::string_view displayName);
  // Adds one parsed settings document's pictures (format 1 new, 0 old) to the registration; a picture with
  // a missing or refused value ends the document (logged), the pictures before it stay.
  void ParseTalkNode(const CharaSettingDocument& document, int32_t format, CharaSettingBuild& build);
  // Releases every cached image through the draw physical layer and empties the cache.
  void ReleaseImages();
  // The bytes the image cache may hold from now on (kMaxImageCacheBytes unless a test sets another).
  void SetImageCacheCap(size_t bytes) { imageCacheCap_ = bytes; }
  size_t ImageCacheBytes() const { return imageCacheBytes_; }
  // Forgets every registered character (the talk manager's release).
  void ReleaseCharacters() { registered_.clear(); }
  const std::vector<stCharaSlot>& GetSlots() const { return slots_; }
  bool IsFinished() const { return control_.finished; }
  const TalkControl& GetControl() const { return control_; }
  ScriptHost& GetHost() { return host_; }
  const std::string& GetScriptPath() const { return scriptPath_; }

  // ---- The script interface (Lua class ADV), under its script names ----
  void message(std::string_view name, std::string_view text, std::optional<int> face);
  void messageMulti(std::string_view names, std::string_view text, LuaValue faces);
  void messageWithVoice(std::string_view name, std::string_view text, int voice, std::optional<int> face);
  void messageWithVoiceMulti(std::string_view names, std::string_view text, int voice, LuaValue faces);
  void messageNoName(std::string_view text, std::optional<int> n);
  void active(std::string_view name, std::optional<int> position, std::optional<int> face);
  void inactive(std::string_view name, std::optional<int> position, std::optional<int> face);
  void deleteChara(std::string_view name);
  void deleteAllChara();
  void regChara(std::string_view name, std::string_view folder, std::string_view displayName);
  void drawBG(int index);
  void wait(int frames);
  void waitMust(int frames);
  void stopFast();
  DrawObjectPtr drawImage(int priority, std::string_view path, const CADVPoint& position, const CADVRect& source,
                          bool mirror);
  void setSelectMessage(LuaValue choices);
  int getSelectResult();
  void clearSelectMessage();
  void playSE(int id);
  // Paths are resolved first (ResolveScriptPath: "\\" to "/", "." and ".." parts and repeated separators
  // applied); a path that climbs out of the game's data, is absolute, holds a NUL byte or is longer than the
  // file layer opens is refused with a text message (ending the script). The cache is keyed by the file the
  // path opens (ReadFileIdentity, which opens nothing), so one file has one entry whatever its spelling: its
  // case, or the data folder's own name before it, which the file layer finds from the game folder. The
  // bytes a load reads (the file's header, then the whole file before its decode) are charged to the run; a
  // file whose header is no PNG or TGA is not read further, and draws nothing (logged, cached as empty). A
  // picture that would take the cache past its cap, weighed from its file's header before it is decoded (and
  // again once decoded), is refused with the message and one log line the first time; its entry stays,
  // empty, so from then on it draws nothing at once, with no error, read or decode. A new file finding no
  // room even for its entry is refused with the message every time, before any read.
  void* CreateImage(std::string_view path);
  // Before the first talk is requested, a cache entry whose image loads only then (LoadDeferredImages) or
  // when a script asks for the path: its record exists at once, empty (drawing nothing), so objects can be
  // made over it. The talk screen's pictures and the characters the library scripts register are made
  // this way, so setting the layer up (before the game's first frame) loads none of them. Afterwards, the
  // same as CreateImage.
  void* CreateDeferredImage(std::string_view path);
  // Loads every deferred image into its record; from now on nothing is deferred.
  void LoadDeferredImages();
  void ReleaseImage(void* image);
  void createCache(std::string_view path);
  DrawObjectPtr getCharDrawObjByPos(std::optional<int> position);
  void setMirror(std::optional<int> position, bool mirror);
  void setAutoMode(bool on, std::optional<int> charFrames, std::optional<int> pauseFrames,
                   std::optional<int> autoFrames);

 protected:
  TalkControl control_;

 private:
  bool Pressed(int button) const;
  bool Held(int button) const;
  bool Repeating(int button) const;
  bool IsUp(int button) const;
  void TickWarmUp();
  void HandleChoiceInput(bool& advance);
  void HandleBacklogInput();
  void StartScript(bool& advance);
  void ResumeStep(bool& finish, bool advance);
  void SkipToEnd();
  void SwitchAutoOff();
  void RestoreScriptTimings();
  void EndFailedTalk(const char* reason) noexcept;
  std::string FailureReason() const;
  void UpdateFrame();

  // Message core and character placement.
  void MessageCore(std::string_view text, int voice);
  void SplitSpeakers(std::string_view names);
  void ReadFaces(const LuaValue& faces);
  int FindPosition(std::string_view name) const;
  int CheckedPosition(std::string_view name, std::optional<int> position) const;
  void Placement(std::string_view name, std::optional<int> position, std::optional<int> face, bool mirrorCheck);
  void Activation(std::optional<int> position);
  void ActivateOne(std::string_view name, std::optional<int> position, std::optional<int> face);
  void EmptySlot(stCharaSlot& slot);
  int VoiceFrames(std::string_view speaker, int voice);

  // A picture's path as the cache takes it.
  struct ImagePath {
    std::string slashed;  // resolved, for the log
    std::u16string wide;  // resolved, as the file layer is asked for it
    std::u16string key;   // which file it opens, or its spelling with ASCII case folded when none
  };
  // The path resolved and its cache key, found without opening anything; false when the path is not UTF-8.
  // Throws ResolveScriptPath's refusal.
  static bool CacheKey(std::string_view path, ImagePath& image);
  // A new cache entry's place: its key's bytes are counted, or the refusal thrown.
  std::pair<std::unordered_map<std::u16string, stImageSet*>::iterator, bool> EmplaceImage(const ImagePath& image);
  // Loads an image and counts its pixels, charging the run for what it reads. Null (logged) when the file
  // does not load; null with the pixels' bytes in refusedBytes (logged) when they would take the cache past
  // its cap: weighed from the file's header first, so such a picture is not decoded. The charge may end the
  // run inside, before anything is loaded.
  stImageSet* LoadCountedImage(const ImagePath& image, size_t& refusedBytes);
  // Whether `bytes` more still fit under the cache's cap.
  bool ImageCacheHasRoom(size_t bytes) const {
    return bytes <= imageCacheCap_ - std::min(imageCacheBytes_, imageCacheCap_);
  }
  // The refused bytes as LoadCountedImage gives them (0: none).
  size_t LoadDeferredImage(const ImagePath& image, stImageSet& record);

  // By ImagePath::key. Null for a file that did not load or whose picture was refused: it is not read again.
  // Refusals are remembered within the cap like every entry, by their keys' bytes.
  std::unordered_map<std::u16string, stImageSet*> imageCache_;
  size_t imageCacheBytes_ = 0;
  size_t imageCacheCap_ = kMaxImageCacheBytes;
  // Cache entries still waiting for their load, by the path that made them.
  std::vector<ImagePath> deferredImages_;
  bool talkRequested_ = false;
  std::shared_ptr<ADVDrawLayer> drawLayer_;
  ScriptHost host_;
  std::string scriptPath_;
  std::vector<stCharaSlot> slots_;
  std::unordered_map<std::string, stCharaInfo> registered_;
  std::unordered_map<int32_t, bool> mirrors_;

  // Scratch of the message core, kept so a message allocates only when a text outgrows them.
  std::vector<std::string> speakers_;
  std::vector<std::optional<int>> faces_;
  std::string speakerName_;
  std::u16string wideSpeaker_;
};

// Script registration (BasicADVLayer_binding.cpp): the class ADV.
extern const LuaClass kADVClass;
// Registers eDir, CADVPoint, CADVRect, DrawEffect, IDrawObject, ImageDrawObject and ADV in that order, then
// sets g_ADVObject to the layer (which outlives the state).
void RegisterTalkInterface(lua_State* L, BasicADVLayer* layer);
