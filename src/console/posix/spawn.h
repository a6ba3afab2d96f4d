// Starting a program and waiting for it to end.
#pragma once

#include <string>
#include <vector>

// Starts arguments[0], looked up along PATH unless it holds a "/", with the
// given arguments, no shell in between. The child shares the terminal, the
// standard descriptors, the environment and the directory. Waits without a
// time limit and returns its exit status, 128 + the signal when a signal
// ended it, or -1 (errno set) when it could not be started.
int spawn_and_wait(const std::vector<std::string>& arguments);
