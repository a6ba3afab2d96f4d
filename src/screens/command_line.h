// The command line of an address-prompt entry: a template such as "ping %s"
// with the typed address in place of "%s". Pure functions over strings, so
// they can be driven directly (tests, fuzzing) without a console.
#pragma once

#include <cstddef>
#include <string_view>

// The command-line buffer: at most 127 characters and the terminating NUL.
inline constexpr std::size_t command_line_size = 128;
using command_line_buffer = char[command_line_size];

// True when the address may be handed to the command interpreter: only ASCII
// letters, digits, ".", "-", "_" and ":", not beginning with "-", and the
// command line made from command_template fits command_line_buffer. Anything
// else could change what the interpreter runs (";", "&", "|", spaces, options).
bool accept_address(std::string_view command_template, std::string_view address);

// Fills command_line from the template and the address when accept_address
// allows it and returns true; otherwise returns false and leaves
// command_line untouched.
bool build_command_line(std::string_view command_template, std::string_view address, command_line_buffer& command_line);
