// The executable's entry point: the whole program is the application shell.
#include "engine/app_shell.h"

int main() { return ApplicationMain(); }
