#include "console/posix/system_calls.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "console/posix/posix_calls.h"
#include "console/posix/screen_record.h"

namespace {

// Bytes for standard output not written yet (the built-in cls). Only ever
// held: a write takes them out of it.
std::string held_output;

// After EAGAIN: until fd is ready for events (or reports an error, which the
// next call meets).
void wait_until_ready(int fd, short events) {
    pollfd ready{fd, events, 0};
    retry_on_interrupt([&] { return call_poll(&ready, 1, -1); });
}

bool would_block() { return errno == EAGAIN || errno == EWOULDBLOCK; }

bool write_whole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = retry_on_interrupt([&] { return call_write(fd, data.data(), data.size()); });
        if (written < 0 && would_block()) {
            wait_until_ready(fd, POLLOUT);
            continue;
        }
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The one place for what must be on the screen before the program waits.
void before_waiting() {
    send_held_output();
    show_screen_again_if_due();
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
    for (;;) {
        // Again after each interruption: a SIGCONT ends the wait so that the
        // screen is shown again.
        before_waiting();
        const ssize_t got = call_read(fd, buffer, count);
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        if (!would_block()) return got;
        wait_until_ready(fd, POLLIN);
    }
}

ssize_t read_once(int fd, void* buffer, std::size_t count) {
    before_waiting();
    return retry_on_interrupt([&] { return call_read(fd, buffer, count); });
}

int wait_for_input(int fd, int timeout_ms) {
    before_waiting();
    pollfd ready{fd, POLLIN, 0};
    return call_poll(&ready, 1, timeout_ms);
}

int wait_for_input_letting_through(int fd, const sigset_t& mask) {
    before_waiting();
    return call_pselect(fd, mask);
}

void block_signals(const sigset_t& signals, sigset_t& previous) {
    before_waiting();
    ::sigprocmask(SIG_BLOCK, &signals, &previous);
}

int start_program(pid_t& child, char* const* argv, const posix_spawnattr_t& attributes) {
    before_waiting();  // the program writes to the same screen
    return call_posix_spawnp(child, argv[0], attributes, argv);
}

int wait_for_end(pid_t child, siginfo_t& ended) {
    before_waiting();
    return retry_on_interrupt([&] { return call_waitid(child, ended, WEXITED | WNOWAIT); });
}

pid_t reap(pid_t child, int& status) {
    before_waiting();
    return retry_on_interrupt([&] { return call_waitpid(child, status, 0); });
}
