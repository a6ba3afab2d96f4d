#include "console/posix/signals_and_jobs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "console/posix/command_ending.h"
#include "console/posix/screen_events.h"
#include "console/posix/terminal_modes.h"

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

// What install_signal_handlers changed, so that it can be undone, and the
// state of the program's job and its command that the handlers read.
struct signal_undo {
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
    // By signal number.
    bool handler_installed[NSIG] = {};
    struct sigaction previous_action[NSIG] = {};
    struct sigaction found_child_action {};
    bool child_action_changed = false;
    std::terminate_handler found_terminate = nullptr;
    bool terminate_handler_installed = false;
};

signal_undo undo;

// SIGTTOU waits while a handler runs: its change of the modes goes through
// even when the program was put in the background.
struct sigaction action_with_flags(int flags) {
    struct sigaction action {};
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTTOU);
    return action;
}

// Async-signal-safe. Keeps the action it replaces in previous, if given.
bool set_action(int signal_number, void (*handler)(int), int flags, struct sigaction* previous = nullptr) {
    struct sigaction action = action_with_flags(flags);
    action.sa_handler = handler;
    return ::sigaction(signal_number, &action, previous) == 0;
}

// The same for a handler that is told who sent the signal.
bool set_action(int signal_number, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action = action_with_flags(flags | SA_SIGINFO);
    action.sa_sigaction = handler;
    return ::sigaction(signal_number, &action, nullptr) == 0;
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
    if (undo.found_group > 0) ::tcsetpgrp(terminal_fd(), undo.found_group);
}

// Async-signal-safe. The terminal's foreground to group, also from a
// program that is not in it.
void give_foreground_to(pid_t group) {
    sigset_t previous;
    block_background_writes(previous);
    ::tcsetpgrp(terminal_fd(), group);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Async-signal-safe. The terminal's foreground to the group waiting for
// it, and the group going on, as a shell's "fg" does; only from the
// foreground: a program in the background takes no terminal from anyone.
void hand_over_to_waiting_group() {
    const pid_t group = undo.group_waiting_for_terminal;
    if (group <= 0 || !in_the_foreground()) return;
    undo.group_waiting_for_terminal = 0;
    give_foreground_to(group);
    ::kill(-group, SIGCONT);
}

// A stopped command would keep an ending signal pending, and stay stopped.
void continue_command() {
    if (undo.running_command > 0) ::kill(static_cast<pid_t>(undo.running_command), SIGCONT);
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

extern "C" void take_terminal_again(int signal_number) {
    const int saved_errno = errno;
    // A continue that follows no stop (kill -CONT) changes nothing on the
    // screen: nothing is shown again for it. The program's modes were given
    // back for a stop, or taken from it behind its back (SIGSTOP).
    if (undo.stopped || !program_modes_on() || modes_changed_behind_the_program()) undo.continued = 1;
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

void install_signal_handlers() {
    if (undo.terminate_handler_installed) return;
    undo.leads_group = ::getpgrp() == ::getpid() ? 1 : 0;
    install_handlers();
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
        (stop == SIGTTIN || stop == SIGTTOU) && group > 0 && terminal_fd() >= 0 && group != ::tcgetpgrp(terminal_fd());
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
    undo.foreground_at_command = terminal_fd() >= 0 && in_the_foreground();  // for take_the_terminal_back
    undo.stops_at_command = undo.stops;
    if (undo.leads_group || terminal_fd() < 0 || ::tcgetpgrp(terminal_fd()) != ::getpgrp()) return;
    const pid_t found = ::getpgrp();
    sigset_t previous;
    block_background_writes(previous);
    if (::setpgid(0, 0) == 0) {
        if (::tcsetpgrp(terminal_fd(), ::getpid()) == 0) {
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
    if (terminal_fd() < 0) return;
    const pid_t foreground = ::tcgetpgrp(terminal_fd());
    const pid_t own = ::getpgrp();
    if (foreground <= 0 || foreground == own) return;
    const bool left_alone = undo.foreground_at_command && undo.stops == undo.stops_at_command;
    const bool nobody_there = ::kill(-foreground, 0) == -1 && errno == ESRCH;
    if (!left_alone && !nobody_there && foreground != command) return;
    // The shell that started the program, or the session's own shell (which
    // stopped the job of the program's parent), keeps what it took.
    if (::getpgid(::getppid()) == foreground || ::getpgid(::getsid(0)) == foreground) return;
    give_foreground_to(own);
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
    if ((!has_foreground || ::tcsetpgrp(terminal_fd(), found) == 0) && ::setpgid(0, found) == 0) undo.leads_group = 0;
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

void remove_signal_handlers() {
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
}
