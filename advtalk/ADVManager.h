// ADVManager: the one front end through which the game uses the talk engine. It owns the talk layer (the
// game's MoskADV) and the three services the layer works through (fonts, images, talk buttons). Scenes
// start a talk by scenario number, then call Update, IsFinished, Reset and Draw once a frame; the manager
// forwards to the layer. It also maps the game's key bindings onto the talk buttons.
//
// The one instance is made by the first GetInstance (the key-bindings load of game set-up) and lives until
// the process ends. It is not destroyed at exit: its fonts' sheets are kit images, and the kit is shut down
// by then. Release (shutdown) frees the layer and what the talks loaded.
#pragma once

#include <memory>

class BasicADVLayer;
class DrawPhysicalLayer;
class FontPhysicalLayer;
class InputFunctionLayer;

class ADVManager {
 public:
  // Every field null. Only GetInstance and the tests of Init and Release make one.
  ADVManager();
  virtual ~ADVManager();
  ADVManager(const ADVManager&) = delete;
  ADVManager& operator=(const ADVManager&) = delete;

  // The process's manager; the first call makes it and runs Init (whose result is not looked at).
  static ADVManager* GetInstance();

  // Asks the layer to start the scenario's script on its next update; a number no talk uses changes
  // nothing. Does nothing without a layer.
  virtual void StartScenario(int id);
  // The same with a script path.
  virtual void StartScript(const char* path);
  virtual void Reset();
  // Whether the talk has ended; false without a layer.
  virtual bool IsFinished() const;
  virtual void Update();
  virtual void Draw();
  // An operation nothing calls.
  virtual void Unused() {}
  // Frees the registered characters and cached images, then the layer. The services stay.
  virtual void Release();
  // Makes the services and the layer, binds the keys, sets the message window, and sets the layer up;
  // false when the script state could not be made (the layer stays, and no talk will run).
  virtual bool Init();

  // Rebuilds the talk buttons' bindings from player 1's key and pad bindings.
  void BindKeys();

  BasicADVLayer* GetLayer() const { return layer_.get(); }
  const std::shared_ptr<FontPhysicalLayer>& GetFontLayer() const { return fontLayer_; }
  const std::shared_ptr<DrawPhysicalLayer>& GetDrawLayer() const { return drawLayer_; }
  const std::shared_ptr<InputFunctionLayer>& GetButtons() const { return buttons_; }

 private:
  // Starts the path on the layer once the fonts' sheets have arrived; the talk buttons are sampled once
  // first, so a button already down counts as held, not as a fresh press, in the talk's first frame.
  void Start(const char* path);

  std::unique_ptr<BasicADVLayer> layer_;
  std::shared_ptr<FontPhysicalLayer> fontLayer_;
  std::shared_ptr<DrawPhysicalLayer> drawLayer_;
  std::shared_ptr<InputFunctionLayer> buttons_;
};

// Null until the first ADVManager::GetInstance.
extern ADVManager* g_ADVManager;

// For tests: ends any talk (ADVManager::Reset) and sets the talk buttons back to idle, so a test starts
// from a quiet talk whatever ran before it. Keeps the manager, so Init runs once a process.
void ResetTalkState();
