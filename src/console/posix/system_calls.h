// The console's calls that may wait, over the seam of posix_calls.h: a call
// that a signal interrupted (EINTR) is simply made again, and a descriptor
// left non-blocking by whoever started the program (EAGAIN) is waited for
// with poll: no byte is dropped, and EAGAIN is never the end.
//
// Before every wait here (a read, a poll, a start of a program, a wait for
// one) and before signals are blocked, the held output is sent, so a whole
// screen is on the terminal before the program waits, and no new way to
// wait can forget it; before a wait for input (a read, a poll) the screen is
// shown again after a stop too, never between the tools of one command.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

template <typename Call>
auto retry_on_interrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// Keeps bytes for standard output, already in the terminal's encoding, to go
// out in front of the next write to standard output, in the same write, or
// before anything else is written or waited for.
void hold_output(std::string_view terminal_bytes);

// Writes what is held, if anything: at the end, when nothing else will.
void send_held_output();

// Writes all of data to fd, after what is held. Returns false when the
// descriptor refuses it.
bool write_all(int fd, std::string_view data);

// Reads at most count bytes from fd, waiting for them even when fd does not
// wait itself. What read returns: 0 at the end, -1 on an error.
ssize_t read_waiting(int fd, void* buffer, std::size_t count);

// One read of at most count bytes, made again only when interrupted; on a
// descriptor that does not wait, -1 with EAGAIN when nothing is there.
ssize_t read_once(int fd, void* buffer, std::size_t count);

// Waits at most timeout_ms for fd to have bytes to read. What poll returns:
// 1 when it has, 0 after the time, -1 on an error or a signal (EINTR).
int wait_for_input(int fd, int timeout_ms);

// Waits for fd to have bytes to read with mask in force meanwhile, so that a
// signal blocked otherwise ends the wait; any descriptor number. What ppoll
// returns: 1 when it has, -1 on an error or a signal (EINTR).
int wait_for_input_letting_through(int fd, const sigset_t& mask);

// Blocks signals (sigprocmask), after sending what is held: while they are
// blocked, a write that waits could not be ended by them.
void block_signals(const sigset_t& signals, sigset_t& previous);

// posix_spawnp with the program's environment. Returns 0 or the error.
int start_program(pid_t& child, char* const* argv, const posix_spawnattr_t& attributes);

// Waits for the child to end, without reaping it (waitid with WNOWAIT), or
// to stop: then ended.si_code is CLD_STOPPED and the stop is taken, so that
// the next wait waits again. 0, or -1 with errno (ECHILD: its status is lost).
int wait_for_end(pid_t child, siginfo_t& ended);

// Reaps the child (waitpid). Returns the child, or -1.
pid_t reap(pid_t child, int& status);
