// The mark the program puts in the environment of every command it runs, so
// that a copy started by one of them (a COMSPEC script that drops its
// arguments, a tool that starts netomiru) knows it and starts nothing: every
// copy would lead its own group and take the terminal, and the next command
// would start the next copy.
#pragma once

// True when the program was started, directly or further down, by a command
// of a netomiru that is still running on this same terminal. A mark that
// reached another terminal (a terminal window or a multiplexer's server
// started by a command) or outlived its program counts for nothing there.
bool started_by_a_running_command();

// Marks the environment the commands inherit: this process, this terminal.
void mark_commands_environment(int terminal);
