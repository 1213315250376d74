// Text encodings.
#include "engine/encoding.h"

int g_CharsetNarrow = 2;
int g_CharsetWide = 6;
