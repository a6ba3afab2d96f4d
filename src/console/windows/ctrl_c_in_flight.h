// Ctrl+C on a terminal under Wine: it reaches the program as a signal, and
// the console's control routine then runs on a thread of its own and looks
// only when it runs at whether Ctrl+C is ignored. On a busy machine that is
// after keys typed behind it have been read and the mode has changed: a
// Ctrl+C typed at a key wait would end the program at the next prompt.
#pragma once

// Waits until every control routine already started has ended. Called
// between a call to the console (which lets a signal already sent reach the
// program and start its routine) and the change of whether Ctrl+C is
// ignored, so that each Ctrl+C acts as the mode it was typed in says.
// Nothing to wait for on Windows, whose console gives a Ctrl+C typed at a
// key wait as a key.
void wait_for_ctrl_c_in_flight();
