// The built-in interpreter's work for the network command lines: each runs as
// the native tools that the translation table names, found on PATH and
// started with posix_spawnp, never through a shell.
#pragma once

#include <string>

// The interpreter's statuses, as a shell's: no such command, or a command
// found but not startable; and a command whose status could not be waited for.
inline constexpr int status_not_found = 127;
inline constexpr int status_not_startable = 126;
inline constexpr int status_unknown = -1;

// The executable file that starting program runs: along PATH (or at its
// path, if it names one), searched as posix_spawnp searches; "" when none.
std::string found_program_path(const std::string& program);

// True when program is an executable file along PATH (or at its path, if it
// names one), searched as posix_spawnp searches.
bool program_found(const std::string& program);

// Runs the native tools for one of the program's command lines, each after a
// line naming it, and returns the status of the last one. A line the table
// does not know, or whose tools are all missing, gets one line saying so and
// the status 127; a tool that cannot start, one line with the reason and 126;
// a tool whose status is lost, one line with the reason, and the next runs.
int run_native_tools(const std::string& command_line);
