// What read_key holds between its reads of the terminal.
#pragma once

// True when read_key has a key, or the start of one, that no read of the
// terminal would show: a second code, or an ESC that waits for what follows.
// A caller that waits for the terminal to be readable must not wait then.
bool key_waits_in_decoder();
