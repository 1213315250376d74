// Effect kinds drawn from sheet cells, the emitters and the damage number.
#pragma once

#include "stageworld/effects/effect_kind.h"

// Fills the dispatch table's rows of the cell kinds, the emitters and the damage number.
void AddCellEffectKinds(EffectKindFn (&table)[kEffectKindRows]);
