#include "console/posix/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "console/posix/system_calls.h"

namespace {

// Signals whose default action ends the program: the handler puts the
// terminal back first. SIGINT only comes from the keyboard while ISIG is on;
// SIGPIPE when standard output is a pipe whose reader has gone ("| head").
constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE};
// A stop from outside gives the terminal back as found; going on takes it again.
constexpr int stop_signals[] = {SIGTSTP, SIGCONT};
constexpr std::size_t handled_signal_count = std::size(fatal_signals) + std::size(stop_signals);

// What open_terminal changed, so that it can be undone from anywhere,
// a signal handler included. The handlers read only this.
struct terminal_undo {
    int fd = -1;
    int fd_without_wait = -1;
    termios found{};
    termios program_modes[2] = {};  // key mode, tool mode: made once, so a handler only applies them
    volatile std::sig_atomic_t modes_changed = 0;
    volatile std::sig_atomic_t mode = 0;  // the index of the mode in program_modes in use
    volatile std::sig_atomic_t running_command = 0;
    int handled_signals[handled_signal_count] = {};
    bool handler_installed[handled_signal_count] = {};
    struct sigaction previous_action[handled_signal_count] = {};
};

terminal_undo undo;

// The standard descriptors that are this terminal.
bool standard_is_terminal[STDERR_FILENO + 1] = {};

// The driver changes no CR and adds none: the program writes CR LF itself,
// so a screen is the same whatever opost, onlcr, ocrnl were found, and it
// goes out in one piece rather than line by line.
constexpr tcflag_t line_break_translations = ONLCR | OCRNL | ONOCR | ONLRET;

termios key_mode_of(const termios& found) {
    termios modes = found;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    // Ctrl+S, Ctrl+Q are keys; Enter stays 13; the bytes of Japanese keys stay whole.
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    modes.c_oflag &= ~line_break_translations;
    return modes;
}

termios tool_mode_of(const termios& found) {
    termios modes = key_mode_of(found);
    // Ctrl+C and Ctrl+\ end the program, as the found terminal would have
    // them; Ctrl+Z would stop it and leave the shell's terminal in key mode.
    // It waits as a key instead, like every key typed while a command runs.
    modes.c_lflag |= found.c_lflag & static_cast<tcflag_t>(ISIG);
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    // The tools write plain LF: the driver makes it CR LF, as a console shows it.
    modes.c_oflag |= OPOST | ONLCR;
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

// Async-signal-safe. TCSANOW, never TCSAFLUSH: keys typed ahead must survive the switch.
bool set_modes(const termios& modes) {
    return retry_on_interrupt([&] { return ::tcsetattr(undo.fd, TCSANOW, &modes); }) == 0;
}

void set_action(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
}

// In the handlers only async-signal-safe calls, and errno as it was.
extern "C" void restore_and_reraise(int signal_number) {
    // SA_RESETHAND has put the default action back and SA_NODEFER lets the
    // raised signal act at once: the default action of each of these
    // signals ends the process, so raise does not return. The command goes
    // first: a signal typed at the terminal reached it already, one sent to
    // the program alone would leave it running.
    if (undo.modes_changed) set_modes(undo.found);
    if (undo.running_command > 0) ::kill(static_cast<pid_t>(undo.running_command), signal_number);
    ::raise(signal_number);
}

extern "C" void take_terminal_again(int /*signal_number*/) {
    const int saved_errno = errno;
    if (undo.modes_changed) set_modes(undo.program_modes[undo.mode]);
    errno = saved_errno;
}

extern "C" void stop_with_terminal_as_found(int signal_number) {
    const int saved_errno = errno;
    if (undo.modes_changed) set_modes(undo.found);
    // Stopped by the default action; SIGCONT's handler takes the terminal
    // again. Where the stop is not carried out (a process group without a
    // job-control shell), the program simply goes on, and takes it here.
    set_action(signal_number, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(signal_number);
    // cppcheck-suppress unreachableCode ; raise returns once the program goes on
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    set_action(signal_number, stop_with_terminal_as_found, SA_RESTART);
    errno = saved_errno;
    take_terminal_again(SIGCONT);
}

void install_handler(std::size_t index, int signal_number, void (*handler)(int), int flags) {
    undo.handled_signals[index] = signal_number;
    ::sigaction(signal_number, nullptr, &undo.previous_action[index]);
    // A signal ignored when the program started (nohup, a background job) stays ignored.
    if (undo.previous_action[index].sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    undo.handler_installed[index] = ::sigaction(signal_number, &action, nullptr) == 0;
}

void install_handlers() {
    std::size_t index = 0;
    for (int signal_number : fatal_signals)
        install_handler(index++, signal_number, restore_and_reraise, static_cast<int>(SA_RESETHAND | SA_NODEFER));
    install_handler(index++, SIGTSTP, stop_with_terminal_as_found, SA_RESTART);
    install_handler(index++, SIGCONT, take_terminal_again, SA_RESTART);
}

int open_terminal_device(int flags) {
    return retry_on_interrupt([&] { return ::open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC); });
}

}  // namespace

bool open_terminal(std::string& reason) {
    if (undo.fd >= 0) return true;
    // Read and write, for the prompt's echo; reading alone is enough for keys.
    int fd = open_terminal_device(O_RDWR);
    if (fd < 0) fd = open_terminal_device(O_RDONLY);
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
    undo.fd_without_wait = open_terminal_device(O_RDONLY | O_NONBLOCK);
    for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        standard_is_terminal[standard] = is_controlling_terminal(standard);
    undo.program_modes[static_cast<int>(terminal_mode::key)] = key_mode_of(undo.found);
    undo.program_modes[static_cast<int>(terminal_mode::tool)] = tool_mode_of(undo.found);
    undo.mode = static_cast<int>(terminal_mode::key);
    undo.modes_changed = 1;
    install_handlers();
    use_terminal_mode(terminal_mode::key);
    return true;
}

int terminal_fd() { return undo.fd; }

int terminal_fd_without_wait() { return undo.fd_without_wait; }

bool is_the_terminal(int fd) {
    return fd == undo.fd || (fd >= 0 && fd <= STDERR_FILENO && standard_is_terminal[fd]);
}

bool program_writes_carriage_returns(int fd) {
    return undo.modes_changed && undo.mode == static_cast<int>(terminal_mode::key) && is_the_terminal(fd);
}

void use_terminal_mode(terminal_mode mode) {
    if (!undo.modes_changed) return;
    undo.mode = static_cast<int>(mode);
    set_modes(undo.program_modes[undo.mode]);
}

void note_running_command(pid_t command) { undo.running_command = command; }

void add_handled_signals(sigset_t& signals) {
    for (int signal_number : fatal_signals) sigaddset(&signals, signal_number);
}

void restore_terminal() {
    if (undo.modes_changed) {
        undo.modes_changed = 0;  // first: a stop from now on has nothing to give back
        set_modes(undo.found);   // no check: there is nobody left to tell
    }
    for (std::size_t i = 0; i < handled_signal_count; ++i) {
        if (!undo.handler_installed[i]) continue;
        ::sigaction(undo.handled_signals[i], &undo.previous_action[i], nullptr);
        undo.handler_installed[i] = false;
    }
    close_descriptor(undo.fd_without_wait);
    close_descriptor(undo.fd);
}
