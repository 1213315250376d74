// The shop.
#include "gameflow/cShopManager.h"

// The shop holds nothing yet.
void InitShopManager() {}
