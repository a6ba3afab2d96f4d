#include "console/posix/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "console/posix/system_calls.h"
#include "console/posix/terminal.h"

namespace {

// Starts the child with the fatal signals held back until the program has
// noted it, so that a signal now always reaches the child too; the child
// starts with the mask the program had.
int start_noted(pid_t& child, char* const* argv) {
    sigset_t held;
    sigset_t previous;
    sigemptyset(&held);
    add_handled_signals(held);
    block_signals(held, previous);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &previous);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int error = start_program(child, argv, attributes);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) note_running_command(child);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

}  // namespace

int spawn_and_wait(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    if (int error = start_noted(child, argv.data()); error != 0) {
        errno = error;
        return -1;
    }
    // Waits without reaping first: until it is reaped its pid cannot be
    // another process's, so a signal passed on meanwhile cannot go astray.
    siginfo_t ended{};
    wait_for_end(child, ended);
    note_running_command(0);
    int status = 0;
    if (reap(child, status) == -1) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
