// The controlling terminal the keys come from: opened once, never in the
// modes it was found in while the program runs, and put back as found on
// every way out (the end, a fatal signal, a stop from outside).
#pragma once

#include <sys/types.h>

#include <csignal>

#include <string>

// The modes the program switches between. Both read each key as it is typed,
// without echo; output processing is the program's own in both.
enum class terminal_mode {
    key,   // signal keys off too; the program writes CR LF for each line break
    tool,  // Ctrl+C and Ctrl+\ as found, so they end a command and the program;
           // the suspend key off; the driver writes each LF as CR LF
};

// Opens /dev/tty, keeps its modes as found, installs the handlers that put
// them back on fatal signals and on a stop, and enters key mode. On failure,
// reason says why.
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
bool program_writes_carriage_returns(int fd);

// Every switch takes effect at once and keeps keys typed ahead.
void use_terminal_mode(terminal_mode mode);

// The command the program waits for, or 0: a fatal signal sent to the
// program is passed on to it, so that it never outlives the program.
void note_running_command(pid_t command);

// The signals whose handlers note_running_command must not miss: blocked
// while a command starts.
void add_handled_signals(sigset_t& signals);

// Undoes what open_terminal did, in reverse: modes, handlers, descriptor.
// Safe to call twice.
void restore_terminal();
