#include "console/posix/held_output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

#include "console/line_breaks.h"
#include "console/posix/screen_record.h"
#include "console/posix/system_calls.h"
#include "console/posix/tty_control.h"

namespace {

// Bytes for standard output not written yet (the built-in cls). Only ever
// held: a write takes them out of it.
std::string held_output;

// After a SIGCONT, or a change of the window's size: the screen again, once.
void show_screen_again_if_due() {
    if (!program_in_the_foreground()) return;  // the notice waits for "fg"
    std::string again;
    if (!take_screen_to_show_again(again)) return;
    const int fd = terminal_fd();
    write_all(fd, needs_crlf_line_breaks(fd) ? crlf_line_breaks(again) : again);
}

// True for the descriptors of the terminal, where the program draws and
// waits for keys, as against a pipe or a file.
bool on_the_terminal(int fd) { return is_the_terminal(fd) || fd == terminal_fd_without_wait(); }

// The one place for what must be on the screen before the program waits
// for a key or a line: after a stop or a resize, the screen again too. Never between the
// tools of one command, whose output is on the screen. From the background
// ("bg") a wait on the terminal stops the program first, as a read would,
// and nothing is drawn before "fg". True when the program was stopped and
// has gone on: the caller's wait ends as if interrupted, so that whatever
// waits for a key sees the continue.
bool before_waiting(int fd) {
    const bool stopped = on_the_terminal(fd) && stop_in_the_background(SIGTTIN);
    send_held_output();
    show_screen_again_if_due();
    return stopped;
}

}  // namespace

void hold_output(std::string_view terminal_bytes) { held_output += terminal_bytes; }

void send_held_output() {
    if (held_output.empty()) return;
    write_whole(STDOUT_FILENO, std::exchange(held_output, {}));
}

bool write_all(int fd, std::string_view data) {
    // Never over the shell's lines: the program draws in the foreground only.
    if (on_the_terminal(fd)) stop_in_the_background(SIGTTOU);
    if (fd == STDOUT_FILENO && !held_output.empty()) {
        std::string whole = std::exchange(held_output, {});
        whole += data;
        return write_whole(fd, whole);
    }
    send_held_output();
    return write_whole(fd, data);
}

ssize_t read_waiting(int fd, void* buffer, std::size_t count, std::size_t buffer_size) {
    for (;;) {
        // Again after each interruption: a SIGCONT ends the wait so that the
        // screen is shown again.
        before_waiting(fd);
        const ssize_t got = read_or_wait_until_ready(fd, buffer, count, buffer_size);
        if (got >= 0 || (errno != EINTR && !would_block(errno))) return got;
    }
}

ssize_t read_once(int fd, void* buffer, std::size_t count, std::size_t buffer_size) {
    before_waiting(fd);
    return read_retried(fd, buffer, count, buffer_size);
}

// A wait that the program's stop in the background ended: interrupted.
int interrupted() {
    errno = EINTR;
    return -1;
}

int wait_for_input(int fd, int timeout_ms) {
    if (before_waiting(fd)) return interrupted();
    return poll_for_input(fd, timeout_ms);
}

int wait_for_input_letting_through(int fd, const sigset_t& mask) {
    if (before_waiting(fd)) return interrupted();
    return ppoll_for_input(fd, mask);
}

void block_signals(const sigset_t& signals, sigset_t& previous) {
    send_held_output();
    ::sigprocmask(SIG_BLOCK, &signals, &previous);
}
