// The console's calls that may wait, over the seam of posix_calls.h: a call
// that a signal interrupted (EINTR) is simply made again, and a descriptor
// left non-blocking by whoever started the program (EAGAIN) is waited for
// with poll: no byte is dropped, and EAGAIN is never the end. Only that:
// what must be on the screen before a wait is held_output.h's, above this.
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

// Writes all of data to fd. Returns false when the descriptor refuses it.
bool write_whole(int fd, std::string_view data);

// buffer_size is what the buffer holds, count at most that (see posix_calls.h).
// One read of at most count bytes from fd. What read returns: 0 at the end,
// -1 on an error or a signal (EINTR); on a descriptor that does not wait and
// has nothing yet, -1 with EAGAIN once it has, for the caller to read again.
ssize_t read_or_wait_until_ready(int fd, void* buffer, std::size_t count, std::size_t buffer_size);

// True for the errors of a descriptor that does not wait and has nothing yet.
bool would_block(int error);

// One read of at most count bytes, made again only when interrupted; on a
// descriptor that does not wait, -1 with EAGAIN when nothing is there.
ssize_t read_retried(int fd, void* buffer, std::size_t count, std::size_t buffer_size);

// Waits at most timeout_ms for fd to have bytes to read. What poll returns:
// 1 when it has, 0 after the time, -1 on an error or a signal (EINTR).
int poll_for_input(int fd, int timeout_ms);

// Waits for fd to have bytes to read with mask in force meanwhile, so that a
// signal blocked otherwise ends the wait; any descriptor number. What ppoll
// returns: 1 when it has, -1 on an error or a signal (EINTR).
int ppoll_for_input(int fd, const sigset_t& mask);

// posix_spawnp with the program's environment. Returns 0 or the error.
int start_program(pid_t& child, char* const* argv, const posix_spawnattr_t& attributes);

// Waits for the child to end, without reaping it (waitid with WNOWAIT), or
// to stop: then ended.si_code is CLD_STOPPED and the stop is taken, so that
// the next wait waits again. 0, or -1 with errno (ECHILD: its status is lost).
int wait_for_end(pid_t child, siginfo_t& ended);

// Reaps the child (waitpid). Returns the child, or -1.
pid_t reap(pid_t child, int& status);
