#include "console/posix/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "console/posix/system_calls.h"
#include "console/posix/terminal.h"
#include "console/posix/text_output.h"

// POSIX leaves declaring it to the program; glibc's <unistd.h> happens to as well.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

// Starts the child with the fatal signals held back until the program has
// noted it, so that a signal now always reaches the child too; the child
// starts with the mask the program had.
int start_noted(pid_t& child, char* const* argv) {
    sigset_t held;
    sigset_t previous;
    sigemptyset(&held);
    add_handled_signals(held);
    ::sigprocmask(SIG_BLOCK, &held, &previous);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &previous);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int error = ::posix_spawnp(&child, argv[0], nullptr, &attributes, argv, environ);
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

    send_held_output();  // the child writes to the same screen
    pid_t child = 0;
    if (int error = start_noted(child, argv.data()); error != 0) {
        errno = error;
        return -1;
    }
    // Waits without reaping first: until it is reaped its pid cannot be
    // another process's, so a signal passed on meanwhile cannot go astray.
    siginfo_t ended{};
    retry_on_interrupt([&] { return ::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT); });
    note_running_command(0);
    int status = 0;
    if (retry_on_interrupt([&] { return ::waitpid(child, &status, 0); }) == -1) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
