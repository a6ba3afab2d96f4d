// What read_key holds between its reads of the terminal.
#pragma once

// True when read_key has a key, or the start of one, that no read of the
// terminal would show: a second code, or an ESC that waits for what follows.
// A caller that waits for the terminal to be readable must not wait then.
bool key_waits_in_decoder();

// Like read_key, for a caller that waited until the terminal was readable
// or key_waits_in_decoder: false, with no code, when the bytes read gave no
// key (a mouse or focus report, a colour reply, the marks of a paste) and
// no more wait, so that the caller's wait, which also sees a resize, comes
// first again.
bool take_typed_key(int& code);
