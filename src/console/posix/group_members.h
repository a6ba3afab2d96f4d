// The other processes of the program's process group, as /proc lists them,
// for a signal handler: no allocation, only async-signal-safe calls. Where
// there is no /proc, none are found.
#pragma once

#include <sys/types.h>

// Sends the signal to every process of the group but the program itself.
// Returns how many there were (0 when only the program is left; a process
// that has ended and waits to be reaped is not counted).
int signal_the_rest_of_the_group(pid_t group, int signal_number);
