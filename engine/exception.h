// The program's error object, thrown by value: a wide message and an integer code.
#pragma once

#include <string>

struct Exception {
  std::u16string message;
  int code = 0;
};
