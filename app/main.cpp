// The executable's entry point: the whole program is the application shell.
#include "shell/app_shell.h"

int main() { return ApplicationMain(); }
