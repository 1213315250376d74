// The medal maker: places objects above itself on a timer.
#include "stageworld/objects/MedalMaker.h"

void MedalMaker::Update() {}
