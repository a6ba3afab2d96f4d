// A double of the console's seam to the system (posix_calls.h), linked in its
// place: each call is made for real unless a failure is scripted for it, so
// a test can make the n-th read, write, poll, start or wait fail.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class posix_call { read, write, poll, ppoll, posix_spawnp, waitid, waitpid };

// The nth call of that kind from now (1: the next one) fails with error,
// touching nothing; for a posix_spawnp the error is its result.
void script_failure(posix_call call, int nth, int error);

// The nth write from now writes at most bytes (a short write).
void script_short_write(int nth, std::size_t bytes);

// The nth waitid from now reports the child stopped (CLD_STOPPED), touching nothing.
void script_stop_report(int nth);

// Forgets what is scripted and the calls made.
void reset_script();

// The calls made since the last reset, in order.
std::vector<posix_call> calls_made();

// How many calls of the kind were made since the last reset.
int count_of_calls(posix_call call);

// The call's name, for messages.
std::string call_name(posix_call call);
