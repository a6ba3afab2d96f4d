// The controlling terminal the keys come from: opened once, in key mode from
// start to end, and put back as it was found on every way out.
#pragma once

#include <string>

// The modes the program switches between.
enum class terminal_mode {
    key,    // no echo, no line editing, no signal keys: each key as it is typed
    found,  // exactly as found: for the address prompt and for COMSPEC
    tool,   // key mode with Ctrl+C and Ctrl+\ back, so they end a native tool and the program
};

// Opens /dev/tty, keeps its modes as found, installs the handlers that put
// them back on fatal signals, and enters key mode. On failure, reason says why.
bool open_terminal(std::string& reason);

// The descriptor keys are read from, -1 before open_terminal.
int terminal_fd();

// The same terminal opened without waiting: a read gives the bytes already
// typed, or fails at once with EAGAIN. -1 before open_terminal.
int terminal_fd_without_wait();

// True while the program itself must write each LF to fd as CR LF: fd is the
// terminal and the terminal is in key mode, where the driver leaves LF alone.
bool program_writes_carriage_returns(int fd);

// Every switch takes effect at once and keeps keys typed ahead.
void use_terminal_mode(terminal_mode mode);

// Undoes what open_terminal did, in reverse: modes, handlers, descriptor.
// Safe to call twice.
void restore_terminal();
