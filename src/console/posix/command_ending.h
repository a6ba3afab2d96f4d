// Ending a running command and all it started, from a signal handler: no
// allocation, only async-signal-safe calls. The members of the program's
// process group are found in /proc; where there is none, none are found.
#pragma once

#include <sys/types.h>

// Sends the signal to every process of the group but the program itself.
// Returns how many there were (0 when only the program is left; a process
// that has ended and waits to be reaped is not counted).
int signal_the_rest_of_the_group(pid_t group, int signal_number);

// After the signal was passed to the command (and, where the program leads
// its process group, to that group): the command's own group, if it made
// one (command_group, found before the signal), gets it too. Waits up to a
// second for the command and every other member of the program's group to
// end, looking every 10 ms; what is left then gets SIGKILL, and is waited
// for as long again at most (a process stuck in the kernel is not waited
// for without end). The command is reaped: the program ends after this.
void end_command_and_all_it_started(pid_t command, pid_t command_group, bool program_leads_group,
                                    int signal_number);
