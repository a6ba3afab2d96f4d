// The command interpreter the program uses when COMSPEC is not set.
#pragma once

#include <string>

// Carries out one command line and returns its exit status, -1 when nothing
// could be started. "cls" clears the screen and its scrollback.
int run_builtin_command(const std::string& command_line);
