// The entry point of every benchmark program: the globals get their start values first, as in the game.
#include <benchmark/benchmark.h>

#include "shell/game_hooks.h"

int main(int argc, char** argv) {
  SetProgramStartValues(ProgramStart::kHarness);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
