// The exploding shot: bursts into fragments after its fuse or at a wall.
#include "stageworld/objects/EnemyBullet_Sakuretudan.h"

void EnemyBullet_Sakuretudan::Update() {}
void EnemyBullet_Sakuretudan::DrawSelf() {}
