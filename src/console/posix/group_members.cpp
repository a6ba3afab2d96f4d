#include "console/posix/group_members.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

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
