// The console's waits: for the bytes of a key or a line, for a pause in the
// keys, and at the prompt for a key with a change of the window's size let
// through. Before each, what is held for standard output goes out and, after
// a stop or a resize, the screen is shown again (screen_record.h); never
// between the tools of one command, which wait for nothing here. The
// console waits only through here (scripts/check-layers holds the key and
// line readers to it), so that no new way to wait can forget that.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>

// Reads at most count bytes from fd, waiting for them even when fd does not
// wait itself. On the terminal, a continue or a change of the window's size
// that comes at any moment before the bytes has the screen shown again
// first. What read returns: 0 at the end, -1 on an error.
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

// While the prompt edits its line, SIGWINCH and SIGCONT are blocked but
// while it waits for a key, so that a change of the window's size or a
// continue ends that wait and nothing else: the key being read and its echo
// come whole first. One that came meanwhile ends the next wait for a key.
struct window_watch {
    sigset_t found_mask{};
    sigset_t waiting_mask{};  // the found mask, SIGWINCH and SIGCONT let through
};
void start_watching_window(window_watch& watch);
void stop_watching_window(const window_watch& watch);

// The prompt's wait, until the terminal has bytes to read (or an error that
// the read meets too). A change of the window's size or a continue after a
// stop meanwhile has the prompt shown again first, and the wait goes on.
void wait_for_prompt_key(const window_watch& watch);
