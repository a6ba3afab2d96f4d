#include "console/posix/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "console/posix/signals_and_jobs.h"
#include "console/posix/system_calls.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/text_output.h"

namespace {

// Starts the child with the fatal signals held back until the program has
// noted it, so that a signal now always reaches the child too; the child
// starts with the mask the program had.
int start_as_running_command(pid_t& child, char* const* argv) {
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

spawn_result lost(int error) { return {spawn_outcome::status_lost, -1, error}; }

// Waits without reaping first: until it is reaped its pid cannot be another
// process's, so a signal passed on meanwhile cannot go astray.
spawn_result wait_and_reap(pid_t child) {
    siginfo_t ended{};
    bool waited = wait_for_end(child, ended) == 0;
    // A command that stops itself (kill -STOP $$) would be waited for without
    // end, and nobody would continue it: the program does, or hands it the
    // terminal it stopped for, and waits again.
    while (waited && ended.si_code == CLD_STOPPED) {
        go_on_after_a_stop(child, ended.si_status);
        waited = wait_for_end(child, ended) == 0;
    }
    const int wait_error = errno;
    note_running_command(0);
    if (!waited) return lost(wait_error);
    int status = 0;
    if (reap(child, status) == -1) return lost(errno);
    if (WIFSIGNALED(status)) return {spawn_outcome::ended, 128 + WTERMSIG(status), 0};
    return {spawn_outcome::ended, WEXITSTATUS(status), 0};
}

}  // namespace

spawn_result spawn_and_wait(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {spawn_outcome::not_started, -1, EINVAL};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    make_standard_descriptors_blocking();
    lead_a_group_for_the_command();
    pid_t child = 0;
    spawn_result result;
    if (int error = start_as_running_command(child, argv.data()); error != 0) {
        result = {spawn_outcome::not_started, -1, error};
    } else {
        result = wait_and_reap(child);
    }
    take_the_terminal_back(child);
    return_to_the_found_group();
    restore_descriptor_flags();
    return result;
}
