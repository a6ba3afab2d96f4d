// A workaround for Wine alone; on Windows the call returns at once. Under
// Wine a terminal's Ctrl+C reaches the program as a signal, and the console's
// control routine then runs on a thread of its own and looks only when it
// runs at whether Ctrl+C is ignored. On a busy machine that is after keys
// typed behind it have been read and the mode has changed: a Ctrl+C typed at
// a key wait would end the program at the next prompt.
//
// A Windows console needs none of it. At a key wait (processed input off) it
// gives Ctrl+C as the key 3 and starts no routine; in tool mode a Ctrl+C ends
// the program by what it ended: the prompt's line read (line_read.h) or the
// command, whose status says so (command_runner.cpp), whenever the routine
// runs. It stays in the program, not in the tests, because the program
// itself runs under Wine: a person's Wine, and the Wine tests of its console.
#pragma once

// Waits until every control routine already started has ended. Called
// between a call to the console (which lets a signal already sent reach the
// program and start its routine) and the change of whether Ctrl+C is
// ignored, so that each Ctrl+C acts as the mode it was typed in says.
// Nothing to wait for off Wine (ntdll names no Wine version there).
void wait_for_ctrl_c_in_flight();
