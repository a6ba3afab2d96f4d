#include "console/posix/command_ending.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// How long a command has to end on the signal passed to it (an interpreter
// that traps it may tidy up first), and how often the program looks.
constexpr long command_grace_ms = 1000;
constexpr int command_look_ms = 10;

long monotonic_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A decimal number at text, as long as digits last; -1 when none.
long long decimal_at(const char* text, const char* end) {
    long long number = -1;
    for (; text < end && *text >= '0' && *text <= '9'; ++text) number = (number < 0 ? 0 : number * 10) + (*text - '0');
    return number;
}

// The process group in /proc/PID/stat: "PID (NAME) STATE PARENT GROUP ...",
// the name ending at the last ")". -1 when it cannot be read or the process
// has ended (a zombie).
long long group_of(const char* pid_text) {
    char path[64] = "/proc/";
    std::size_t length = 6;
    for (const char* at = pid_text; *at != '\0' && length < sizeof path - 6; ++at) path[length++] = *at;
    for (const char* at = "/stat"; *at != '\0'; ++at) path[length++] = *at;
    path[length] = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char stat[512];
    const ssize_t got = ::read(fd, stat, sizeof stat);
    ::close(fd);
    if (got <= 0) return -1;
    const char* end = stat + got;
    const char* name_end = nullptr;
    for (const char* at = stat; at < end; ++at)
        if (*at == ')') name_end = at;
    if (name_end == nullptr) return -1;
    // ") S PARENT GROUP": past the state and the parent. A zombie has ended.
    if (name_end + 2 < end && name_end[2] == 'Z') return -1;
    const char* at = name_end + 1;
    for (int fields = 0; fields < 3 && at < end; ++at)
        if (*at == ' ') ++fields;
    return decimal_at(at, end);
}

}  // namespace

int signal_the_rest_of_the_group(pid_t group, int signal_number) {
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return 0;
    const pid_t self = ::getpid();
    int members = 0;
    alignas(8) char entries[4096];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, proc, entries, sizeof entries);
        if (got <= 0) break;
        for (long offset = 0; offset < got;) {
            // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            const char* record = entries + offset;
            unsigned short record_length = 0;
            std::memcpy(&record_length, record + 16, sizeof record_length);
            const char* name = record + 19;
            offset += record_length;
            const long long pid = decimal_at(name, name + 32);
            if (pid <= 0 || pid == self || group_of(name) != group) continue;
            ++members;
            ::kill(static_cast<pid_t>(pid), signal_number);
        }
    }
    ::close(proc);
    return members;
}

namespace {

// The command has ended (reaped here), and where the program leads its
// group, nothing else of it is left.
bool command_and_group_gone(pid_t command, bool program_leads_group) {
    int status = 0;
    if (::waitpid(command, &status, WNOHANG) == 0) return false;
    return !program_leads_group || signal_the_rest_of_the_group(::getpgrp(), 0) == 0;
}

}  // namespace

void end_command_and_all_it_started(pid_t command, pid_t command_group, bool program_leads_group,
                                    int signal_number) {
    const pid_t own_group = ::getpgrp();
    const bool group_of_its_own = command_group > 0 && command_group != own_group;
    if (group_of_its_own) ::kill(-command_group, signal_number);
    const long killed_at = monotonic_ms() + command_grace_ms;
    const long given_up_at = killed_at + command_grace_ms;
    for (long now = monotonic_ms(); !command_and_group_gone(command, program_leads_group) && now < given_up_at;
         now = monotonic_ms()) {
        if (now >= killed_at) {
            ::kill(command, SIGKILL);
            if (group_of_its_own) ::kill(-command_group, SIGKILL);
            if (program_leads_group) signal_the_rest_of_the_group(own_group, SIGKILL);
        }
        ::poll(nullptr, 0, command_look_ms);
    }
}
