// The command interpreter the program uses when COMSPEC is not set.
#pragma once

#include <string>

// Carries out one command line and returns its status: "cls" clears the
// screen (not its scrollback) without starting anything (the terminal stays in
// key mode, and the clear goes out with the next text); the network command lines run as native tools (see
// native_tools.h) with the terminal in tool mode.
int run_builtin_command(const std::string& command_line);
