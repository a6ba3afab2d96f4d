// Clearing a console screen buffer as cmd.exe's "cls" does, without cmd.exe.
#pragma once

#include <windows.h>

// Every cell of the buffer blank in the current attributes, the cursor home
// (the window follows it to the top). False when console is no screen buffer.
bool clear_console_screen(HANDLE console);
