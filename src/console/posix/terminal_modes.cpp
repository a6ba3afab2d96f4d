#include "console/posix/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "console/posix/error_reasons.h"
#include "console/posix/system_calls.h"

namespace {

// What open_terminal changed, so that it can be undone from anywhere,
// a signal handler included. The handlers read only this.
struct terminal_undo {
    int fd = -1;
    int fd_without_wait = -1;
    termios found{};
    termios program_modes[2] = {};  // key mode, tool mode: made once, so a handler only applies them
    volatile std::sig_atomic_t modes_changed = 0;  // from open_terminal to restore_terminal_modes
    // The program's modes are on the terminal now, not the found ones: only
    // then does a stop or an end give the found ones back.
    volatile std::sig_atomic_t own_modes_on = 0;
    volatile std::sig_atomic_t mode = 0;  // the index of the mode in program_modes in use
    volatile std::sig_atomic_t bracketed_paste = 0;  // the prompt turned it on
    // The program's screens are drawn in the alternate screen, and it is
    // shown: a stop and every way out show the normal screen, a continue in
    // the foreground the alternate screen again.
    volatile std::sig_atomic_t alternate_screen = 0;
    volatile std::sig_atomic_t alternate_screen_shown = 0;
    // The window's size changed since the alternate screen was last shown.
    volatile std::sig_atomic_t resized_on_alternate_screen = 0;
    // The flags of descriptors 0-2 made blocking for a command, -1 for those left alone.
    volatile std::sig_atomic_t found_descriptor_flags[STDERR_FILENO + 1] = {-1, -1, -1};
};

terminal_undo undo;

// The standard descriptors that are this terminal.
bool standard_is_terminal[STDERR_FILENO + 1] = {};

// The driver changes no byte and adds none: the program writes CR LF itself,
// so a screen is the same whatever opost, onlcr, ocrnl, olcuc, the delays and
// fills or tab3 were found, and it goes out in one piece rather than line by line.
constexpr tcflag_t output_changes = ONLCR | OCRNL | ONOCR | ONLRET | OLCUC | OFILL | OFDEL | NLDLY | CRDLY |
                                    TABDLY | BSDLY | VTDLY | FFDLY;

termios key_mode_of(const termios& found) {
    termios modes = found;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    // Ctrl+S, Ctrl+Q are keys; Enter stays 13; the bytes of Japanese keys stay whole.
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    modes.c_oflag &= ~output_changes;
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

// A terminal left in bracketed paste would wrap every paste into the shell
// in marks that it may not know.
void turn_bracketed_paste_off() {
    if (!undo.bracketed_paste) return;
    undo.bracketed_paste = 0;
    const std::string_view off = bracketed_paste_off;
    retry_on_interrupt([&] { return ::write(undo.fd, off.data(), off.size()); });
}

constexpr std::string_view leave_alternate_screen = "\x1b[?1049l";
// The last row, then a line feed: below everything, whatever the terminal did with the cursor.
constexpr std::string_view leave_alternate_screen_below_all = "\x1b[?1049l\x1b[999;1H\n";

std::string_view leave_sequence() {
    return undo.resized_on_alternate_screen ? leave_alternate_screen_below_all : leave_alternate_screen;
}

// The normal screen, the cursor below what was there: the shell's prompt
// goes on there.
void show_normal_screen() {
    if (!undo.alternate_screen_shown) return;
    undo.alternate_screen_shown = 0;
    const std::string_view leave = leave_sequence();
    retry_on_interrupt([&] { return ::write(STDOUT_FILENO, leave.data(), leave.size()); });
}

void show_alternate_screen_again() {
    if (!undo.alternate_screen || undo.alternate_screen_shown) return;
    undo.alternate_screen_shown = 1;
    undo.resized_on_alternate_screen = 0;
    const std::string_view enter = alternate_screen_switch;
    retry_on_interrupt([&] { return ::write(STDOUT_FILENO, enter.data(), enter.size()); });
}

int open_terminal_device(int flags) {
    return retry_on_interrupt([&] { return ::open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC); });
}

}  // namespace

void block_background_writes(sigset_t& previous) {
    sigset_t background_writes;
    sigemptyset(&background_writes);
    sigaddset(&background_writes, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &background_writes, &previous);
}

bool in_the_foreground() { return ::tcgetpgrp(undo.fd) == ::getpgrp(); }

void give_found_modes_back() {
    turn_bracketed_paste_off();
    if (undo.own_modes_on && set_modes(undo.found)) undo.own_modes_on = 0;
    show_normal_screen();
}

// The program's mode again after a stop, unless it goes on in the
// background ("bg"): the shell's terminal is left alone then, and the next
// read of a key stops the program again until "fg".
void take_program_modes_in_the_foreground() {
    if (!undo.modes_changed || !in_the_foreground()) return;
    if (set_modes(undo.program_modes[undo.mode])) undo.own_modes_on = 1;
    show_alternate_screen_again();  // the screen is drawn again when the program waits next
}

// A stop the program could not see (SIGSTOP): whoever took the terminal
// meanwhile (the shell) left modes of its own on it. Async-signal-safe.
bool modes_changed_behind_the_program() {
    termios now{};
    if (!undo.own_modes_on || ::tcgetattr(undo.fd, &now) != 0) return false;
    const termios& own = undo.program_modes[undo.mode];
    return now.c_iflag != own.c_iflag || now.c_oflag != own.c_oflag || now.c_lflag != own.c_lflag ||
           now.c_cc[VMIN] != own.c_cc[VMIN] || now.c_cc[VTIME] != own.c_cc[VTIME];
}

bool program_modes_on() { return undo.own_modes_on != 0; }

bool terminal_modes_in_use() { return undo.modes_changed != 0; }

void restore_descriptor_flags() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        const int flags = undo.found_descriptor_flags[fd];
        if (flags < 0) continue;
        undo.found_descriptor_flags[fd] = -1;
        ::fcntl(fd, F_SETFL, flags);
    }
}

// What a way out puts back before the program ends.
void restore_found_state() {
    give_found_modes_back();
    restore_descriptor_flags();
}

bool open_terminal(std::string& reason) {
    if (undo.fd >= 0) return true;
    // Read and write, for the prompt's echo; reading alone is enough for keys.
    int fd = open_terminal_device(O_RDWR);
    if (fd < 0) fd = open_terminal_device(O_RDONLY);
    if (fd < 0) {
        reason = error_reason(errno);
        return false;
    }
    if (::tcgetattr(fd, &undo.found) != 0) {
        reason = error_reason(errno);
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
    return true;
}

int terminal_fd() { return undo.fd; }

int terminal_fd_without_wait() { return undo.fd_without_wait; }

bool is_the_terminal(int fd) {
    return fd >= 0 && (fd == undo.fd || fd == undo.fd_without_wait || (fd <= STDERR_FILENO && standard_is_terminal[fd]));
}

bool needs_crlf_line_breaks(int fd) {
    return undo.modes_changed && undo.mode == static_cast<int>(terminal_mode::key) && is_the_terminal(fd);
}

void use_terminal_mode(terminal_mode mode) {
    if (!undo.modes_changed) return;
    undo.mode = static_cast<int>(mode);
    // In the background this stops the program (SIGTTOU) until "fg".
    if (set_modes(undo.program_modes[undo.mode])) undo.own_modes_on = 1;
}

void make_standard_descriptors_blocking() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Descriptors sharing one open file (the terminal three times) are
        // blocking once the first is: the found flags are noted once.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_NONBLOCK) == 0) continue;
        undo.found_descriptor_flags[fd] = flags;
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

void note_bracketed_paste(bool on) { undo.bracketed_paste = on ? 1 : 0; }
void note_alternate_screen(bool on) {
    undo.alternate_screen = on ? 1 : 0;
    undo.alternate_screen_shown = undo.alternate_screen;
    if (on) undo.resized_on_alternate_screen = 0;
}

std::string_view normal_screen_switch() { return leave_sequence(); }

void note_window_change_for_screens() {
    if (undo.alternate_screen_shown) undo.resized_on_alternate_screen = 1;
}

bool program_in_the_foreground() { return !undo.modes_changed || undo.fd < 0 || in_the_foreground(); }

void restore_terminal_modes() {
    if (undo.modes_changed) {
        undo.modes_changed = 0;  // first: a stop from now on has nothing to give back
        // From the background too (a shell took the terminal, or the
        // program was started with "&"): SIGTTOU would stop it instead.
        sigset_t previous;
        block_background_writes(previous);
        give_found_modes_back();  // no check: there is nobody left to tell
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    }
    restore_descriptor_flags();
}

void close_terminal() {
    close_descriptor(undo.fd_without_wait);
    close_descriptor(undo.fd);
}
