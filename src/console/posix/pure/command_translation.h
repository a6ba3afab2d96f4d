// How the built-in interpreter carries out the program's command lines with
// the native tools of a POSIX system: a constant table from each command line
// to the ways of running it, in order of preference. Pure: no I/O here; the
// platform layer looks the programs up on PATH and runs them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One program run: its argument vector, the first word naming the program.
using program_arguments = std::vector<std::string>;

// One way of carrying out a command line: programs run one after the other.
using command_steps = std::vector<program_arguments>;

struct command_translation {
    std::string command_name;                // the command line's first word: "tracert"
    std::vector<command_steps> alternatives;  // the first whose programs are all found runs
    const char* packages;                    // Debian packages that provide the tools
};

// Tells whether a program can be found (on PATH, in the platform layer).
using program_lookup = std::function<bool(const std::string& program)>;

// The translation of one of the program's command lines, or nothing for a line
// the table does not know. The address is always one argument of its own; an
// address beginning with "-" would read as an option, so such a line is not
// translated at all.
std::optional<command_translation> translate_command_line(std::string_view line);

// The first alternative whose programs are all found, or nullptr.
const command_steps* first_available(const command_translation& translation, const program_lookup& found);

// The line shown before a program runs: "> ping -c 4 -n 127.0.0.1".
std::string shown_program_line(const program_arguments& arguments);

// The one line shown when no alternative can run: the command, the programs
// not found and the Debian packages that provide them.
std::string missing_tool_line(const command_translation& translation, const program_lookup& found);

// The one line shown for a command line the table does not know.
std::string unknown_command_line(std::string_view line);
