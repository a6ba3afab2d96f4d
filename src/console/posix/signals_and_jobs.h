// The signals and job control: which handler does what (every signal whose
// default ends the program, the stops, the continue, std::terminate), and
// the command's process group. The handlers put the terminal back through
// terminal_modes.h, pass the signal to the running command and all it
// started (command_ending.h), and note a continue for the screen record
// (screen_events.h).
#pragma once

#include <sys/types.h>

#include <csignal>

// Installs the handlers that put the terminal back on fatal signals,
// std::terminate and a stop, sets SIGCHLD to its default for the run, and
// notes whether the program leads its process group. Once open_terminal
// has made the modes, before the first is used. Safe to call twice.
void install_signal_handlers();

// The actions found at the start again (SIGCHLD's too), and the found
// std::terminate handler.
void remove_signal_handlers();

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

// While the program's modes are in use and the program is not in the
// terminal's foreground (a shell's "bg", or started with "&"): stops it by
// the signal (SIGTTIN before a read or a wait, SIGTTOU before a drawing),
// as the terminal stops a background job, again after each continue in the
// background where a job-control shell is the parent, and returns true once
// it is continued in the foreground. False when it was in the foreground,
// or when no stop is carried out (the signal ignored from the start, an
// orphaned process group): it goes on.
bool stop_in_the_background(int stop);
