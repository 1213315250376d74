// The talk front end. No talk layer runs yet: a started talk is finished at once.
#include "advtalk/ADVManager.h"

#include "advtalk/bind_keys_probe.h"

namespace {
// Until the talk buttons exist, the hand-over of the bindings is only counted, so callers can be checked.
int bindKeysCalls = 0;
}  // namespace

ADVManager* ADVManager::GetInstance() {
  static ADVManager instance;
  return &instance;
}

void ADVManager::StartScenario(int) {}
void ADVManager::Reset() {}
bool ADVManager::IsFinished() const { return true; }
void ADVManager::Update() {}
void ADVManager::Draw() {}
void ADVManager::Release() {}
void ADVManager::BindKeys() { ++bindKeysCalls; }

int BindKeysCallCount() { return bindKeysCalls; }
