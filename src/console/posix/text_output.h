// What the program writes, and how it reaches the terminal in three steps
// from a screen primitive: what to write (here: the program's UTF-8 texts
// in the terminal's encoding, the bytes held for standard output in front
// of them, CR LF in key mode), the record of it (screen_record.h), the
// system call (system_calls.h). Nothing stays buffered: every text is on
// the screen before the call returns.
#pragma once

#include <signal.h>

#include <string_view>

// Writes the text to fd, converted, after what is held for standard output.
// On the terminal in key mode each LF goes out as CR LF (in tool mode the
// terminal's driver adds the CR).
void write_out(int fd, std::string_view utf8_text);

// Writes bytes already in the terminal's encoding to the terminal itself
// (the prompt's echo), as write_out writes.
void write_to_terminal(std::string_view terminal_bytes);

// Keeps bytes for standard output, already in the terminal's encoding, to go
// out in front of the next write to standard output, in the same write, or
// before anything else is written or waited for.
void hold_output(std::string_view terminal_bytes);

// Writes what is held, if anything: at the end, when nothing else will,
// before a program starts and before every wait.
void send_held_output();

// Writes all of data to fd as it is, after what is held, without a record:
// the switches of screens, a screen shown again. Returns false when the
// descriptor refuses it.
bool write_all(int fd, std::string_view data);

// Blocks signals (sigprocmask), after sending what is held: while they are
// blocked, a write that waits could not be ended by them.
void block_signals(const sigset_t& signals, sigset_t& previous);
