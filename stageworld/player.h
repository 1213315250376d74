// The one player record.
#pragma once

void ResetPlayerState();
