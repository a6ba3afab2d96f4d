// What must be on the terminal before the program waits, above the system
// calls: bytes held for standard output (the built-in cls) go out in front
// of the next write, or before any wait; before a wait for a key or a line,
// after a stop, the screen is shown again (screen_record.h), never between
// the tools of one command. The console writes, waits for input and blocks
// signals through here, so that no new way to wait can forget it.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

// Keeps bytes for standard output, already in the terminal's encoding, to go
// out in front of the next write to standard output, in the same write, or
// before anything else is written or waited for.
void hold_output(std::string_view terminal_bytes);

// Writes what is held, if anything: at the end, when nothing else will, and
// before a program starts.
void send_held_output();

// Writes all of data to fd, after what is held. Returns false when the
// descriptor refuses it.
bool write_all(int fd, std::string_view data);

// Reads at most count bytes from fd, waiting for them even when fd does not
// wait itself. What read returns: 0 at the end, -1 on an error.
ssize_t read_waiting(int fd, void* buffer, std::size_t count, std::size_t buffer_size);

// One read of at most count bytes, made again only when interrupted; on a
// descriptor that does not wait, -1 with EAGAIN when nothing is there.
ssize_t read_once(int fd, void* buffer, std::size_t count, std::size_t buffer_size);

// Waits at most timeout_ms for fd to have bytes to read. What poll returns:
// 1 when it has, 0 after the time, -1 on an error or a signal (EINTR).
int wait_for_input(int fd, int timeout_ms);

// Waits for fd to have bytes to read with mask in force meanwhile, so that a
// signal blocked otherwise ends the wait; any descriptor number. 1 when it
// has, -1 on an error or a signal (EINTR).
int wait_for_input_letting_through(int fd, const sigset_t& mask);

// Blocks signals (sigprocmask), after sending what is held: while they are
// blocked, a write that waits could not be ended by them.
void block_signals(const sigset_t& signals, sigset_t& previous);
