// The sprite-sheet tables of img/dot.bin.
#pragma once

bool LoadDotTables();
