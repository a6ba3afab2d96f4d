#include "console/posix/system_calls.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

// POSIX leaves declaring it to the program; glibc's <unistd.h> happens to as well.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

// Bytes for standard output not written yet (the built-in cls). Only ever
// held: a write takes them out of it.
std::string held_output;

// After EAGAIN: until fd is ready for events (or reports an error, which the
// next call meets).
void wait_until_ready(int fd, short events) {
    pollfd ready{fd, events, 0};
    retry_on_interrupt([&] { return ::poll(&ready, 1, -1); });
}

bool would_block() { return errno == EAGAIN || errno == EWOULDBLOCK; }

bool write_whole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = retry_on_interrupt([&] { return ::write(fd, data.data(), data.size()); });
        if (written < 0 && would_block()) {
            wait_until_ready(fd, POLLOUT);
            continue;
        }
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void hold_output(std::string_view terminal_bytes) { held_output += terminal_bytes; }

void send_held_output() {
    if (held_output.empty()) return;
    write_whole(STDOUT_FILENO, std::exchange(held_output, {}));
}

bool write_all(int fd, std::string_view data) {
    if (fd == STDOUT_FILENO && !held_output.empty()) {
        std::string whole = std::exchange(held_output, {});
        whole += data;
        return write_whole(fd, whole);
    }
    send_held_output();
    return write_whole(fd, data);
}

ssize_t read_waiting(int fd, void* buffer, std::size_t count) {
    send_held_output();
    for (;;) {
        const ssize_t got = retry_on_interrupt([&] { return ::read(fd, buffer, count); });
        if (got >= 0 || !would_block()) return got;
        wait_until_ready(fd, POLLIN);
    }
}

ssize_t read_once(int fd, void* buffer, std::size_t count) {
    send_held_output();
    return retry_on_interrupt([&] { return ::read(fd, buffer, count); });
}

int wait_for_input(int fd, int timeout_ms) {
    send_held_output();
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, timeout_ms);
}

void block_signals(const sigset_t& signals, sigset_t& previous) {
    send_held_output();
    ::sigprocmask(SIG_BLOCK, &signals, &previous);
}

int start_program(pid_t& child, char* const* argv, const posix_spawnattr_t& attributes) {
    send_held_output();  // the program writes to the same screen
    return ::posix_spawnp(&child, argv[0], nullptr, &attributes, argv, environ);
}

int wait_for_end(pid_t child, siginfo_t& ended) {
    send_held_output();
    return retry_on_interrupt([&] { return ::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT); });
}

pid_t reap(pid_t child, int& status) {
    send_held_output();
    return retry_on_interrupt([&] { return ::waitpid(child, &status, 0); });
}
