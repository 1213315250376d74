// The shape of one effect kind's behaviour: a function run once per frame on a live record, after aging.
#pragma once

class cEffectRecord;

using EffectKindFn = void (*)(cEffectRecord&);

// Kinds are numbered 1..300; the dispatch table has a row for every number 0..300.
inline constexpr int kEffectKindRows = 301;
