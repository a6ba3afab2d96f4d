#include "console/posix/posix_calls.h"

#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves declaring it to the program; glibc's <unistd.h> happens to as well.
extern char** environ;  // NOLINT(readability-redundant-declaration)

// buffer_size reaches the read through the declaration's access attribute alone.
ssize_t call_read(int fd, void* buffer, std::size_t count, [[maybe_unused]] std::size_t buffer_size) {
    return ::read(fd, buffer, count);
}

ssize_t call_write(int fd, const void* data, std::size_t count) { return ::write(fd, data, count); }

int call_poll(pollfd* descriptors, nfds_t count, int timeout_ms) { return ::poll(descriptors, count, timeout_ms); }

int call_ppoll(int fd, const sigset_t& mask) {
    pollfd ready{fd, POLLIN, 0};
    return ::ppoll(&ready, 1, nullptr, &mask);
}

int call_posix_spawnp(pid_t& child, const char* file, const posix_spawnattr_t& attributes, char* const* argv) {
    return ::posix_spawnp(&child, file, nullptr, &attributes, argv, environ);
}

int call_waitid(pid_t child, siginfo_t& ended, int options) {
    return ::waitid(P_PID, static_cast<id_t>(child), &ended, options);
}

pid_t call_waitpid(pid_t child, int& status, int options) { return ::waitpid(child, &status, options); }
