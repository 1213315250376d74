// The shop (a screen of stage select that nothing enters).
#pragma once

// The shop's start values.
void InitShopManager();
