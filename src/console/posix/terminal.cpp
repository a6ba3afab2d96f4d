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
// terminal back first. SIGINT only comes from the keyboard while ISIG is on;
// SIGPIPE when standard output is a pipe whose reader has gone ("| head").
constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE};
constexpr std::size_t fatal_signal_count = std::size(fatal_signals);

// What open_terminal changed, so that it can be undone from anywhere,
// a signal handler included.
struct terminal_undo {
    int fd = -1;
    int fd_without_wait = -1;
    termios found{};
    volatile std::sig_atomic_t modes_changed = 0;
    bool handler_installed[fatal_signal_count] = {};
    struct sigaction previous_action[fatal_signal_count] = {};
};

terminal_undo undo;

// Standard output and standard error, when they are this terminal.
bool output_is_terminal[STDERR_FILENO + 1] = {};
bool in_key_mode = false;

// When the driver turns LF into CR LF itself it passes a screen on line by
// line, two dozen pieces for a menu. In key mode the program writes the CR
// instead and a screen goes out in one piece: the same bytes, as long as the
// driver neither drops nor translates a CR.
bool program_can_write_carriage_returns(const termios& found) {
    const tcflag_t flags = found.c_oflag;
    return (flags & OPOST) != 0 && (flags & ONLCR) != 0 && (flags & (OCRNL | ONOCR)) == 0;
}

termios key_mode_of(const termios& found) {
    termios modes = found;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);  // Ctrl+S, Ctrl+Q are keys; Enter stays 13
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    // The rest of OPOST untouched: every LF still reaches the screen as CR LF.
    if (program_can_write_carriage_returns(found)) modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    return modes;
}

termios tool_mode_of(const termios& found) {
    termios modes = key_mode_of(found);
    modes.c_lflag |= found.c_lflag & static_cast<tcflag_t>(ISIG);
    modes.c_oflag = found.c_oflag;  // the tools write plain LF
    // Ctrl+C and Ctrl+\ end the program, as the found terminal would have
    // them; Ctrl+Z would stop it with echo off and leave the shell so. It
    // waits as a key instead, like every key typed while a tool runs.
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    return modes;
}

// /dev/tty is the controlling terminal: fd is the same terminal when it is
// the controlling terminal too (tcgetsid fails for any other descriptor).
bool is_controlling_terminal(int fd) { return ::tcgetsid(fd) != -1; }

void close_descriptor(int& fd) {
    if (fd < 0) return;
    ::close(fd);
    fd = -1;
}

bool set_modes(const termios& modes) {
    // TCSANOW, never TCSAFLUSH: keys typed ahead must survive the switch.
    return retry_on_interrupt([&] { return ::tcsetattr(undo.fd, TCSANOW, &modes); }) == 0;
}

extern "C" void restore_and_reraise(int signal_number) {
    // Only async-signal-safe calls here. SA_RESETHAND has put the default
    // action back and SA_NODEFER lets the raised signal act at once: the
    // default action of each of these signals ends the process, so raise
    // does not return.
    if (undo.modes_changed) ::tcsetattr(undo.fd, TCSANOW, &undo.found);
    ::raise(signal_number);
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
    undo.fd_without_wait = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    for (int output : {STDOUT_FILENO, STDERR_FILENO}) output_is_terminal[output] = is_controlling_terminal(output);
    undo.modes_changed = 1;
    install_handlers();
    use_terminal_mode(terminal_mode::key);
    return true;
}

int terminal_fd() { return undo.fd; }

int terminal_fd_without_wait() { return undo.fd_without_wait; }

bool program_writes_carriage_returns(int fd) {
    return in_key_mode && fd >= 0 && fd <= STDERR_FILENO && output_is_terminal[fd] &&
           program_can_write_carriage_returns(undo.found);
}

void use_terminal_mode(terminal_mode mode) {
    if (!undo.modes_changed) return;
    const termios modes = mode == terminal_mode::key    ? key_mode_of(undo.found)
                          : mode == terminal_mode::tool ? tool_mode_of(undo.found)
                                                        : undo.found;
    if (set_modes(modes)) in_key_mode = mode == terminal_mode::key;
}

void restore_terminal() {
    if (undo.modes_changed) {
        set_modes(undo.found);  // no check: there is nobody left to tell
        undo.modes_changed = 0;
        in_key_mode = false;
    }
    for (std::size_t i = 0; i < fatal_signal_count; ++i) {
        if (!undo.handler_installed[i]) continue;
        ::sigaction(fatal_signals[i], &undo.previous_action[i], nullptr);
        undo.handler_installed[i] = false;
    }
    close_descriptor(undo.fd_without_wait);
    close_descriptor(undo.fd);
}
