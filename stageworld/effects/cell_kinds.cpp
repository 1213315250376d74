// Effect kinds drawn from sheet cells, the emitters and the damage number.
#include "stageworld/effects/cell_kinds.h"

// No cell kind has behaviour yet: their rows stay empty.
void AddCellEffectKinds(EffectKindFn (&)[kEffectKindRows]) {}
