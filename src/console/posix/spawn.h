// Starting a program and waiting for it to end.
#pragma once

#include <string>
#include <vector>

enum class spawn_outcome {
    ended,        // status holds how it ended
    not_started,  // error says why
    status_lost,  // it ran, but its status could not be waited for (error says why)
};

struct spawn_result {
    spawn_outcome outcome = spawn_outcome::not_started;
    int status = -1;  // the exit status, or 128 + the signal that ended it
    int error = 0;    // an errno value
};

// Starts arguments[0], looked up along PATH unless it holds a "/", with the
// given arguments, no shell in between. The child shares the terminal, the
// standard descriptors (made blocking while it runs), the environment and
// the directory, and gets the signal dispositions and mask the program
// found (SIGCHLD at its default). Waits without a time limit.
spawn_result spawn_and_wait(const std::vector<std::string>& arguments);
