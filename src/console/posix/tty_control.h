// The controlling terminal the keys come from: opened once, never in the
// modes it was found in while the program runs, and put back as found on
// every way out (the end, a fatal signal, std::terminate, a stop from outside).
#pragma once

#include <sys/types.h>

#include <csignal>

#include <string>
#include <string_view>

// The modes the program switches between. Both read each key as it is typed,
// without echo; output processing is the program's own in both: no flag that
// changes bytes (upper case, delays, fills, tab expansion) stays on.
enum class terminal_mode {
    key,   // signal keys off too; the program writes CR LF for each line break
    tool,  // Ctrl+C and Ctrl+\ as found, so they end a command and the program;
           // the suspend key off; the driver writes each LF as CR LF, nothing else
};

// Opens /dev/tty, keeps its modes as found, installs the handlers that put
// them back on fatal signals, std::terminate and a stop, sets SIGCHLD to its
// default for the run, and enters key mode. On failure, reason says why.
bool open_terminal(std::string& reason);

// The descriptor keys are read from and the prompt's echo is written to, -1
// before open_terminal.
int terminal_fd();

// The same terminal opened without waiting: a read gives the bytes already
// typed, or fails at once with EAGAIN. -1 before open_terminal.
int terminal_fd_without_wait();

// True when fd is this terminal.
bool is_the_terminal(int fd);

// True while the program itself must write each LF to fd as CR LF: fd is the
// terminal and the terminal is in key mode.
bool needs_crlf_line_breaks(int fd);

// Every switch takes effect at once and keeps keys typed ahead.
void use_terminal_mode(terminal_mode mode);

// The command the program waits for, or 0. A fatal signal, a stop or a
// continue sent to the program is passed on to the command and every process
// it started (the program's process group, which it leads as a shell's job
// does, or for the command's time, see lead_a_group_for_the_command; else
// the command alone), so that none outlives the program or goes on writing
// while it is stopped.
void note_running_command(pid_t command);

// The running command stopped by the signal stop: continued, or, stopped by
// the terminal from a group of its own, handed the terminal's foreground
// (at once, or when the program is in the foreground again) and continued
// there; in the background the program's job stops too until "fg". Never
// continued only to stop again.
void go_on_after_a_stop(pid_t command, int stop);

// Every signal of the system whose default action ends the program: each
// puts the terminal back, ends the command and ends the program by itself.
void add_ending_signals(sigset_t& signals);

// Around a command, when the program does not lead its process group (a
// parent without job control): a group of its own, the terminal's
// foreground, for the command and all it starts; then the found group again.
// The first also notes whether the program has the terminal's foreground.
void lead_a_group_for_the_command();
void return_to_the_found_group();

// After the command: the terminal's foreground to the program's group
// again, whoever took it, but for a job-control shell above the program
// that took it while the program was stopped. SIGTTOU held meanwhile.
void take_the_terminal_back(pid_t command);

// The signals whose handlers note_running_command must not miss (the ending
// ones, the stops and the continue): blocked while a command starts.
void add_handled_signals(sigset_t& signals);

// Standard descriptors 0-2 blocking for a command, which would lose output
// on one left non-blocking; the found flags come back with
// restore_descriptor_flags (also on a fatal signal). Safe to call twice.
void make_standard_descriptors_blocking();
void restore_descriptor_flags();

// The program's screens are drawn in the terminal's alternate screen (on),
// or in the normal one; the caller writes the switch itself. From then on a
// stop and every way out show the normal screen, and a continue in the
// foreground the alternate screen again.
void note_alternate_screen(bool on);

// While the program's modes are in use and the program is not in the
// terminal's foreground (a shell's "bg", or started with "&"): stops it by
// the signal (SIGTTIN before a read or a wait, SIGTTOU before a drawing),
// as the terminal stops a background job, again after each continue in the
// background where a job-control shell is the parent, and returns true once
// it is continued in the foreground. False when it was in the foreground,
// or when no stop is carried out (the signal ignored from the start, an
// orphaned process group): it goes on.
bool stop_in_the_background(int stop);

// False while the program's modes are in use and the program is not in
// the terminal's foreground: nothing is drawn then.
bool program_in_the_foreground();

// The bytes that show the normal screen again. After a change of the
// window's size on the alternate screen they put the cursor on a new line
// below all the normal screen shows: a terminal that rewraps the normal
// screen may not move the cursor saved for it with its text (kitty keeps its
// row), and what is written next would go over that text.
std::string_view normal_screen_switch();

// Async-signal-safe: the window's size changed (SIGWINCH).
void note_window_change_for_screens();

// True once after the program went on from a stop (SIGCONT): the screen is
// to be shown again. The wait for a key is interrupted then.
bool take_continue_notice();

// Bracketed paste, which the prompt turns on while it edits its line (the
// sequences below, written with its echo): noted here, so that every way
// out (the end, a fatal signal, std::terminate, a stop) turns it off; the
// prompt turns it on again after a stop.
inline constexpr const char* bracketed_paste_on = "\x1b[?2004h";
inline constexpr const char* bracketed_paste_off = "\x1b[?2004l";
void note_bracketed_paste(bool on);

// Undoes what open_terminal did, in reverse: modes, handlers, descriptor.
// Safe to call twice.
void restore_terminal();
