// The signals the program handles as ending it, held to what the system
// itself does with each signal at its default action: a child raises each
// one and is seen ending, stopping or going on.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "console/posix/signals_and_jobs.h"

namespace {

enum class default_effect { ends, other, not_catchable };

// What the default action of the signal does to a process.
default_effect default_effect_of(int signal_number) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        if (sigaction(signal_number, &default_action, nullptr) != 0) _exit(3);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        kill(getpid(), signal_number);  // an unblocked signal to itself acts before kill returns
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return default_effect::other;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == signal_number) return default_effect::ends;
    return WIFEXITED(status) && WEXITSTATUS(status) == 3 ? default_effect::not_catchable : default_effect::other;
}

std::string signal_name(int signal_number) {
    const char* name = sigabbrev_np(signal_number);
    if (name != nullptr) return name;
    return "RTMIN+" + std::to_string(signal_number - SIGRTMIN);
}

TEST(EndingSignals, AreEverySignalTheSystemEndsAProgramWith) {
    sigset_t handled;
    sigemptyset(&handled);
    add_ending_signals(handled);
    int ending = 0;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number == SIGKILL) continue;  // ends it, and nothing can catch it
        const default_effect effect = default_effect_of(signal_number);
        if (effect == default_effect::not_catchable) {
            EXPECT_FALSE(sigismember(&handled, signal_number)) << signal_number;
            continue;
        }
        const bool ends = effect == default_effect::ends;
        ending += ends ? 1 : 0;
        EXPECT_EQ(sigismember(&handled, signal_number) == 1, ends) << signal_name(signal_number);
    }
    // The ones nobody listed once: the handled set is the system's, not a list of the usual ones.
    for (int signal_number : {SIGPWR, SIGIO, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 3, SIGRTMAX})
        EXPECT_TRUE(sigismember(&handled, signal_number)) << signal_name(signal_number);
    EXPECT_GT(ending, 0);
}

}  // namespace
