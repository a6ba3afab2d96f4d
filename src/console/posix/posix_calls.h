// The seam between the console and the system: each POSIX call of the
// console that may wait, or fail in a way the console must survive, is made
// here and nowhere else, unchanged. This file only routes: retrying and
// waiting are system_calls.cpp's, what goes out first text_output.cpp's and
// terminal_waits.cpp's. The tests link a double in
// its place that scripts failures (EINTR, EAGAIN, short writes, ECHILD, EIO).
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

#include <cstddef>

// The buffer's size, passed along from where the buffer is, is told to the
// compiler by the access attribute: with _FORTIFY_SOURCE=3 the read is the C
// library's checked one (__read_chk), which ends the program when count is
// more than the buffer holds. Other compilers take it as a plain size.
#if defined(__GNUC__) && !defined(__clang__)
#define NETOMIRU_WRITES_INTO(buffer, size) __attribute__((access(write_only, buffer, size)))
#else
#define NETOMIRU_WRITES_INTO(buffer, size)
#endif
NETOMIRU_WRITES_INTO(2, 4)
ssize_t call_read(int fd, void* buffer, std::size_t count, std::size_t buffer_size);
ssize_t call_write(int fd, const void* data, std::size_t count);
int call_poll(pollfd* descriptors, nfds_t count, int timeout_ms);
// ppoll for fd's input alone, without a time limit, mask in force meanwhile.
int call_ppoll(int fd, const sigset_t& mask);
// posix_spawnp with the program's environment: 0 or the error.
int call_posix_spawnp(pid_t& child, const char* file, const posix_spawnattr_t& attributes, char* const* argv);
int call_waitid(pid_t child, siginfo_t& ended, int options);
pid_t call_waitpid(pid_t child, int& status, int options);
