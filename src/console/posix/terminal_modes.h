// The terminal's modes and their undo: the controlling terminal the keys come
// from, opened once, never in the modes it was found in while the program
// runs, and put back as found on every way out (the end, a fatal signal,
// std::terminate, a stop from outside), with what else the program changed
// on it: bracketed paste, the alternate screen, the flags of the standard
// descriptors. Which signal does what is signals_and_jobs.h's; the calls
// marked async-signal-safe are those its handlers make.
#pragma once

#include <signal.h>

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

// Opens /dev/tty and keeps its modes as found; the program's modes are made
// then, and are in use (terminal_modes_in_use) from here, though none is on
// the terminal until use_terminal_mode. On failure, reason says why.
bool open_terminal(std::string& reason);

// The descriptor keys are read from and the prompt's echo is written to, -1
// before open_terminal.
int terminal_fd();

// The same terminal opened without waiting: a read gives the bytes already
// typed, or fails at once with EAGAIN. -1 before open_terminal.
int terminal_fd_without_wait();

// True when fd is this terminal: either descriptor of it opened here, or a
// standard one that is it, as against a pipe or a file.
bool is_the_terminal(int fd);

// True while the program itself must write each LF to fd as CR LF: fd is the
// terminal and the terminal is in key mode.
bool needs_crlf_line_breaks(int fd);

// Every switch takes effect at once and keeps keys typed ahead.
void use_terminal_mode(terminal_mode mode);

// Standard descriptors 0-2 blocking for a command, which would lose output
// on one left non-blocking; the found flags come back with
// restore_descriptor_flags (also on a fatal signal; async-signal-safe).
// Safe to call twice.
void make_standard_descriptors_blocking();
void restore_descriptor_flags();

// The program's screens are drawn in the terminal's alternate screen (on),
// or in the normal one; the caller writes the switch itself. From then on a
// stop and every way out show the normal screen, and a continue in the
// foreground the alternate screen again.
void note_alternate_screen(bool on);

// The bytes that show the alternate screen, from the switch to it and after
// a continue alike.
inline constexpr std::string_view alternate_screen_switch = "\x1b[?1049h";

// The bytes that show the normal screen again. After a change of the
// window's size on the alternate screen they put the cursor on a new line
// below all the normal screen shows: a terminal that rewraps the normal
// screen may not move the cursor saved for it with its text (kitty keeps its
// row), and what is written next would go over that text.
std::string_view normal_screen_switch();

// Async-signal-safe: the window's size changed (SIGWINCH).
void note_window_change_for_screens();

// Bracketed paste, which the prompt turns on while it edits its line (the
// sequences below, written with its echo): noted here, so that every way
// out (the end, a fatal signal, std::terminate, a stop) turns it off; the
// prompt turns it on again after a stop.
inline constexpr const char* bracketed_paste_on = "\x1b[?2004h";
inline constexpr const char* bracketed_paste_off = "\x1b[?2004l";
void note_bracketed_paste(bool on);

// From open_terminal to restore_terminal_modes.
bool terminal_modes_in_use();

// False while the program's modes are in use and the program is not in
// the terminal's foreground: nothing is drawn then.
bool program_in_the_foreground();

// Async-signal-safe, for the handlers. The program's process group is the
// terminal's foreground.
bool in_the_foreground();

// Async-signal-safe. SIGTTOU blocked, so that a change of the terminal (its
// modes, its foreground group) goes through from a group that is not in the
// foreground (yet, or any more); previous is the mask to set again.
void block_background_writes(sigset_t& previous);

// Async-signal-safe. Bracketed paste off, the modes as found, the normal
// screen: the terminal as the shell had it, for a stop or an end.
void give_found_modes_back();

// Async-signal-safe. The program's mode and screen again after a stop,
// unless it goes on in the background ("bg").
void take_program_modes_in_the_foreground();

// Async-signal-safe. The program's modes are on the terminal now, not the
// found ones.
bool program_modes_on();

// Async-signal-safe. After a stop the program could not see (SIGSTOP):
// whoever took the terminal meanwhile left modes of its own on it.
bool modes_changed_behind_the_program();

// Async-signal-safe. What a way out puts back before the program ends: the
// found modes and screen, and the descriptors' flags.
void restore_found_state();

// The end, in this order with remove_signal_handlers between: the terminal
// as found (from the background too), then its descriptors closed. Both
// safe to call twice.
void restore_terminal_modes();
void close_terminal();
