// A log of the sounds the kit was asked to play, by the path each was loaded from, for tests that check
// which effects a scene plays rather than what the mix sounds like.
#pragma once

#include <string>
#include <vector>

namespace kit::testing {

/// Starts recording (clearing the log). Every accepted DxPlaySound that starts a play from the top adds the
/// path its sound was loaded from (UTF-8, as passed to DxLoadSoundFile); resumes are not logged.
void StartSoundLog();
void StopSoundLog();
const std::vector<std::string>& SoundLog();
void ClearSoundLog();
/// How many times the log holds a path.
int SoundLogCount(const std::string& path);

}  // namespace kit::testing
