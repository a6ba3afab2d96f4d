// The two input modes the console keyboard keeps between console_start and
// console_stop, as the POSIX terminal does. Both do nothing before
// console_start and after console_stop.
#pragma once

// Key mode, for the menus and whatever they draw: no line input, echo or
// processed input, so every key typed, Ctrl+C too, waits in order as one key
// event; and Ctrl+C does not end the program where the console turns it into
// a signal anyway (Wine's console on a terminal does).
void use_key_mode();

// Tool mode, while the address prompt reads and while a command runs: the
// mode found at console_start with line input, echo and processed input on,
// and Ctrl+C ending the program (and the command) by the system's default.
void use_tool_mode();
