/*
 * Writes "PID:DEVICE" into the environment that commands inherit, and at the next start parses an
 * inherited mark to decide whether to run. The check has to come before the marking, which
 * overwrites what was inherited. A missing or malformed mark counts as none.
 */
#include "console/posix/command_mark.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* mark_name = "NETOMIRU_COMMAND_OF";

// The terminal device a descriptor is, or 0.
dev_t terminal_device(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) ? status.st_rdev : 0;
}

dev_t controlling_terminal_device() {
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    const dev_t device = terminal_device(fd);
    ::close(fd);
    return device;
}

// Signal 0 only probes; EPERM still proves the process exists. Zero or a negative number would
// address process groups instead.
bool is_running(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

bool started_by_a_running_command() {
    const char* mark = std::getenv(mark_name);
    if (mark == nullptr) return false;
    // "PID:DEVICE", both decimal.
    char* end = nullptr;
    const long long pid = std::strtoll(mark, &end, 10);
    if (end == mark || *end != ':') return false;
    const char* device_text = end + 1;
    const unsigned long long device = std::strtoull(device_text, &end, 10);
    // "41:" fails here for want of digits, "41:5x" for its tail.
    if (end == device_text || *end != '\0') return false;
    // The PID survives an exec, so its own is no other program's. Device 0 is a failed lookup, and
    // two failures must not match.
    return pid != ::getpid() && is_running(static_cast<pid_t>(pid)) && device != 0 &&
           device == static_cast<unsigned long long>(controlling_terminal_device());
}

void mark_commands_environment(int terminal) {
    const std::string mark =
        std::to_string(::getpid()) + ":" + std::to_string(static_cast<unsigned long long>(terminal_device(terminal)));
    ::setenv(mark_name, mark.c_str(), 1);
}
