#include "console/posix/spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "console/posix/system_calls.h"
#include "console/posix/text_output.h"

// POSIX leaves declaring it to the program; glibc's <unistd.h> happens to as well.
extern char** environ;  // NOLINT(readability-redundant-declaration)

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
    if (int error = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
        errno = error;
        return -1;
    }
    int status = 0;
    if (retry_on_interrupt([&] { return ::waitpid(child, &status, 0); }) == -1) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
