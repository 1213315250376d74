// The process-wide talk front end: scenes start a talk by scenario number and drive it once per frame.
#pragma once

class ADVManager {
 public:
  static ADVManager* GetInstance();

  // Until the talk layer is in place every talk ends at once: IsFinished is true and the rest do nothing.
  void StartScenario(int id);
  void Reset();
  bool IsFinished() const;
  void Update();
  void Draw();
  void Release();
  // Maps the game's key bindings onto the talk buttons; called whenever the bindings change.
  void BindKeys();
};
