// The karakuri robot: walks the board once started, reacts to the pieces, carries onigiri to Ottilie.
#include "stageworld/objects/NormalKarakuriRobo.h"

NormalKarakuriRobo::~NormalKarakuriRobo() = default;
void NormalKarakuriRobo::Update() {}
void NormalKarakuriRobo::Interact() {}
void NormalKarakuriRobo::DrawSelf() {}
void NormalKarakuriRobo::RecordTrail() {}
