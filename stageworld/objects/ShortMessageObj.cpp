// A short message object; its stored values drive no behaviour.
#include "stageworld/objects/ShortMessageObj.h"
