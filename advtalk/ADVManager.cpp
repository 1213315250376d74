// The talk front end. No talk layer runs yet: a started talk is finished at once.
#include "advtalk/ADVManager.h"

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
void ADVManager::BindKeys() {}
