// Defeat of stage objects: the standard and the big defeat sequence, the respawn, and damage.
#include "stageworld/cEnemyObjectBase.h"

void cEnemyObjectBase::Defeat() {}
void cEnemyObjectBase::DefeatAndRespawn() {}
void cEnemyObjectBase::DefeatBig() {}
void cEnemyObjectBase::TakeDamage(float) {}
