// The talk front end.
#include "advtalk/ADVManager.h"

ADVManager* ADVManager::GetInstance() {
  static ADVManager instance;
  return &instance;
}

// No talk runs yet, so there is nothing to release.
void ADVManager::Release() {}
