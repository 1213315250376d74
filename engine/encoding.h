// Text encodings: UTF-8 sequences, UTF-16 code points, character-set ids and narrow-to-wide conversion.
#pragma once

// Character-set ids of narrow and wide text (2 Shift-JIS, 6 UTF-16LE, set at program start).
extern int g_CharsetNarrow;
extern int g_CharsetWide;
