// Every test program starts as the game does: the globals kept outside a record get their start values
// before the first test, since their definitions hold none.
#include <gtest/gtest.h>

#include "shell/game_hooks.h"

namespace {

class ProgramStartValues : public ::testing::Environment {
 public:
  void SetUp() override {
    SetProgramStartValues(ProgramStart::kHarness);
  }
};

// Registered before main runs; gtest owns the environment.
::testing::Environment* const programStartValues = ::testing::AddGlobalTestEnvironment(new ProgramStartValues);

}  // namespace
