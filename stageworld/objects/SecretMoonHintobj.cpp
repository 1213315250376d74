// The secret-moon hint: reacts when the player record comes near.
#include "stageworld/objects/SecretMoonHintobj.h"

void SecretMoonHintobj::Interact() {}
