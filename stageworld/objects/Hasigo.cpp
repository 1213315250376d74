// The ladder: keeps the base update and interaction and draws nothing.
#include "stageworld/objects/Hasigo.h"
