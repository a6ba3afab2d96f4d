#include "console/posix/tty_control.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "console/posix/error_reasons.h"
#include "console/posix/command_ending.h"
#include "console/posix/system_calls.h"

namespace {

// Signals whose default action does not end the program: it ignores them,
// stops or goes on, or cannot catch them. Every other signal the system has
// (1 ... NSIG-1, the real-time ones included) ends it, and its handler puts
// the terminal back first: SIGINT only comes from the keyboard while ISIG is
// on; SIGPIPE when standard output is a pipe whose reader has gone
// ("| head"); the faults (SIGSEGV...) from the program itself; the rest from
// outside (SIGPWR from a UPS daemon, SIGIO, SIGRTMIN+N from anyone).
constexpr int not_ending_signals[] = {SIGCHLD, SIGURG,  SIGWINCH, SIGCONT, SIGSTOP,
                                      SIGTSTP, SIGTTIN, SIGTTOU,  SIGKILL};
// A stop from outside, or a read or a change of the terminal from the
// background, gives the terminal back as found; going on takes it again.
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool ends_the_program(int signal_number) {
    if (std::find(std::begin(not_ending_signals), std::end(not_ending_signals), signal_number) !=
        std::end(not_ending_signals))
        return false;
    // Numbers the C library keeps for itself (glibc's 32 and 33) cannot be
    // handled, nor put in a set: asked of a set, it costs no system call.
    sigset_t probe;
    sigemptyset(&probe);
    return sigaddset(&probe, signal_number) == 0;
}

// What open_terminal changed, so that it can be undone from anywhere,
// a signal handler included. The handlers read only this.
struct terminal_undo {
    int fd = -1;
    int fd_without_wait = -1;
    termios found{};
    termios program_modes[2] = {};  // key mode, tool mode: made once, so a handler only applies them
    volatile std::sig_atomic_t modes_changed = 0;  // from open_terminal to restore_terminal
    // The program's modes are on the terminal now, not the found ones: only
    // then does a stop or an end give the found ones back.
    volatile std::sig_atomic_t own_modes_on = 0;
    volatile std::sig_atomic_t mode = 0;  // the index of the mode in program_modes in use
    volatile std::sig_atomic_t running_command = 0;
    // The program leads its process group (a shell's job, or a group of its
    // own while a command runs): the command and what it starts are in it
    // too, and a signal for them goes to the group.
    volatile std::sig_atomic_t leads_group = 0;
    // The group the program was found in, while it leads one of its own for a
    // command; 0 otherwise. The terminal goes back to it on every way out.
    volatile pid_t found_group = 0;
    volatile std::sig_atomic_t passing_continue = 0;  // the group's SIGCONT comes back to the program
    volatile std::sig_atomic_t stopped = 0;           // a stop's handler ran since the last continue
    volatile std::sig_atomic_t stops = 0;             // how many times a stop's handler ran
    // At the start of the running command: the program was in the
    // terminal's foreground, and how many stops there had been.
    bool foreground_at_command = false;
    std::sig_atomic_t stops_at_command = 0;
    // The group of a command stopped for the terminal (it read it or
    // changed it from a group of its own) while the program was not in the
    // foreground: the terminal is handed to it once the program is again.
    volatile pid_t group_waiting_for_terminal = 0;
    volatile std::sig_atomic_t continued = 0;         // for take_continue_notice
    volatile std::sig_atomic_t bracketed_paste = 0;   // the prompt turned it on
    // The program's screens are drawn in the alternate screen, and it is
    // shown: a stop and every way out show the normal screen, a continue in
    // the foreground the alternate screen again.
    volatile std::sig_atomic_t alternate_screen = 0;
    volatile std::sig_atomic_t alternate_screen_shown = 0;
    // The window's size changed since the alternate screen was last shown.
    volatile std::sig_atomic_t resized_on_alternate_screen = 0;
    // By signal number.
    bool handler_installed[NSIG] = {};
    struct sigaction previous_action[NSIG] = {};
    struct sigaction found_child_action {};
    bool child_action_changed = false;
    std::terminate_handler found_terminate = nullptr;
    bool terminate_handler_installed = false;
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

// Async-signal-safe. Keeps the action it replaces in previous, if given.
// SIGTTOU waits while a handler runs: its change of the modes goes through
// even when the program was put in the background.
bool set_action(int signal_number, void (*handler)(int), int flags, struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTTOU);
    return ::sigaction(signal_number, &action, previous) == 0;
}

// The same for a handler that is told who sent the signal.
bool set_action(int signal_number, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = flags | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTTOU);
    return ::sigaction(signal_number, &action, nullptr) == 0;
}

// SIGTTOU blocked, so that handing the terminal's foreground from one group
// to another goes through from a group that is not in it (yet, or any more).
// Async-signal-safe.
void block_background_writes(sigset_t& previous) {
    sigset_t background_writes;
    sigemptyset(&background_writes);
    sigaddset(&background_writes, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &background_writes, &previous);
}

// Async-signal-safe, as everything down to the handlers.
bool in_the_foreground() { return ::tcgetpgrp(undo.fd) == ::getpgrp(); }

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
    constexpr char enter[] = "\x1b[?1049h";
    retry_on_interrupt([&] { return ::write(STDOUT_FILENO, enter, sizeof enter - 1); });
}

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

// In the handlers only async-signal-safe calls, and errno as it was.

// Sends the signal to the running command and all it started: the process
// group when the program leads it (the program itself included, which a
// caller counts on), else the command alone. False when none runs.
bool pass_to_command(int signal_number) {
    if (undo.running_command <= 0) return false;
    ::kill(undo.leads_group ? 0 : static_cast<pid_t>(undo.running_command), signal_number);
    return true;
}

// The terminal's foreground back to the group the program was found in.
void give_foreground_back() {
    if (undo.found_group > 0) ::tcsetpgrp(undo.fd, undo.found_group);
}

// Async-signal-safe. The terminal's foreground to the group waiting for
// it, and the group going on, as a shell's "fg" does; only from the
// foreground: a program in the background takes no terminal from anyone.
void hand_over_to_waiting_group() {
    const pid_t group = undo.group_waiting_for_terminal;
    if (group <= 0 || !in_the_foreground()) return;
    undo.group_waiting_for_terminal = 0;
    sigset_t previous;
    block_background_writes(previous);
    ::tcsetpgrp(undo.fd, group);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    ::kill(-group, SIGCONT);
}

// A stopped command would keep an ending signal pending, and stay stopped.
void continue_command() {
    if (undo.running_command > 0) ::kill(static_cast<pid_t>(undo.running_command), SIGCONT);
}

void restore_found_descriptor_flags() {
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
    restore_found_descriptor_flags();
}

// The signals the terminal sends its foreground group: Ctrl+C, Ctrl+\ and
// a hang-up. Sent by the kernel, not by kill().
bool sent_by_the_terminal(int signal_number, const siginfo_t* info) {
    if (signal_number != SIGINT && signal_number != SIGQUIT && signal_number != SIGHUP) return false;
#ifdef SI_KERNEL
    return info != nullptr && info->si_code == SI_KERNEL;
#else
    return info != nullptr && info->si_code != SI_USER && info->si_code != SI_QUEUE;
#endif
}

// Ctrl+C typed while the program leads a group of its own for a command
// reached only that group: the parent's group (a script running the
// program) gets it too, as it would have without the program's group, so
// that one key means the same during a command as at the prompt.
void pass_to_the_found_group(int signal_number, const siginfo_t* info) {
    if (undo.found_group > 0 && sent_by_the_terminal(signal_number, info))
        ::kill(-static_cast<pid_t>(undo.found_group), signal_number);
}

// Async-signal-safe. The running command and all it started end before the
// program does (see end_command_and_all_it_started).
void end_the_command(int signal_number) {
    const pid_t command = static_cast<pid_t>(undo.running_command);
    if (command <= 0) return;
    const pid_t command_group = ::getpgid(command);  // before the signal: then it may be gone
    continue_command();
    pass_to_command(signal_number);
    end_command_and_all_it_started(command, command_group, undo.leads_group != 0, signal_number);
}

extern "C" void restore_and_reraise(int signal_number, siginfo_t* info, void*) {
    // The action found at the start comes back (the default, unless a
    // runtime such as a sanitizer had its own), and SA_NODEFER lets the
    // raised signal act at once: it ends the process, so raise does not
    // return; a fault returns to the faulting instruction, which faults again
    // into that action. The command goes too: a signal typed at the terminal
    // reached it already, one sent to the program alone would leave it running.
    // The program leading the command's group gets the signal it passes on:
    // held back until the command is gone, it ends the program then.
    restore_found_state();
    give_foreground_back();
    pass_to_the_found_group(signal_number, info);
    ::sigaction(signal_number, &undo.previous_action[signal_number], nullptr);
    sigset_t this_signal;
    sigemptyset(&this_signal);
    sigaddset(&this_signal, signal_number);
    ::sigprocmask(SIG_BLOCK, &this_signal, nullptr);
    end_the_command(signal_number);
    ::raise(signal_number);
    // cppcheck-suppress unreachableCode ; raise returns while the signal is blocked
    ::sigprocmask(SIG_UNBLOCK, &this_signal, nullptr);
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

extern "C" void take_terminal_again(int signal_number) {
    const int saved_errno = errno;
    // A continue that follows no stop (kill -CONT) changes nothing on the
    // screen: nothing is shown again for it. The program's modes were given
    // back for a stop, or taken from it behind its back (SIGSTOP).
    if (undo.stopped || !undo.own_modes_on || modes_changed_behind_the_program()) undo.continued = 1;
    undo.stopped = 0;
    take_program_modes_in_the_foreground();
    hand_over_to_waiting_group();
    // Continued alone (kill -CONT PID), the program continues its command
    // too; sent to the group, that SIGCONT comes back here once, and stops.
    if (undo.passing_continue) {
        undo.passing_continue = 0;
    } else if (undo.running_command > 0) {
        undo.passing_continue = undo.leads_group ? 1 : 0;
        pass_to_command(signal_number);
    }
    errno = saved_errno;
}

extern "C" void stop_with_terminal_as_found(int signal_number) {
    const int saved_errno = errno;
    undo.stopped = 1;
    undo.stops = undo.stops + 1;
    give_found_modes_back();
    // Stopped by the default action, with the command (which would go on
    // writing over the shell's prompt); SIGCONT's handler takes the terminal
    // again. Where the stop is not carried out (a process group without a
    // job-control shell), the program simply goes on, and takes it here.
    set_action(signal_number, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    if (!pass_to_command(signal_number) || !undo.leads_group) ::raise(signal_number);
    // cppcheck-suppress unreachableCode ; raise returns once the program goes on
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    set_action(signal_number, stop_with_terminal_as_found, 0);
    take_program_modes_in_the_foreground();
    errno = saved_errno;
}

// An uncaught exception: the terminal first, then what was there before
// (the C++ runtime's message and abort, whose SIGABRT ends the program).
void restore_and_terminate() {
    restore_found_state();
    if (undo.found_terminate != nullptr) undo.found_terminate();
    std::abort();
}

template <typename Handler>
void install_handler(int signal_number, Handler handler, int flags) {
    ::sigaction(signal_number, nullptr, &undo.previous_action[signal_number]);
    // A signal ignored when the program started (nohup, a background job)
    // stays ignored, for the commands too: they inherit it.
    if (undo.previous_action[signal_number].sa_handler == SIG_IGN) return;
    undo.handler_installed[signal_number] = set_action(signal_number, handler, flags);
}

void install_handlers() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (ends_the_program(signal_number))
            install_handler(signal_number, restore_and_reraise, static_cast<int>(SA_RESETHAND | SA_NODEFER));
    }
    // Without SA_RESTART: the wait for a key ends after them (the program
    // goes on inside the stop's handler), so that the screen is shown again.
    for (int signal_number : stop_signals) install_handler(signal_number, stop_with_terminal_as_found, 0);
    install_handler(SIGCONT, take_terminal_again, 0);
    undo.found_terminate = std::set_terminate(restore_and_terminate);
    undo.terminate_handler_installed = true;
    // A SIGCHLD ignored by the parent (inherited through exec) would make
    // the kernel reap every command itself, and its status could never be
    // waited for. The commands get the default too: ignored, it would do
    // the same to their own children.
    undo.child_action_changed = set_action(SIGCHLD, SIG_DFL, 0, &undo.found_child_action);
}

int open_terminal_device(int flags) {
    return retry_on_interrupt([&] { return ::open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC); });
}

// A shell above the program can continue it in the foreground: its parent
// is in another process group of the same session (a job-control shell's
// job). Otherwise the group may be orphaned, and a stop of its own is not
// carried out.
bool a_shell_can_continue_the_program() {
    const pid_t parent = ::getppid();
    return ::getsid(parent) == ::getsid(0) && ::getpgid(parent) != ::getpgrp();
}

// Stops the program by the signal, whose handler gives the terminal back
// first (the system carries the stop out unless the group is orphaned).
// True once it goes on, when stopping it again is worth it: a shell there
// continues it in the foreground. False, at once, when the signal was
// ignored from the start or is blocked: no stop.
bool stops_itself(int stop) {
    if (!undo.handler_installed[stop]) return false;
    sigset_t blocked;
    if (::sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, stop) == 1) return false;
    ::raise(stop);
    return a_shell_can_continue_the_program();
}

}  // namespace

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
    undo.leads_group = ::getpgrp() == ::getpid() ? 1 : 0;
    install_handlers();
    use_terminal_mode(terminal_mode::key);
    return true;
}

int terminal_fd() { return undo.fd; }

int terminal_fd_without_wait() { return undo.fd_without_wait; }

bool is_the_terminal(int fd) {
    return fd == undo.fd || (fd >= 0 && fd <= STDERR_FILENO && standard_is_terminal[fd]);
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

void note_running_command(pid_t command) {
    if (command == 0) undo.group_waiting_for_terminal = 0;
    undo.running_command = command;
}

// The terminal stops only a process outside its foreground group for a read
// or a change of the terminal. Such a command in a group of its own is a job
// that wants the terminal (a job-control shell, a full-screen tool): it gets
// the foreground, as "fg" would give it, since continuing it where it is
// would only stop it again at once, without end. In the program's own group
// the terminal stopped the program too, which a shell put in the
// background: that shell's "fg" continues them together. Any other stop
// came from outside (kill -STOP, a command stopping itself), and the command
// goes on: nobody else would continue it.
void go_on_after_a_stop(pid_t command, int stop) {
    const pid_t group = ::getpgid(command);
    const bool for_the_terminal =
        (stop == SIGTTIN || stop == SIGTTOU) && group > 0 && undo.fd >= 0 && group != ::tcgetpgrp(undo.fd);
    if (!for_the_terminal) {
        ::kill(command, SIGCONT);
        return;
    }
    if (group == ::getpgrp()) return;
    undo.group_waiting_for_terminal = group;
    hand_over_to_waiting_group();
    // In the background the program's job waits for the terminal as the
    // command does: it stops, as a read would stop it, and the shell's "fg"
    // continues it, which hands the terminal on (take_terminal_again). A
    // shell sends no continue to a job it thinks running.
    while (undo.group_waiting_for_terminal > 0 && !in_the_foreground() && stops_itself(SIGTTIN)) {
    }
}

// Started by a parent without job control (sh -c, a script), the program
// shares its group with that parent, and a signal sent to the program alone
// could reach only the command itself, not what the command started. So for
// the time of a command the program leads a group of its own, as a job of a
// shell would be, and makes it the terminal's foreground: typed Ctrl+C and
// Ctrl+\ reach the program and the command, a command reading the terminal
// is not a background job, and a signal passed on reaches all the command
// started. Only from the foreground: a program in the background takes no
// terminal from anyone.
void lead_a_group_for_the_command() {
    undo.foreground_at_command = undo.fd >= 0 && in_the_foreground();  // for take_the_terminal_back
    undo.stops_at_command = undo.stops;
    if (undo.leads_group || undo.fd < 0 || ::tcgetpgrp(undo.fd) != ::getpgrp()) return;
    const pid_t found = ::getpgrp();
    sigset_t previous;
    block_background_writes(previous);
    if (::setpgid(0, 0) == 0) {
        if (::tcsetpgrp(undo.fd, ::getpid()) == 0) {
            undo.found_group = found;
            undo.leads_group = 1;
        } else {
            ::setpgid(0, found);
        }
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// A command that gave the terminal's foreground to a group of its own (a
// job-control shell as interpreter, a tool that reads the terminal, or the
// program for a stopped command, see go_on_after_a_stop) may end without
// giving it back; the keys would then be the next read's EIO, or its
// SIGTTIN. The program takes it back when it had it at the command's start
// and was not stopped meanwhile, or when the group holding it is the
// command's or has no process left. A shell that took the terminal while
// the program (or its parent's job) was stopped keeps it: the program goes
// on in the background, and stops at its next wait or drawing until "fg".
void take_the_terminal_back(pid_t command) {
    if (undo.fd < 0) return;
    const pid_t foreground = ::tcgetpgrp(undo.fd);
    const pid_t own = ::getpgrp();
    if (foreground <= 0 || foreground == own) return;
    const bool left_alone = undo.foreground_at_command && undo.stops == undo.stops_at_command;
    const bool nobody_there = ::kill(-foreground, 0) == -1 && errno == ESRCH;
    if (!left_alone && !nobody_there && foreground != command) return;
    // The shell that started the program, or the session's own shell (which
    // stopped the job of the program's parent), keeps what it took.
    if (::getpgid(::getppid()) == foreground || ::getpgid(::getsid(0)) == foreground) return;
    sigset_t previous;
    block_background_writes(previous);
    ::tcsetpgrp(undo.fd, own);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Back in the parent's group, with the terminal, once the command has ended:
// a job of a shell again, which that shell stops and continues whole.
// Where that group is gone, the program goes on leading its own.
void return_to_the_found_group() {
    const pid_t found = undo.found_group;
    if (found <= 0) return;
    sigset_t previous;
    block_background_writes(previous);
    // The terminal goes with the program only if the program has it: a shell
    // that stopped the parent's job took it, and gives it back with "fg".
    const bool has_foreground = in_the_foreground();
    if ((!has_foreground || ::tcsetpgrp(undo.fd, found) == 0) && ::setpgid(0, found) == 0) undo.leads_group = 0;
    undo.found_group = 0;
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void add_ending_signals(sigset_t& signals) {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (ends_the_program(signal_number)) sigaddset(&signals, signal_number);
    }
}

void add_handled_signals(sigset_t& signals) {
    add_ending_signals(signals);
    for (int signal_number : stop_signals) sigaddset(&signals, signal_number);
    sigaddset(&signals, SIGCONT);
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

void restore_descriptor_flags() { restore_found_descriptor_flags(); }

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

bool stop_in_the_background(int stop) {
    if (program_in_the_foreground()) return false;
    // Continued in the background ("bg", kill -CONT), it stops again, as a read would.
    while (!in_the_foreground() && stops_itself(stop)) {
    }
    return in_the_foreground();
}

bool take_continue_notice() {
    if (!undo.continued) return false;
    undo.continued = 0;
    return true;
}

void restore_terminal() {
    if (undo.modes_changed) {
        undo.modes_changed = 0;  // first: a stop from now on has nothing to give back
        // From the background too (a shell took the terminal, or the
        // program was started with "&"): SIGTTOU would stop it instead.
        sigset_t previous;
        block_background_writes(previous);
        give_found_modes_back();  // no check: there is nobody left to tell
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    }
    restore_found_descriptor_flags();
    if (undo.terminate_handler_installed) {
        std::set_terminate(undo.found_terminate);
        undo.terminate_handler_installed = false;
    }
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (!undo.handler_installed[signal_number]) continue;
        ::sigaction(signal_number, &undo.previous_action[signal_number], nullptr);
        undo.handler_installed[signal_number] = false;
    }
    if (undo.child_action_changed) {
        ::sigaction(SIGCHLD, &undo.found_child_action, nullptr);
        undo.child_action_changed = false;
    }
    close_descriptor(undo.fd_without_wait);
    close_descriptor(undo.fd);
}
