/*
 * Moves bytes and follows a child process through the call_ functions, keeping no state of its own
 * between calls. Writing loops until the data is gone; a read returns after one result and leaves
 * looping to the caller. A child goes through start_program, wait_for_end until it reports no
 * stop, then reap, which frees its pid.
 */
#include "console/posix/system_calls.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/posix/posix_calls.h"

namespace {

// After EAGAIN: until fd is ready for events (or reports an error, which the
// next call meets).
void wait_until_ready(int fd, short events) {
    pollfd ready{fd, events, 0};
    retry_on_interrupt([&] { return call_poll(&ready, 1, -1); });
}

}  // namespace

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool write_whole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = retry_on_interrupt([&] { return call_write(fd, data.data(), data.size()); });
        if (written < 0 && would_block(errno)) {
            wait_until_ready(fd, POLLOUT);
            continue;
        }
        // Zero for data that is not empty counts as refused too, or the loop could spin; bytes
        // already written stay written.
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

ssize_t read_or_wait_until_ready(int fd, void* buffer, std::size_t count, std::size_t buffer_size) {
    const ssize_t got = call_read(fd, buffer, count, buffer_size);
    if (got < 0 && would_block(errno)) {
        // The poll may overwrite errno, by which the caller knows to read again.
        const int error = errno;
        wait_until_ready(fd, POLLIN);
        errno = error;
    }
    return got;
}

ssize_t read_retried(int fd, void* buffer, std::size_t count, std::size_t buffer_size) {
    return retry_on_interrupt([&] { return call_read(fd, buffer, count, buffer_size); });
}

int poll_for_input(int fd, int timeout_ms) {
    pollfd ready{fd, POLLIN, 0};
    return call_poll(&ready, 1, timeout_ms);
}

int ppoll_for_input(int fd, const sigset_t& mask) { return call_ppoll(fd, mask); }

int start_program(pid_t& child, char* const* argv, const posix_spawnattr_t& attributes) {
    return call_posix_spawnp(child, argv[0], attributes, argv);
}

int wait_for_end(pid_t child, siginfo_t& ended) {
    if (retry_on_interrupt([&] { return call_waitid(child, ended, WEXITED | WSTOPPED | WNOWAIT); }) != 0) return -1;
    if (ended.si_code != CLD_STOPPED) return 0;
    // Left waitable, a stop would be reported again at once: taken here, never the end.
    siginfo_t stop{};
    // WNOHANG, because a child continued or killed meanwhile has no stop left to take, and this
    // would block.
    retry_on_interrupt([&] { return call_waitid(child, stop, WSTOPPED | WNOHANG); });
    return 0;
}

pid_t reap(pid_t child, int& status) {
    return retry_on_interrupt([&] { return call_waitpid(child, status, 0); });
}
