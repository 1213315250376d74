// The player's bomb: a 140-frame fuse, then an explosion.
#include "stageworld/objects/PlayerBullet_Bomb.h"

void PlayerBullet_Bomb::Update() {}
void PlayerBullet_Bomb::DrawSelf() {}
