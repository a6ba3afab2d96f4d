// The console keyboard (CONIN$), opened by console_start and given back by
// console_stop, and the two input modes it keeps between them, as the POSIX
// terminal does. The modes do nothing before console_start and after
// console_stop.
#pragma once

#include <windows.h>

// Opens CONIN$ and keeps the mode it was found in. On failure, error is
// GetLastError's code.
bool open_keyboard(DWORD& error);

// Puts the mode back as found, closes CONIN$ and forgets keys read but not
// delivered. Safe to call twice.
void close_keyboard();

// Key mode, for the menus and whatever they draw: no line input, echo or
// processed input, so every key typed, Ctrl+C too, waits in order as one key
// event; and Ctrl+C does not end the program where the console turns it into
// a signal anyway (Wine's console on a terminal does).
void use_key_mode();

// Tool mode, while the address prompt reads and while a command runs: the
// mode found at console_start with line input, echo and processed input on,
// and Ctrl+C ending the program (and the command) by the system's default.
void use_tool_mode();

// Ends the program as the system's default handling of Ctrl+C does, with its
// status (STATUS_CONTROL_C_EXIT) and nothing printed, the console's modes
// given back first: for where a Ctrl+C shows to the program before the
// system's control routine has ended it.
[[noreturn]] void end_as_ctrl_c_does();

// The length in bytes, in the console's input code page, of the character
// whose first byte read_key gave last, as the console's conversion made it;
// 0 when that code was no first byte, 1 for a code of a two-code key.
int delivered_character_length();
