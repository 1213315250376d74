// Ottilie, to whom the robots deliver the onigiri.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// The hint shown while the mouse rests on it.
inline constexpr const char16_t* kOttilieHint = u"私の親友、Ottilieさんですわ。\nおにぎりを届けてあげましょう。";

class Ottilie : public cEnemyObjectBase {
 public:
  void Update() final {}
  void Interact() final {}
  void DrawSelf() override;
};
