/*
 * A SIGWINCH handler sets a flag that take_window_change reads and clears, while the window's size
 * is asked of the terminal anew at each call.
 */
#include "console/posix/window_changes.h"

#include <sys/ioctl.h>

#include <csignal>

#include "console/posix/screen_events.h"
#include "console/posix/terminal_modes.h"

namespace {

volatile std::sig_atomic_t window_changed = 0;
struct sigaction found_action {};
bool noting = false;

extern "C" void note_window_change(int /*signal*/) {
    window_changed = 1;
    note_window_change_for_screens();
}

}  // namespace

void start_noting_window_changes() {
    // A second install would save note_window_change itself as found_action, and stopping would
    // then put it back instead of the earlier action.
    if (noting) return;
    struct sigaction action {};
    action.sa_handler = note_window_change;
    sigemptyset(&action.sa_mask);
    noting = ::sigaction(SIGWINCH, &action, &found_action) == 0;
}

void stop_noting_window_changes() {
    if (!noting) return;
    ::sigaction(SIGWINCH, &found_action, nullptr);
    noting = false;
}

bool take_window_change() {
    if (window_changed == 0) return false;
    // However many signals came since the last call, they count as one change.
    window_changed = 0;
    return true;
}

namespace {

winsize window_size() {
    winsize size{};
    if (::ioctl(terminal_fd(), TIOCGWINSZ, &size) != 0) return {};
    return size;
}

}  // namespace

int window_columns() { return window_size().ws_col; }

int window_rows() { return window_size().ws_row; }
