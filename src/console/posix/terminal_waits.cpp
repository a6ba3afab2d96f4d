#include "console/posix/terminal_waits.h"

#include <cerrno>
#include <csignal>
#include <string>

#include "console/line_breaks.h"
#include "console/posix/screen_record.h"
#include "console/posix/signals_and_jobs.h"
#include "console/posix/system_calls.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/text_output.h"

namespace {

// After a SIGCONT, or a change of the window's size: the screen again, once.
void show_screen_again_if_due() {
    if (!program_in_the_foreground()) return;  // the notice waits for "fg"
    std::string again;
    if (!take_screen_to_show_again(again)) return;
    const int fd = terminal_fd();
    write_all(fd, needs_crlf_line_breaks(fd) ? crlf_line_breaks(again) : again);
}

// The one place for what must be on the screen before the program waits
// for a key or a line: after a stop or a resize, the screen again too. From
// the background ("bg") a wait on the terminal stops the program first, as a
// read would, and nothing is drawn before "fg". True when the program was
// stopped and has gone on: the caller's wait ends as if interrupted, so that
// whatever waits for a key sees the continue.
bool before_waiting(int fd) {
    const bool stopped = is_the_terminal(fd) && stop_in_the_background(SIGTTIN);
    send_held_output();
    show_screen_again_if_due();
    return stopped;
}

// The signals after which the screen is shown again (a continue, a change of
// the window's size).
sigset_t screen_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGCONT);
    sigaddset(&signals, SIGWINCH);
    return signals;
}

// Until the terminal has bytes to read. The screen's signals are blocked
// from the look at what is due before waiting to the wait, which lets them
// through in the same call: one that comes between the two ends the wait, so
// the screen is shown again at once, not after the next key. False when a
// signal ended it: the caller looks again.
bool terminal_has_input(int fd) {
    sigset_t found_mask;
    block_signals(screen_signals(), found_mask);
    before_waiting(fd);
    const int ready = ppoll_for_input(fd, found_mask);
    const int error = errno;
    ::sigprocmask(SIG_SETMASK, &found_mask, nullptr);
    errno = error;
    return ready >= 0 || errno != EINTR;
}

// A wait that the program's stop in the background ended: interrupted.
int interrupted() {
    errno = EINTR;
    return -1;
}

}  // namespace

ssize_t read_waiting(int fd, void* buffer, std::size_t count, std::size_t buffer_size) {
    for (;;) {
        // Again after each interruption: a SIGCONT ends the wait so that the
        // screen is shown again.
        if (fd == terminal_fd()) {
            if (!terminal_has_input(fd)) continue;
        } else {
            before_waiting(fd);
        }
        const ssize_t got = read_or_wait_until_ready(fd, buffer, count, buffer_size);
        if (got >= 0 || (errno != EINTR && !would_block(errno))) return got;
    }
}

ssize_t read_once(int fd, void* buffer, std::size_t count, std::size_t buffer_size) {
    before_waiting(fd);
    return read_retried(fd, buffer, count, buffer_size);
}

int wait_for_input(int fd, int timeout_ms) {
    if (before_waiting(fd)) return interrupted();
    return poll_for_input(fd, timeout_ms);
}

int wait_for_input_letting_through(int fd, const sigset_t& mask) {
    if (before_waiting(fd)) return interrupted();
    return ppoll_for_input(fd, mask);
}

void start_watching_window(window_watch& watch) {
    block_signals(screen_signals(), watch.found_mask);
    watch.waiting_mask = watch.found_mask;
    sigdelset(&watch.waiting_mask, SIGWINCH);
    sigdelset(&watch.waiting_mask, SIGCONT);
}

void stop_watching_window(const window_watch& watch) { ::sigprocmask(SIG_SETMASK, &watch.found_mask, nullptr); }

void wait_for_prompt_key(const window_watch& watch) {
    for (;;) {
        const int ready = wait_for_input_letting_through(terminal_fd(), watch.waiting_mask);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return;
    }
}
