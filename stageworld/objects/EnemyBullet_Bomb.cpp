// A placed bomb with a 200-frame fuse that explodes and breaks what lies in reach.
#include "stageworld/objects/EnemyBullet_Bomb.h"

void EnemyBullet_Bomb::Update() {}
void EnemyBullet_Bomb::DrawSelf() {}
