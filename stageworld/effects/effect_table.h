// The effect-kind table: one behaviour function per kind number, or none.
#pragma once

#include "stageworld/effects/effect_kind.h"

// The behaviour of a kind; null for numbers outside 1..300 and for kinds without behaviour.
EffectKindFn EffectKindBehaviour(int kind);
