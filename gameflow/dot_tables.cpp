// The sprite-sheet tables of img/dot.bin.
#include "gameflow/dot_tables.h"

// No table is read yet.
bool LoadDotTables() { return true; }
