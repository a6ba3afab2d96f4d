#include "console/posix/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>

#include "console/posix/system_calls.h"

namespace {

// Signals whose default action ends the program: the handler puts the
// terminal back first. SIGINT only comes from the keyboard while ISIG is on.
constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
constexpr std::size_t fatal_signal_count = std::size(fatal_signals);

// What open_terminal changed, so that it can be undone from anywhere,
// a signal handler included.
struct terminal_undo {
    int fd = -1;
    termios found{};
    volatile std::sig_atomic_t modes_changed = 0;
    bool handler_installed[fatal_signal_count] = {};
    struct sigaction previous_action[fatal_signal_count] = {};
};

terminal_undo undo;

termios key_mode_of(const termios& found) {
    termios modes = found;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);  // Ctrl+S, Ctrl+Q are keys; Enter stays 13
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;  // OPOST untouched: LF still reaches the screen as CR LF
}

termios tool_mode_of(const termios& found) {
    termios modes = key_mode_of(found);
    modes.c_lflag |= found.c_lflag & static_cast<tcflag_t>(ISIG);
    return modes;
}

void set_modes(const termios& modes) {
    // TCSANOW, never TCSAFLUSH: keys typed ahead must survive the switch.
    retry_on_interrupt([&] { return ::tcsetattr(undo.fd, TCSANOW, &modes); });
}

extern "C" void restore_and_reraise(int signal_number) {
    // Only async-signal-safe calls here. SA_RESETHAND has put the default
    // action back and SA_NODEFER lets the raised signal act at once.
    const int saved_errno = errno;
    if (undo.modes_changed) ::tcsetattr(undo.fd, TCSANOW, &undo.found);
    ::raise(signal_number);
    errno = saved_errno;
}

void install_handlers() {
    struct sigaction action {};
    action.sa_handler = restore_and_reraise;
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < fatal_signal_count; ++i) {
        ::sigaction(fatal_signals[i], nullptr, &undo.previous_action[i]);
        // A signal ignored when the program started (nohup, a background job) stays ignored.
        if (undo.previous_action[i].sa_handler == SIG_IGN) continue;
        undo.handler_installed[i] = ::sigaction(fatal_signals[i], &action, nullptr) == 0;
    }
}

}  // namespace

bool open_terminal(std::string& reason) {
    if (undo.fd >= 0) return true;
    const int fd = retry_on_interrupt([] { return ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (::tcgetattr(fd, &undo.found) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return false;
    }
    undo.fd = fd;
    undo.modes_changed = 1;
    install_handlers();
    use_terminal_mode(terminal_mode::key);
    return true;
}

int terminal_fd() { return undo.fd; }

void use_terminal_mode(terminal_mode mode) {
    if (!undo.modes_changed) return;
    switch (mode) {
    case terminal_mode::key:
        return set_modes(key_mode_of(undo.found));
    case terminal_mode::found:
        return set_modes(undo.found);
    case terminal_mode::tool:
        return set_modes(tool_mode_of(undo.found));
    }
}

void restore_terminal() {
    if (undo.modes_changed) {
        set_modes(undo.found);  // no check: there is nobody left to tell
        undo.modes_changed = 0;
    }
    for (std::size_t i = 0; i < fatal_signal_count; ++i) {
        if (!undo.handler_installed[i]) continue;
        ::sigaction(fatal_signals[i], &undo.previous_action[i], nullptr);
        undo.handler_installed[i] = false;
    }
    if (undo.fd >= 0) {
        ::close(undo.fd);
        undo.fd = -1;
    }
}
