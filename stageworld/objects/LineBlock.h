// The rail block: rides the rail posts and carries the player record.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

class LineBlock : public cEnemyObjectBase {
 public:
  uint8_t Riding = 0;  // the player stands exactly on the block
  int Step = 0;  // pixels per frame
  uint8_t Started = 0;
  int StoredState = 0;  // direction kept while stopped in return mode
  int StoredSpeed = 0;
  int AwayCounter = 0;  // frames without the player in return mode

  void Update() override;
  void Interact() override;
  void UpdateBox() override;

 private:
  void RideUp(float k);
  void RideDown(float k);
  void RideAcross(float speed);
  void Start();
  void CatchRisingPlayer();
  void ReturnMode(bool soundPlayed);
  void FollowRail();
};
